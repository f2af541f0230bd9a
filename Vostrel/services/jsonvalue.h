#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <expected>
#include <optional>

namespace Vostrel {

// One JSON value of any shape, for JSON that reaches agent tools and the voice socket
// untyped. Numbers are all held as double. Comparable, not hashable.
class JSONValue
{
public:
    enum class Kind { number, string, boolean, object, array, null };

    JSONValue() = default; // null
    static JSONValue number(double value);
    static JSONValue string(const QString &value);
    static JSONValue boolean(bool value);
    static JSONValue object(const QMap<QString, JSONValue> &members);
    static JSONValue array(const QList<JSONValue> &elements);
    static JSONValue null() { return {}; }

    // From parsed but untyped data (QJsonDocument::toVariant and the like): an invalid or
    // null variant is null, a bool stays a bool, other numbers become numbers, maps become
    // objects and lists arrays; anything else becomes its text.
    static JSONValue fromAny(const QVariant &value);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::null; }
    // The payload of the matching case; a neutral value for other cases.
    double numberValue() const { return m_number; }
    const QString &stringValue() const { return m_string; }
    bool boolValue() const { return m_bool; }
    const QMap<QString, JSONValue> &objectValue() const { return m_object; }
    const QList<JSONValue> &arrayValue() const { return m_array; }

    // The member named exactly `key` of an object; null in every other case, and for a
    // member that holds null.
    JSONValue valueForKey(const QString &key) const;

    // A number rounded half away from zero when it fits a signed 64-bit integer; none for
    // NaN, out-of-range numbers and every other case (numeric strings included).
    std::optional<qint64> intValue() const;

    // Same case and equal payload; numbers compare as doubles (NaN never equal, 0 == -0).
    bool operator==(const JSONValue &other) const;

    // A non-finite number cannot be written as JSON; encodeJSONText refuses it.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // Fails with "Unsupported JSON value." for an undefined value.
    static std::expected<JSONValue, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                  const Platform::JsonCoder &coder = {});

private:
    Kind m_kind = Kind::null;
    double m_number = 0;
    bool m_bool = false;
    QString m_string;
    QMap<QString, JSONValue> m_object;
    QList<JSONValue> m_array;
};

} // namespace Vostrel
