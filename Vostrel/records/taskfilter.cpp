#include "Vostrel/records/taskfilter.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/valuecoding.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

bool TaskFilter::matches(const Task &task) const
{
    if (priority && task.priority() != priority)
        return false;
    if (assigneeId && task.assignment().assigneeId() != assigneeId)
        return false;
    if (statusId) {
        const Status *status = task.status();
        if (!status || status->id() != *statusId)
            return false;
    }
    return true;
}

QJsonValue TaskFilter::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    if (priority)
        object.insert(QStringLiteral("priority"), priorityToJson(*priority));
    if (assigneeId)
        object.insert(QStringLiteral("assigneeId"), *assigneeId);
    if (statusId)
        object.insert(QStringLiteral("statusId"), *statusId);
    return object;
}

std::expected<TaskFilter, Platform::JsonError> TaskFilter::fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());

    TaskFilter filter;
    const QJsonValue priorityValue = object->value(QStringLiteral("priority"));
    if (!priorityValue.isUndefined() && !priorityValue.isNull()) {
        auto decoded = priorityFromJson(priorityValue);
        if (!decoded)
            return std::unexpected(decoded.error());
        filter.priority = *decoded;
    }
    auto assignee = ValueCoding::optionalString(*object, u"assigneeId");
    if (!assignee)
        return std::unexpected(assignee.error());
    filter.assigneeId = *assignee;
    auto status = ValueCoding::optionalString(*object, u"statusId");
    if (!status)
        return std::unexpected(status.error());
    filter.statusId = *status;
    return filter;
}

} // namespace Vostrel
