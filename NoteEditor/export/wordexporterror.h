#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Why a Word document could not be written. The writer itself only fails when its archive
// does not fit the ZIP format's fields.
struct WordExportError
{
    enum class Code {
        ArchiveFailed,
    };

    Code code;
    QString message;
};

} // namespace NoteEditor
