#include "Vostrel/records/valuecoding.h"

#include <QtCore/QJsonArray>

namespace Vostrel::ValueCoding {

namespace {

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

Platform::JsonError keyNotFound(QStringView key)
{
    return {QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

Platform::JsonError typeMismatch(QStringView expected, const QJsonValue &found)
{
    return {QStringLiteral("Expected to decode %1 but found %2 instead.").arg(expected, jsonTypeName(found))};
}

Platform::JsonError dataCorrupted(const QString &description)
{
    return {description};
}

Platform::JsonError invalidRawValue(QStringView typeName, const QJsonValue &found)
{
    return dataCorrupted(QStringLiteral("Cannot initialize %1 from invalid String value %2")
                             .arg(typeName, found.toString()));
}

std::expected<QJsonObject, Platform::JsonError> object(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(typeMismatch(u"Dictionary", value));
    return value.toObject();
}

std::expected<QString, Platform::JsonError> string(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(typeMismatch(u"String", value));
    return value.toString();
}

std::expected<QString, Platform::JsonError> requiredString(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    return string(value);
}

std::expected<std::optional<QString>, Platform::JsonError> optionalString(const QJsonObject &object,
                                                                           QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>{};
    auto text = string(value);
    if (!text)
        return std::unexpected(text.error());
    return std::optional<QString>(*text);
}

std::expected<qint64, Platform::JsonError> requiredInt64(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    if (!value.isDouble())
        return std::unexpected(typeMismatch(u"Int64", value));
    const double number = value.toDouble();
    // Doubles hold integers exactly up to 2^53; anything with a fraction is not an Int64.
    if (number != static_cast<double>(static_cast<qint64>(number)) || number >= 9.2233720368547758e18
        || number < -9.2233720368547758e18)
        return std::unexpected(dataCorrupted(
            QStringLiteral("Parsed JSON number <%1> does not fit in Int64.").arg(number)));
    return static_cast<qint64>(number);
}

std::expected<QUrl, Platform::JsonError> urlFromText(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::unexpected(dataCorrupted(QStringLiteral("Invalid URL string.")));
    return url;
}

std::expected<QUrl, Platform::JsonError> requiredURL(const QJsonObject &object, QStringView key)
{
    auto text = requiredString(object, key);
    if (!text)
        return std::unexpected(text.error());
    return urlFromText(*text);
}

std::expected<std::optional<QUrl>, Platform::JsonError> optionalURL(const QJsonObject &object,
                                                                     QStringView key)
{
    auto text = optionalString(object, key);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return std::optional<QUrl>{};
    auto url = urlFromText(**text);
    if (!url)
        return std::unexpected(url.error());
    return std::optional<QUrl>(*url);
}

std::expected<KeyedCase, Platform::JsonError> singleKeyedCase(const QJsonValue &value,
                                                              std::initializer_list<QStringView> caseNames)
{
    auto outer = object(value);
    if (!outer)
        return std::unexpected(outer.error());
    QString found;
    int count = 0;
    for (QStringView name : caseNames) {
        if (outer->contains(name)) {
            found = name.toString();
            ++count;
        }
    }
    if (count != 1)
        return std::unexpected(Platform::JsonError{QStringLiteral("Invalid number of keys found, expected one.")});
    auto inner = object(outer->value(found));
    if (!inner)
        return std::unexpected(inner.error());
    return KeyedCase{found, *inner};
}

QJsonObject keyedCase(const QString &name, const QJsonObject &payload)
{
    QJsonObject outer;
    outer.insert(name, payload);
    return outer;
}

} // namespace Vostrel::ValueCoding
