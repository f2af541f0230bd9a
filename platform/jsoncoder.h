#pragma once

#include "platform/date.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>

namespace Platform {

struct JsonError
{
    QString message;
};

// How dates are written inside coded JSON. Row columns and the backend use ISO 8601 text;
// the pasteboard form of records uses seconds since 2001-01-01 UTC.
class JsonCoder
{
public:
    enum class DateStyle { Iso8601, ReferenceSeconds };

    constexpr JsonCoder() = default; // ISO 8601, the row form; `= {}` defaults work
    constexpr explicit JsonCoder(DateStyle style) : m_style(style) {}
    static constexpr JsonCoder row() { return JsonCoder(DateStyle::Iso8601); }
    static constexpr JsonCoder pasteboard() { return JsonCoder(DateStyle::ReferenceSeconds); }

    DateStyle dateStyle() const { return m_style; }
    QJsonValue encodeDate(const Date &date) const;
    std::expected<Date, JsonError> decodeDate(const QJsonValue &value) const;

private:
    DateStyle m_style = DateStyle::Iso8601;
};

// Compact JSON text with sorted keys and "/" escaped as "\/". A number that is not finite
// cannot be written: the whole value is refused instead of turning into null.
std::expected<QString, JsonError> encodeJSONText(const QJsonValue &value);
// Parses a JSON text (object, array or scalar); refuses malformed text with the parser's message.
std::expected<QJsonValue, JsonError> decodeJSONText(QStringView text);
// The same for a text already in UTF-8.
std::expected<QJsonValue, JsonError> decodeJSONUtf8(QByteArrayView text);

// Codable convention for value types in this program:
//   QJsonValue toJson(const Platform::JsonCoder &) const;
//   static std::expected<T, Platform::JsonError> fromJson(const QJsonValue &, const Platform::JsonCoder &);
// Optional members are left out when absent; unknown keys are ignored.
template<typename T>
QJsonArray encodeList(const QList<T> &values, const JsonCoder &coder)
{
    QJsonArray array;
    for (const T &v : values)
        array.append(v.toJson(coder));
    return array;
}

template<typename T>
std::expected<QList<T>, JsonError> decodeList(const QJsonValue &value, const JsonCoder &coder)
{
    if (!value.isArray())
        return std::unexpected(JsonError{QStringLiteral("Expected an array.")});
    QList<T> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        auto decoded = T::fromJson(element, coder);
        if (!decoded)
            return std::unexpected(decoded.error());
        out.append(std::move(*decoded));
    }
    return out;
}

} // namespace Platform
