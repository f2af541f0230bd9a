#pragma once

#include "Vostrel/records/priority.h"
#include "platform/date.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace Vostrel {

class List;
class ListSection;
class Status;
class Task;

// How the task modal opens: to create a task with optional defaults, or to edit one.
struct TaskModalMode
{
    struct Create
    {
        QPointer<List> defaultList;
        std::optional<Platform::Date> defaultDate;
        QPointer<ListSection> section;
        QPointer<Status> status;
        std::optional<Priority> priority;
        std::optional<QString> assigneeId;
    };
    struct Edit
    {
        QPointer<Task> task;
    };

    std::variant<Create, Edit> value;
};

} // namespace Vostrel
