#pragma once

#include "Vostrel/records/valuecoding.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <expected>
#include <optional>

// Decoding steps the agent value records share beyond the application-wide ones
// (ValueCoding), worded the same way.
namespace Vostrel::AgentJson {

std::expected<bool, Platform::JsonError> requiredBool(const QJsonObject &object, QStringView key);
std::expected<double, Platform::JsonError> requiredDouble(const QJsonObject &object, QStringView key);
std::expected<std::optional<double>, Platform::JsonError> optionalDouble(const QJsonObject &object, QStringView key);
std::expected<QJsonArray, Platform::JsonError> requiredArray(const QJsonObject &object, QStringView key);
// A UUID in its standard text form (either case, without braces).
std::expected<QUuid, Platform::JsonError> uuid(const QJsonValue &value);
std::expected<QUuid, Platform::JsonError> requiredUuid(const QJsonObject &object, QStringView key);
std::expected<std::optional<QUuid>, Platform::JsonError> optionalUuid(const QJsonObject &object, QStringView key);
std::expected<Platform::Date, Platform::JsonError> requiredDate(const QJsonObject &object, QStringView key,
                                                                const Platform::JsonCoder &coder);
std::expected<std::optional<Platform::Date>, Platform::JsonError> optionalDate(const QJsonObject &object,
                                                                               QStringView key,
                                                                               const Platform::JsonCoder &coder);
// A list of values of T under a required key.
template<typename T>
std::expected<QList<T>, Platform::JsonError> requiredList(const QJsonObject &object, QStringView key,
                                                          const Platform::JsonCoder &coder)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(ValueCoding::keyNotFound(key));
    return Platform::decodeList<T>(value, coder);
}

// UUID text as rows and messages carry it: lower case, no braces.
inline QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}
// Parses UUID text; none for anything else.
std::optional<QUuid> parseUuid(QStringView text);

} // namespace Vostrel::AgentJson
