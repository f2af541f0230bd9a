#include "localruntime/jsonvalue.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <cmath>

namespace LocalRuntime {

JSONValue JSONValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return JSONValue(value.toBool());
    case QJsonValue::Double:
        return JSONValue(value.toDouble());
    case QJsonValue::String:
        return JSONValue(value.toString());
    case QJsonValue::Object: {
        Object object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), fromJson(it.value()));
        return JSONValue(object);
    }
    case QJsonValue::Array: {
        Array array;
        const QJsonArray source = value.toArray();
        array.reserve(source.size());
        for (const QJsonValue &element : source)
            array.append(fromJson(element));
        return JSONValue(array);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return JSONValue();
}

QJsonValue JSONValue::toJson() const
{
    switch (kind()) {
    case Kind::number:
        return QJsonValue(std::get<double>(m_value));
    case Kind::string:
        return QJsonValue(std::get<QString>(m_value));
    case Kind::boolean:
        return QJsonValue(std::get<bool>(m_value));
    case Kind::object: {
        QJsonObject object;
        const Object &source = std::get<Object>(m_value);
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), it.value().toJson());
        return object;
    }
    case Kind::array: {
        QJsonArray array;
        for (const JSONValue &element : std::get<Array>(m_value))
            array.append(element.toJson());
        return array;
    }
    case Kind::null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::expected<JSONValue, QString> JSONValue::parse(const QByteArray &text)
{
    // Qt's reader refuses a bare top-level value; one element of an array is the same value.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[').append(text).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::unexpected(QStringLiteral("Unsupported JSON value."));
    return fromJson(document.array().at(0));
}

QByteArray JSONValue::serialize() const
{
    QJsonArray wrapper;
    wrapper.append(toJson());
    QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    // "[" value "]"
    return text.mid(1, text.size() - 2);
}

bool JSONValue::equals(const JSONValue &other) const
{
    return m_value == other.m_value;
}

std::optional<double> JSONValue::number() const
{
    if (const double *value = std::get_if<double>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<QString> JSONValue::string() const
{
    if (const QString *value = std::get_if<QString>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<bool> JSONValue::boolean() const
{
    if (const bool *value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}

const JSONValue &JSONValue::operator[](const QString &key) const
{
    static const JSONValue missing;
    if (const Object *members = object()) {
        if (const auto found = members->constFind(key); found != members->cend())
            return *found;
    }
    return missing;
}

bool JSONValue::contains(const QString &key) const
{
    const Object *members = object();
    return members && members->contains(key);
}

std::optional<qint64> checkedInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value); // halves away from zero
    if (!(rounded > -9.223372036854778e18 && rounded < 9.223372036854776e18))
        return std::nullopt;
    return qint64(rounded);
}

std::optional<qint64> checkedInteger(double value, qint64 minimum, qint64 maximum)
{
    const std::optional<qint64> integer = checkedInteger(value);
    if (!integer || *integer < minimum || *integer > maximum)
        return std::nullopt;
    return integer;
}

} // namespace LocalRuntime
