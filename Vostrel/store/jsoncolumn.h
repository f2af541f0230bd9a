#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <expected>
#include <optional>

namespace Vostrel {

// The text of a structured column: compact JSON, sorted keys, "/" escaped, dates as
// Date::iso8601String. A value that cannot be written (a number that is not finite) is an
// error, never a silent null.
using JsonColumnText = std::expected<QString, Platform::JsonError>;

// Any codable value (toJson(const JsonCoder &)), written with row-style dates.
template<typename T>
JsonColumnText jsonColumnText(const T &value)
{
    return Platform::encodeJSONText(value.toJson(Platform::JsonCoder::row()));
}

// A list of codable values as an array.
template<typename T>
JsonColumnText jsonColumnText(const QList<T> &values)
{
    return Platform::encodeJSONText(Platform::encodeList(values, Platform::JsonCoder::row()));
}

JsonColumnText jsonColumnText(const QStringList &values);
JsonColumnText jsonColumnText(const QMap<QString, bool> &values);

// A set of enumeration cases as an array of their raw texts (`rawValue`, e.g. the enum's
// toString). Sorted, so that the same set always gives the same text.
template<typename E, typename RawValue>
JsonColumnText jsonColumnText(const QSet<E> &values, RawValue rawValue)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const E &value : values)
        texts.append(rawValue(value));
    texts.sort();
    return jsonColumnText(texts);
}

// An optional value: nullopt when absent, else its text (or the error).
template<typename T>
std::optional<JsonColumnText> jsonColumnTextOptional(const std::optional<T> &value)
{
    if (!value)
        return std::nullopt;
    return jsonColumnText(*value);
}

// Puts a structured column into a record's column map. On an error the column is left out
// (so neither an insert nor an update touches it) and a warning naming the column is logged;
// the value stays in memory as it is.
void putJSONColumn(QVariantMap &columns, const QString &column, const JsonColumnText &text);
// An absent optional value: the column is written as NULL.
void putJSONColumn(QVariantMap &columns, const QString &column, std::nullopt_t);
void putJSONColumn(QVariantMap &columns, const QString &column, const std::optional<JsonColumnText> &text);

} // namespace Vostrel
