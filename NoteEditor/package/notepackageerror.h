#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Why a note package could not be written or read, or why a file it names is refused.
struct NotePackageError
{
    enum class Code {
        InvalidNoteId,        // the id is no UUID, so it cannot name the package's folder
        CannotCreateFolder,   // the package folder could not be made (or led elsewhere)
        CannotWriteText,      // "text.md" could not be written
        CannotReadText,       // "text.md" is missing, unreadable or not UTF-8
        OutsidePackage,       // a file link leads out of the package
        MissingFile,          // a file link names nothing that exists
    };

    Code code;
    QString message;
};

} // namespace NoteEditor
