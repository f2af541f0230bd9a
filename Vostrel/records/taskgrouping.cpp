#include "Vostrel/records/taskgrouping.h"

#include "Vostrel/records/valuecoding.h"

namespace Vostrel {

const QList<TaskGrouping> &allTaskGroupings()
{
    static const QList<TaskGrouping> groupings{TaskGrouping::status, TaskGrouping::priority,
                                               TaskGrouping::date, TaskGrouping::assignee};
    return groupings;
}

QString toString(TaskGrouping grouping)
{
    switch (grouping) {
    case TaskGrouping::status:
        return QStringLiteral("status");
    case TaskGrouping::priority:
        return QStringLiteral("priority");
    case TaskGrouping::date:
        return QStringLiteral("date");
    case TaskGrouping::assignee:
        return QStringLiteral("assignee");
    }
    return {};
}

std::optional<TaskGrouping> taskGroupingFromString(QStringView text)
{
    for (TaskGrouping grouping : allTaskGroupings()) {
        if (toString(grouping) == text)
            return grouping;
    }
    return std::nullopt;
}

QJsonValue taskGroupingToJson(TaskGrouping grouping)
{
    return toString(grouping);
}

std::expected<TaskGrouping, Platform::JsonError> taskGroupingFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<TaskGrouping>(value, u"TaskGrouping", taskGroupingFromString);
}

} // namespace Vostrel
