#include "Vostrel/values/taskmodalpropertiesfromcollection.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "platform/date.h"
#include "platform/sharedcalendar.h"

namespace Vostrel {

namespace {

std::optional<Platform::Date> selectedDay(const Task *selectedTask)
{
    if (!selectedTask)
        return std::nullopt;
    const auto date = selectedTask->effectiveDate();
    if (!date)
        return std::nullopt;
    return Platform::sharedCalendar().startOfDay(*date);
}

} // namespace

TaskModalProperties taskModalPropertiesFromCollection(const std::optional<ItemCollection> &collection,
                                                      const QList<Subtask> &subtasks,
                                                      const Task *selectedTask)
{
    TaskModalProperties properties;
    properties.subtasks = subtasks;
    if (!collection)
        return properties;

    switch (collection->kind()) {
    case ItemCollection::Kind::list:
        properties.list = collection->listObject();
        break;
    case ItemCollection::Kind::tasks:
        if (selectedTask)
            properties.list = selectedTask->list();
        break;
    case ItemCollection::Kind::scheduled:
        if (collection->dateScope() == DateScope::upcoming) {
            const Platform::Date now = Platform::Date::now();
            properties.date = selectedDay(selectedTask).value_or(Platform::sharedCalendar().addingDays(now, 1));
            break;
        }
        [[fallthrough]];
    case ItemCollection::Kind::agenda:
        properties.date = selectedDay(selectedTask).value_or(Platform::Date::now());
        break;
    default:
        break;
    }
    return properties;
}

} // namespace Vostrel
