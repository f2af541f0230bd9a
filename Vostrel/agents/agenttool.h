#pragma once

#include "Vostrel/services/jsonvalue.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <memory>
#include <optional>

namespace Vostrel {

// The schema of one parameter of an application tool, rendered as a JSON Schema fragment for
// harnesses and the voice model.
class Schema
{
public:
    enum class Kind { string, enumeration, integer, doubleNumber, boolean, array, object };
    enum class Format { iso8601, uuid };
    static QString rawValue(Format format);
    static std::optional<Format> formatFromRaw(const QString &raw);

    static Schema string(std::optional<QString> description = std::nullopt, std::optional<Format> format = std::nullopt);
    static Schema enumeration(QStringList values, std::optional<QString> description = std::nullopt);
    static Schema integer(std::optional<QString> description = std::nullopt);
    // The schema's `double` case (a C++ keyword).
    static Schema doubleNumber(std::optional<QString> description = std::nullopt);
    static Schema boolean(std::optional<QString> description = std::nullopt);
    static Schema array(Schema items, std::optional<QString> description = std::nullopt);
    static Schema object(QMap<QString, Schema> properties, QStringList optionalProperties = {},
                         std::optional<QString> description = std::nullopt);

    Kind kind() const { return m_kind; }
    // Every case has "type"; "description" only when present and not empty; a string's format
    // joins its description as "Format: <raw value>."; an object's "required" lists the
    // properties not marked optional, sorted.
    JSONValue jsonSchema() const;

private:
    Kind m_kind = Kind::string;
    std::optional<QString> m_description;
    std::optional<Format> m_format;
    QStringList m_values;
    std::shared_ptr<const Schema> m_items;
    QMap<QString, Schema> m_properties;
    QStringList m_optionalProperties;
};

// One application tool as agents see it.
struct AgentTool
{
    QString name;
    QString description;
    QMap<QString, Schema> parameters;
    QStringList optionalParameters; // every other parameter is required
};

// One call of an application tool as its handler receives it.
struct FunctionCallPart
{
    QString name;
    QMap<QString, JSONValue> args;
    std::optional<QUuid> sourceId; // the reply of the calling agent's current turn

    // A string argument trimmed of white space and line breaks; none when missing or not a string.
    std::optional<QString> stringArgument(const QString &name) const;
};

} // namespace Vostrel
