#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <initializer_list>
#include <optional>

// Small decoding steps shared by the value types of the application, so that every type
// words its failures the same way: a missing member ("key not found"), a value of the wrong
// JSON type ("type mismatch") and a value that does not name anything ("data corrupted").
namespace Vostrel::ValueCoding {

Platform::JsonError keyNotFound(QStringView key);
Platform::JsonError typeMismatch(QStringView expected, const QJsonValue &found);
Platform::JsonError dataCorrupted(const QString &description);
// A text that names no case of an enumeration.
Platform::JsonError invalidRawValue(QStringView typeName, const QJsonValue &found);

std::expected<QJsonObject, Platform::JsonError> object(const QJsonValue &value);
std::expected<QString, Platform::JsonError> string(const QJsonValue &value);

// Required members fail when missing or null; optional ones give nullopt for both.
std::expected<QString, Platform::JsonError> requiredString(const QJsonObject &object, QStringView key);
std::expected<std::optional<QString>, Platform::JsonError> optionalString(const QJsonObject &object,
                                                                           QStringView key);
std::expected<qint64, Platform::JsonError> requiredInt64(const QJsonObject &object, QStringView key);
// An absolute or relative URL written as text; an empty or malformed text is refused.
std::expected<QUrl, Platform::JsonError> urlFromText(const QString &text);
std::expected<QUrl, Platform::JsonError> requiredURL(const QJsonObject &object, QStringView key);
std::expected<std::optional<QUrl>, Platform::JsonError> optionalURL(const QJsonObject &object,
                                                                     QStringView key);

// The keyed form of an enumeration with payloads: an object with exactly one member named
// after a case (other members are ignored), whose value is an object holding the payload.
struct KeyedCase
{
    QString name;
    QJsonObject payload;
};
std::expected<KeyedCase, Platform::JsonError> singleKeyedCase(const QJsonValue &value,
                                                              std::initializer_list<QStringView> caseNames);
QJsonObject keyedCase(const QString &name, const QJsonObject &payload);

// Decodes a text-coded enumeration through its `fromString`.
template<typename E, typename FromString>
std::expected<E, Platform::JsonError> rawValue(const QJsonValue &value, QStringView typeName,
                                               FromString fromString)
{
    if (!value.isString())
        return std::unexpected(typeMismatch(u"String", value));
    if (const std::optional<E> decoded = fromString(value.toString()))
        return *decoded;
    return std::unexpected(invalidRawValue(typeName, value));
}

} // namespace Vostrel::ValueCoding
