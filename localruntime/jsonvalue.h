#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstddef>
#include <expected>
#include <optional>
#include <variant>

class QByteArray;
class QJsonValue;

namespace LocalRuntime {

// One JSON value of the local runtime: every message of a child process, every JSON-RPC id,
// parameter and result. Numbers are doubles (an integer above 2^53 loses precision), and
// member order is not kept.
class JSONValue
{
public:
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;
    enum class Kind { number, string, boolean, object, array, null };

    JSONValue() = default; // null
    JSONValue(double value) : m_value(value) {}
    JSONValue(int value) : m_value(double(value)) {}
    JSONValue(qint64 value) : m_value(double(value)) {}
    JSONValue(bool value) : m_value(value) {}
    JSONValue(const QString &value) : m_value(value) {}
    template<std::size_t N>
    JSONValue(const char (&value)[N]) : m_value(QString::fromUtf8(value, N - 1)) {}
    JSONValue(const Object &value) : m_value(value) {}
    JSONValue(const Array &value) : m_value(value) {}

    // From the tree the JSON reader makes; never fails (undefined becomes null).
    static JSONValue fromJson(const QJsonValue &value);
    // The tree for the JSON writer.
    QJsonValue toJson() const;

    // Parses one JSON text; top-level fragments ("1", "true", "null") are allowed.
    static std::expected<JSONValue, QString> parse(const QByteArray &text);
    // Compact JSON text; "/" is never escaped.
    QByteArray serialize() const;

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    bool isObject() const { return kind() == Kind::object; }
    bool isArray() const { return kind() == Kind::array; }
    bool isString() const { return kind() == Kind::string; }
    bool isNumber() const { return kind() == Kind::number; }
    bool isBool() const { return kind() == Kind::boolean; }

    // Each answers none when the value is of another kind.
    std::optional<double> number() const;
    std::optional<QString> string() const;
    std::optional<bool> boolean() const;
    const Object *object() const { return std::get_if<Object>(&m_value); }
    const Array *array() const { return std::get_if<Array>(&m_value); }

    // A member of an object; null when this is no object or the member is missing. A reference
    // into this value, so that object() and array() of a member stay valid while this lives.
    const JSONValue &operator[](const QString &key) const;
    bool contains(const QString &key) const;

    friend bool operator==(const JSONValue &a, const JSONValue &b) { return a.equals(b); }
    bool equals(const JSONValue &other) const;

private:
    std::variant<double, QString, bool, Object, Array, std::nullptr_t> m_value = nullptr;
};

// A number from outside becomes an integer only when it is finite and its rounded value (halves
// away from zero) lies strictly inside the 64-bit range.
std::optional<qint64> checkedInteger(double value);
// The same, further bounded to [minimum, maximum].
std::optional<qint64> checkedInteger(double value, qint64 minimum, qint64 maximum);

} // namespace LocalRuntime
