#include "Vostrel/import/importsource.h"

namespace Vostrel {

QString displayName(ImportSource source)
{
    switch (source) {
    case ImportSource::todoist: return QStringLiteral("Todoist");
    case ImportSource::linear: return QStringLiteral("Linear");
    case ImportSource::things: return QStringLiteral("Things");
    case ImportSource::appleReminders: return QStringLiteral("Apple Reminders");
    case ImportSource::notion: return QStringLiteral("Notion");
    case ImportSource::googleTasks: return QStringLiteral("Google Tasks");
    case ImportSource::microsoftToDo: return QStringLiteral("Microsoft To Do");
    case ImportSource::tickTick: return QStringLiteral("TickTick");
    case ImportSource::clickUp: return QStringLiteral("ClickUp");
    case ImportSource::motion: return QStringLiteral("Motion");
    case ImportSource::amie: return QStringLiteral("Amie");
    }
    return {};
}

} // namespace Vostrel
