#include "Vostrel/records/tasksort.h"

#include "Vostrel/records/valuecoding.h"

namespace Vostrel {

const QList<TaskSort> &allTaskSorts()
{
    static const QList<TaskSort> sorts{TaskSort::date, TaskSort::creationDate, TaskSort::priority,
                                       TaskSort::title};
    return sorts;
}

QString toString(TaskSort sort)
{
    switch (sort) {
    case TaskSort::date:
        return QStringLiteral("date");
    case TaskSort::creationDate:
        return QStringLiteral("creationDate");
    case TaskSort::priority:
        return QStringLiteral("priority");
    case TaskSort::title:
        return QStringLiteral("title");
    }
    return {};
}

std::optional<TaskSort> taskSortFromString(QStringView text)
{
    for (TaskSort sort : allTaskSorts()) {
        if (toString(sort) == text)
            return sort;
    }
    return std::nullopt;
}

QJsonValue taskSortToJson(TaskSort sort)
{
    return toString(sort);
}

std::expected<TaskSort, Platform::JsonError> taskSortFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<TaskSort>(value, u"TaskSort", taskSortFromString);
}

} // namespace Vostrel
