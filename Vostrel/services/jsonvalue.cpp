#include "Vostrel/services/jsonvalue.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <cmath>

namespace Vostrel {

JSONValue JSONValue::number(double value)
{
    JSONValue out;
    out.m_kind = Kind::number;
    out.m_number = value;
    return out;
}

JSONValue JSONValue::string(const QString &value)
{
    JSONValue out;
    out.m_kind = Kind::string;
    out.m_string = value;
    return out;
}

JSONValue JSONValue::boolean(bool value)
{
    JSONValue out;
    out.m_kind = Kind::boolean;
    out.m_bool = value;
    return out;
}

JSONValue JSONValue::object(const QMap<QString, JSONValue> &members)
{
    JSONValue out;
    out.m_kind = Kind::object;
    out.m_object = members;
    return out;
}

JSONValue JSONValue::array(const QList<JSONValue> &elements)
{
    JSONValue out;
    out.m_kind = Kind::array;
    out.m_array = elements;
    return out;
}

JSONValue JSONValue::fromAny(const QVariant &value)
{
    if (!value.isValid())
        return null();
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Nullptr:
        return null();
    case QMetaType::Bool:
        return boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble());
    case QMetaType::QString:
        return string(value.toString());
    case QMetaType::QVariantMap: {
        QMap<QString, JSONValue> members;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members.insert(it.key(), fromAny(it.value()));
        return object(members);
    }
    case QMetaType::QVariantHash: {
        QMap<QString, JSONValue> members;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            members.insert(it.key(), fromAny(it.value()));
        return object(members);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QList<JSONValue> elements;
        const QVariantList list = value.toList();
        elements.reserve(list.size());
        for (const QVariant &element : list)
            elements.append(fromAny(element));
        return array(elements);
    }
    default:
        break;
    }
    if (value.canConvert<QString>())
        return string(value.toString());
    return string(QString::fromLatin1(value.metaType().name()));
}

JSONValue JSONValue::valueForKey(const QString &key) const
{
    if (m_kind != Kind::object)
        return null();
    return m_object.value(key);
}

std::optional<qint64> JSONValue::intValue() const
{
    if (m_kind != Kind::number || std::isnan(m_number))
        return std::nullopt;
    const double rounded = std::round(m_number); // halves away from zero
    // 2^63 is exactly representable; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    if (!(rounded >= -limit && rounded < limit))
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

bool JSONValue::operator==(const JSONValue &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::number:
        return m_number == other.m_number;
    case Kind::string:
        return m_string == other.m_string;
    case Kind::boolean:
        return m_bool == other.m_bool;
    case Kind::object:
        return m_object == other.m_object;
    case Kind::array:
        return m_array == other.m_array;
    case Kind::null:
        return true;
    }
    return false;
}

QJsonValue JSONValue::toJson(const Platform::JsonCoder &coder) const
{
    switch (m_kind) {
    case Kind::number:
        return m_number;
    case Kind::string:
        return m_string;
    case Kind::boolean:
        return m_bool;
    case Kind::object: {
        QJsonObject out;
        for (auto it = m_object.cbegin(); it != m_object.cend(); ++it)
            out.insert(it.key(), it.value().toJson(coder));
        return out;
    }
    case Kind::array: {
        QJsonArray out;
        for (const JSONValue &element : m_array)
            out.append(element.toJson(coder));
        return out;
    }
    case Kind::null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::expected<JSONValue, Platform::JsonError> JSONValue::fromJson(const QJsonValue &value,
                                                                  const Platform::JsonCoder &coder)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return null();
    case QJsonValue::Bool:
        return boolean(value.toBool());
    case QJsonValue::Double:
        return number(value.toDouble());
    case QJsonValue::String:
        return string(value.toString());
    case QJsonValue::Object: {
        QMap<QString, JSONValue> members;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            auto member = fromJson(it.value(), coder);
            if (!member)
                return member;
            members.insert(it.key(), std::move(*member));
        }
        return JSONValue::object(members);
    }
    case QJsonValue::Array: {
        QList<JSONValue> elements;
        const QJsonArray array = value.toArray();
        elements.reserve(array.size());
        for (const QJsonValue &element : array) {
            auto decoded = fromJson(element, coder);
            if (!decoded)
                return decoded;
            elements.append(std::move(*decoded));
        }
        return JSONValue::array(elements);
    }
    case QJsonValue::Undefined:
        break;
    }
    return std::unexpected(Platform::JsonError{QStringLiteral("Unsupported JSON value.")});
}

} // namespace Vostrel
