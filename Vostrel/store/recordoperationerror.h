#pragma once

#include <QtCore/QString>

namespace Vostrel {

// Why a record operation that reads or writes the local database itself could not finish.
struct RecordOperationError
{
    enum class Code {
        noDatabase,   // the local store is not open
        database,     // the database refused the statement, or a row could not be read
        changed,      // the record changed while the operation waited; nothing was applied
        notFound,     // the record, file or id is not there
        invalidInput, // an id or a value that cannot be used
        fileSystem,   // a folder or file could not be made, read or written
    };
    Code code = Code::database;
    QString message;
};

} // namespace Vostrel
