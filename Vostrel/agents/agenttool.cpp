#include "Vostrel/agents/agenttool.h"

#include <algorithm>

namespace Vostrel {

QString Schema::rawValue(Format format)
{
    return format == Format::iso8601 ? QStringLiteral("ISO8601 without timezone") : QStringLiteral("uuid");
}

std::optional<Schema::Format> Schema::formatFromRaw(const QString &raw)
{
    if (raw == rawValue(Format::iso8601))
        return Format::iso8601;
    if (raw == rawValue(Format::uuid))
        return Format::uuid;
    return std::nullopt;
}

Schema Schema::string(std::optional<QString> description, std::optional<Format> format)
{
    Schema schema;
    schema.m_kind = Kind::string;
    schema.m_description = std::move(description);
    schema.m_format = format;
    return schema;
}

Schema Schema::enumeration(QStringList values, std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::enumeration;
    schema.m_values = std::move(values);
    schema.m_description = std::move(description);
    return schema;
}

Schema Schema::integer(std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::integer;
    schema.m_description = std::move(description);
    return schema;
}

Schema Schema::doubleNumber(std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::doubleNumber;
    schema.m_description = std::move(description);
    return schema;
}

Schema Schema::boolean(std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::boolean;
    schema.m_description = std::move(description);
    return schema;
}

Schema Schema::array(Schema items, std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::array;
    schema.m_items = std::make_shared<const Schema>(std::move(items));
    schema.m_description = std::move(description);
    return schema;
}

Schema Schema::object(QMap<QString, Schema> properties, QStringList optionalProperties, std::optional<QString> description)
{
    Schema schema;
    schema.m_kind = Kind::object;
    schema.m_properties = std::move(properties);
    schema.m_optionalProperties = std::move(optionalProperties);
    schema.m_description = std::move(description);
    return schema;
}

JSONValue Schema::jsonSchema() const
{
    QMap<QString, JSONValue> members;
    std::optional<QString> description = m_description;
    switch (m_kind) {
    case Kind::string:
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("string")));
        if (m_format) {
            const QString sentence = QStringLiteral("Format: ") + rawValue(*m_format) + u'.';
            description = description ? *description + u' ' + sentence : sentence;
        }
        break;
    case Kind::enumeration: {
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("string")));
        QList<JSONValue> values;
        for (const QString &value : m_values)
            values.append(JSONValue::string(value));
        members.insert(QStringLiteral("enum"), JSONValue::array(values));
        break;
    }
    case Kind::integer:
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("integer")));
        break;
    case Kind::doubleNumber:
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("number")));
        break;
    case Kind::boolean:
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("boolean")));
        break;
    case Kind::array:
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("array")));
        members.insert(QStringLiteral("items"), m_items ? m_items->jsonSchema() : JSONValue());
        break;
    case Kind::object: {
        members.insert(QStringLiteral("type"), JSONValue::string(QStringLiteral("object")));
        QMap<QString, JSONValue> properties;
        QStringList required;
        for (auto it = m_properties.begin(); it != m_properties.end(); ++it) {
            properties.insert(it.key(), it.value().jsonSchema());
            if (!m_optionalProperties.contains(it.key()))
                required.append(it.key());
        }
        std::sort(required.begin(), required.end());
        QList<JSONValue> names;
        for (const QString &name : required)
            names.append(JSONValue::string(name));
        members.insert(QStringLiteral("properties"), JSONValue::object(properties));
        members.insert(QStringLiteral("required"), JSONValue::array(names));
        break;
    }
    }
    if (description && !description->isEmpty())
        members.insert(QStringLiteral("description"), JSONValue::string(*description));
    return JSONValue::object(members);
}

std::optional<QString> FunctionCallPart::stringArgument(const QString &name) const
{
    const auto found = args.constFind(name);
    if (found == args.constEnd() || found->kind() != JSONValue::Kind::string)
        return std::nullopt;
    return found->stringValue().trimmed();
}

} // namespace Vostrel
