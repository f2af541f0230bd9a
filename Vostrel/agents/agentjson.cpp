#include "Vostrel/agents/agentjson.h"

#include "platform/try.h"

namespace Vostrel::AgentJson {

using ValueCoding::keyNotFound;
using ValueCoding::typeMismatch;

std::expected<bool, Platform::JsonError> requiredBool(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    if (!value.isBool())
        return std::unexpected(typeMismatch(u"Bool", value));
    return value.toBool();
}

std::expected<double, Platform::JsonError> requiredDouble(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    if (!value.isDouble())
        return std::unexpected(typeMismatch(u"Double", value));
    return value.toDouble();
}

std::expected<std::optional<double>, Platform::JsonError> optionalDouble(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<double>();
    if (!value.isDouble())
        return std::unexpected(typeMismatch(u"Double", value));
    return std::optional<double>(value.toDouble());
}

std::expected<QJsonArray, Platform::JsonError> requiredArray(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    if (!value.isArray())
        return std::unexpected(typeMismatch(u"Array", value));
    return value.toArray();
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::expected<QUuid, Platform::JsonError> uuid(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(typeMismatch(u"String", value));
    if (const std::optional<QUuid> id = parseUuid(value.toString()))
        return *id;
    return std::unexpected(ValueCoding::dataCorrupted(QStringLiteral("Attempted to decode UUID from invalid UUID string.")));
}

std::expected<QUuid, Platform::JsonError> requiredUuid(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    return uuid(value);
}

std::expected<std::optional<QUuid>, Platform::JsonError> optionalUuid(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QUuid>();
    return std::optional<QUuid>(VTRY(uuid(value)));
}

std::expected<Platform::Date, Platform::JsonError> requiredDate(const QJsonObject &object, QStringView key,
                                                                const Platform::JsonCoder &coder)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    return coder.decodeDate(value);
}

std::expected<std::optional<Platform::Date>, Platform::JsonError> optionalDate(const QJsonObject &object,
                                                                               QStringView key,
                                                                               const Platform::JsonCoder &coder)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<Platform::Date>();
    return std::optional<Platform::Date>(VTRY(coder.decodeDate(value)));
}

} // namespace Vostrel::AgentJson
