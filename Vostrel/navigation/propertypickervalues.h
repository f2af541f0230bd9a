#pragma once

#include "Vostrel/navigation/propertypicker.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/priority.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/taskassignment.h"
#include "platform/date.h"

#include <QtCore/QList>

#include <chrono>
#include <optional>

namespace Vostrel {

class List;
class Status;
class Task;

// The current value of every property as the property picker shows it for the tasks it
// edits. Refers to the shared list and status records; copies neither.
struct PropertyPickerValues
{
    using Duration = std::chrono::duration<double>;

    List *list = nullptr;
    std::optional<Platform::Date> date;
    bool hasTime = false;
    std::optional<Platform::Date> deadline;
    std::optional<Duration> duration;
    std::optional<Recurrence> recurrence;
    std::optional<MapItem> location;
    std::optional<Priority> priority;
    Status *status = nullptr;
    TaskAssignment assignment;

    // The values all the tasks share (in the order given); a property on which they differ
    // stays empty. The status is the first task's pending status, else its status.
    static PropertyPickerValues commonValues(const QList<Task *> &tasks);

    // The first property that differs between the two, by the comparisons of ==; none when
    // they are equal. A change of hasTime counts as a change of the date.
    static std::optional<PropertyPicker> changedPicker(const PropertyPickerValues &earlier,
                                                       const PropertyPickerValues &later);

    // The list compares as the very same record, the status by id, the location by the
    // coordinate of its placemark only.
    bool operator==(const PropertyPickerValues &other) const
    {
        return !changedPicker(*this, other).has_value();
    }
};

// How the picker writes a picked date or deadline; the task's own autosave queues the change.
void setTaskDate(Task &task, const std::optional<Platform::Date> &date);
void setTaskDeadline(Task &task, const std::optional<Platform::Date> &deadline);

} // namespace Vostrel
