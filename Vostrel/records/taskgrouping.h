#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// How an items page puts its tasks into sections. The raw value is the case name.
enum class TaskGrouping { status, priority, date, assignee };

// Every grouping in declaration order.
const QList<TaskGrouping> &allTaskGroupings();
QString toString(TaskGrouping grouping);
// Exact, case-sensitive match of the raw value; anything else gives none.
std::optional<TaskGrouping> taskGroupingFromString(QStringView text);

// Coded as its raw value; any other text, or a value that is no text, is an error.
QJsonValue taskGroupingToJson(TaskGrouping grouping);
std::expected<TaskGrouping, Platform::JsonError> taskGroupingFromJson(const QJsonValue &value);

inline size_t qHash(TaskGrouping grouping, size_t seed = 0) noexcept
{
    return ::qHash(toString(grouping), seed);
}

} // namespace Vostrel
