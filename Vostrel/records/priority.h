#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <expected>
#include <optional>

namespace Vostrel {

// A task's priority. The raw values are what rows and coded tasks store; a task without a
// priority holds none.
enum class Priority : qint16 { critical = 2, important = 1, low = 0 };

inline constexpr std::array<Priority, 3> allPriorities{Priority::critical, Priority::important,
                                                      Priority::low};

constexpr qint16 rawValue(Priority priority)
{
    return static_cast<qint16>(priority);
}

// The case of 0, 1 or 2; none for any other number.
std::optional<Priority> priorityFromRawValue(qint64 raw);

// The name under which pickers list the priority ("Critical", "Important", "Low").
QString title(Priority priority);

// Lenient lookup for typed or spoken names: case is ignored, anything unknown gives none.
std::optional<Priority> priorityFromName(QStringView name);

// Coded as its raw value; a number other than 0, 1 or 2 does not decode.
QJsonValue priorityToJson(Priority priority);
std::expected<Priority, Platform::JsonError> priorityFromJson(const QJsonValue &value);

inline size_t qHash(Priority priority, size_t seed = 0) noexcept
{
    return ::qHash(rawValue(priority), seed);
}

} // namespace Vostrel
