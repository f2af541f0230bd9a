#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Why a note store operation that hands back a result gave none.
struct NoteStoreError
{
    enum class Code {
        UnknownNote,  // the store holds no such note
        ExportFailed, // rendering or writing the exported file failed
    };

    Code code;
    QString message;
};

} // namespace NoteEditor
