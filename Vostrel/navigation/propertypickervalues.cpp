#include "Vostrel/navigation/propertypickervalues.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"

namespace Vostrel {

namespace {

bool sameListId(const List *a, const List *b)
{
    if (!a || !b)
        return !a && !b;
    return a->id() == b->id();
}

bool sameStatusId(const Status *a, const Status *b)
{
    if (!a || !b)
        return !a && !b;
    return a->id() == b->id();
}

// Only the placemark's coordinate counts; NaN never equals anything, as with plain doubles.
bool sameCoordinate(const std::optional<MapItem> &a, const std::optional<MapItem> &b)
{
    if (!a || !b)
        return !a && !b;
    const auto ca = a->coordinate();
    const auto cb = b->coordinate();
    if (!ca || !cb)
        return !ca && !cb;
    return ca->latitude == cb->latitude && ca->longitude == cb->longitude;
}

// The first task's value when every task agrees on it, else the empty value.
template<typename T, typename Read, typename Same>
T shared(const QList<Task *> &tasks, Read read, Same same, T empty)
{
    const T first = read(*tasks.first());
    for (const Task *task : tasks) {
        if (!same(first, read(*task)))
            return empty;
    }
    return first;
}

template<typename T>
bool plainEqual(const T &a, const T &b)
{
    return a == b;
}

} // namespace

PropertyPickerValues PropertyPickerValues::commonValues(const QList<Task *> &input)
{
    PropertyPickerValues values;
    QList<Task *> tasks;
    for (Task *task : input) {
        if (task)
            tasks.append(task);
    }
    if (tasks.isEmpty())
        return values;

    values.list = shared<List *>(tasks, [](const Task &t) { return t.list(); }, sameListId, nullptr);
    values.date = shared<std::optional<Platform::Date>>(tasks, [](const Task &t) { return t.date(); },
                                                        plainEqual<std::optional<Platform::Date>>, std::nullopt);
    values.hasTime = shared<bool>(tasks, [](const Task &t) { return t.hasTime(); }, plainEqual<bool>, false);
    values.deadline = shared<std::optional<Platform::Date>>(tasks, [](const Task &t) { return t.deadline(); },
                                                            plainEqual<std::optional<Platform::Date>>, std::nullopt);
    values.duration = shared<std::optional<Duration>>(tasks, [](const Task &t) { return t.duration(); },
                                                      plainEqual<std::optional<Duration>>, std::nullopt);
    values.location = shared<std::optional<MapItem>>(tasks, [](const Task &t) { return t.location(); },
                                                     plainEqual<std::optional<MapItem>>, std::nullopt);
    values.recurrence = shared<std::optional<Recurrence>>(tasks, [](const Task &t) { return t.recurrence(); },
                                                          plainEqual<std::optional<Recurrence>>, std::nullopt);
    values.priority = shared<std::optional<Priority>>(tasks, [](const Task &t) { return t.priority(); },
                                                      plainEqual<std::optional<Priority>>, std::nullopt);
    values.assignment = shared<TaskAssignment>(tasks, [](const Task &t) { return t.assignment(); },
                                               plainEqual<TaskAssignment>, TaskAssignment{});

    const Task &first = *tasks.first();
    values.status = first.pendingStatus() ? first.pendingStatus() : first.status();
    return values;
}

std::optional<PropertyPicker> PropertyPickerValues::changedPicker(const PropertyPickerValues &a,
                                                                  const PropertyPickerValues &b)
{
    if (a.list != b.list)
        return PropertyPicker::list;
    if (a.date != b.date || a.hasTime != b.hasTime)
        return PropertyPicker::date;
    if (a.deadline != b.deadline)
        return PropertyPicker::deadline;
    if (a.duration != b.duration)
        return PropertyPicker::duration;
    if (a.recurrence != b.recurrence)
        return PropertyPicker::recurrence;
    if (a.priority != b.priority)
        return PropertyPicker::priority;
    if (!sameStatusId(a.status, b.status))
        return PropertyPicker::status;
    if (!(a.assignment == b.assignment))
        return PropertyPicker::member;
    if (!sameCoordinate(a.location, b.location))
        return PropertyPicker::location;
    return std::nullopt;
}

void setTaskDate(Task &task, const std::optional<Platform::Date> &date)
{
    task.setDate(date);
}

void setTaskDeadline(Task &task, const std::optional<Platform::Date> &deadline)
{
    task.setDeadline(deadline);
}

} // namespace Vostrel
