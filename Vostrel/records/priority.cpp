#include "Vostrel/records/priority.h"

#include <cmath>

namespace Vostrel {

std::optional<Priority> priorityFromRawValue(qint64 raw)
{
    switch (raw) {
    case 2:
        return Priority::critical;
    case 1:
        return Priority::important;
    case 0:
        return Priority::low;
    default:
        return std::nullopt;
    }
}

QString title(Priority priority)
{
    switch (priority) {
    case Priority::critical:
        return QStringLiteral("Critical");
    case Priority::important:
        return QStringLiteral("Important");
    case Priority::low:
        return QStringLiteral("Low");
    }
    return {};
}

std::optional<Priority> priorityFromName(QStringView name)
{
    const QString lowered = name.toString().toLower();
    if (lowered == u"critical")
        return Priority::critical;
    if (lowered == u"important")
        return Priority::important;
    if (lowered == u"low")
        return Priority::low;
    return std::nullopt;
}

QJsonValue priorityToJson(Priority priority)
{
    return QJsonValue(int(rawValue(priority)));
}

std::expected<Priority, Platform::JsonError> priorityFromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a priority number.")});
    const double number = value.toDouble();
    double whole = 0;
    if (std::modf(number, &whole) != 0.0 || std::abs(whole) > 1e9)
        return std::unexpected(
            Platform::JsonError{QStringLiteral("Cannot initialize Priority from invalid raw value %1")
                                    .arg(number)});
    if (auto priority = priorityFromRawValue(qint64(whole)))
        return *priority;
    return std::unexpected(Platform::JsonError{
        QStringLiteral("Cannot initialize Priority from invalid raw value %1").arg(qint64(whole))});
}

} // namespace Vostrel
