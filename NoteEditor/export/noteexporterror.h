#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Why an export gave no file.
struct NoteExportError
{
    enum class Code {
        PageTooSmall,  // the page set-up leaves no printable area
        PdfFailed,     // the PDF could not be produced
        WordFailed,    // the Word package could not be written
        FolderFailed,  // the export folder could not be made
        WriteFailed,   // the file could not be written
    };

    Code code;
    QString message;
};

} // namespace NoteEditor
