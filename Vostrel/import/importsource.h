#pragma once

#include <QtCore/QString>

namespace Vostrel {

// The outside services data can be imported from.
enum class ImportSource {
    todoist,
    linear,
    things,
    appleReminders,
    notion,
    googleTasks,
    microsoftToDo,
    tickTick,
    clickUp,
    motion,
    amie,
};

// The service's name as the user knows it.
QString displayName(ImportSource source);

} // namespace Vostrel
