#pragma once

#include "Vostrel/records/priority.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

class Task;

// Which tasks an items page shows. Every set field must hold for a task to pass; an absent
// field filters nothing, so the empty filter passes every task.
struct TaskFilter
{
    std::optional<Priority> priority;
    // The member (user id, or an invitee's e-mail) the task must be assigned to.
    std::optional<QString> assigneeId;
    // Compared with the id of the task's linked status object, not its stored status id.
    std::optional<QString> statusId;

    bool isEmpty() const { return !priority && !assigneeId && !statusId; }
    bool matches(const Task &task) const;

    // {"priority", "assigneeId", "statusId"}, each written only when set. A missing key or a
    // null reads as absent; a value of the wrong form is an error; unknown keys are ignored.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<TaskFilter, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder = {});

    bool operator==(const TaskFilter &) const = default;
};

} // namespace Vostrel
