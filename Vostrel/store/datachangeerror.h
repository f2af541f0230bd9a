#pragma once

#include <QtCore/QString>

namespace Vostrel {

// Why an agent-made or voice-captured change was not applied. Nothing was changed.
struct DataChangeError
{
    enum class Code {
        notFound,      // the record to edit or delete is not cached
        alreadyExists, // a create named an id that a cached record has
        notSignedIn,
        tooManyTasks,
        noTaskManager, // deleting a list needs the caller's data manager
        unsupported,   // editing or deleting notes; calendar events without a calendar store
        failed,        // the operation ran but changed nothing
    };

    Code code;
    QString message;
};

} // namespace Vostrel
