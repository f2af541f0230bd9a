#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// How an items page orders its tasks. The raw value is the case name.
enum class TaskSort { date, creationDate, priority, title };

// Every sort in declaration order.
const QList<TaskSort> &allTaskSorts();
QString toString(TaskSort sort);
// Exact, case-sensitive match of the raw value; anything else gives none.
std::optional<TaskSort> taskSortFromString(QStringView text);

// Coded as its raw value; any other text, or a value that is no text, is an error.
QJsonValue taskSortToJson(TaskSort sort);
std::expected<TaskSort, Platform::JsonError> taskSortFromJson(const QJsonValue &value);

inline size_t qHash(TaskSort sort, size_t seed = 0) noexcept
{
    return ::qHash(toString(sort), seed);
}

} // namespace Vostrel
