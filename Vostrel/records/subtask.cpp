#include "Vostrel/records/subtask.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

Platform::JsonError missingKey(const char *key)
{
    return Platform::JsonError{QStringLiteral("Subtask: missing or mistyped key \"%1\".")
                                   .arg(QLatin1StringView(key))};
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The canonical 8-4-4-4-12 hexadecimal form, in either case; nothing else (no braces).
std::optional<QUuid> parseCanonicalUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !isHexDigit(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

} // namespace

Subtask::Subtask(QString title, bool isCompleted)
    : m_id(QUuid::createUuid()), m_isCompleted(isCompleted), m_title(std::move(title))
{
}

Subtask::Subtask(QUuid id, bool isCompleted, QString title)
    : m_id(id), m_isCompleted(isCompleted), m_title(std::move(title))
{
}

QJsonValue Subtask::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), m_id.toString(QUuid::WithoutBraces).toUpper());
    object.insert(QStringLiteral("isCompleted"), m_isCompleted);
    object.insert(QStringLiteral("title"), m_title);
    return object;
}

std::expected<Subtask, Platform::JsonError> Subtask::fromJson(const QJsonValue &value,
                                                              const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Subtask: expected an object.")});
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isString())
        return std::unexpected(missingKey("id"));
    const auto uuid = parseCanonicalUuid(id.toString());
    if (!uuid)
        return std::unexpected(Platform::JsonError{
            QStringLiteral("Subtask: \"%1\" is not a UUID.").arg(id.toString())});
    const QJsonValue completed = object.value(QStringLiteral("isCompleted"));
    if (!completed.isBool())
        return std::unexpected(missingKey("isCompleted"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    if (!title.isString())
        return std::unexpected(missingKey("title"));
    return Subtask(*uuid, completed.toBool(), title.toString());
}

} // namespace Vostrel
