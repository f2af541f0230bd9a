#include "Vostrel/records/mentionicon.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

using Platform::JsonError;

const std::array<QString, 5> &caseNames()
{
    static const std::array<QString, 5> names{QStringLiteral("agent"), QStringLiteral("list"),
                                              QStringLiteral("task"), QStringLiteral("member"),
                                              QStringLiteral("logo")};
    return names;
}

JsonError keyNotFound(const QString &key)
{
    return {QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

std::expected<QJsonValue, JsonError> required(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    return value;
}

std::expected<QString, JsonError> requiredString(const QJsonObject &object, const QString &key)
{
    auto value = required(object, key);
    if (!value)
        return std::unexpected(value.error());
    if (!value->isString())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode String for key \"%1\".").arg(key)});
    return value->toString();
}

} // namespace

std::optional<AgentAvatar> MentionIcon::agentAvatar() const
{
    if (const auto *avatar = std::get_if<AgentAvatar>(&m_payload))
        return *avatar;
    return std::nullopt;
}

std::optional<MentionIcon::ListPayload> MentionIcon::listPayload() const
{
    if (const auto *payload = std::get_if<ListPayload>(&m_payload))
        return *payload;
    return std::nullopt;
}

std::optional<StatusCategory> MentionIcon::taskCategory() const
{
    if (const auto *category = std::get_if<StatusCategory>(&m_payload))
        return *category;
    return std::nullopt;
}

std::optional<MentionIcon::MemberPayload> MentionIcon::memberPayload() const
{
    if (const auto *payload = std::get_if<MemberPayload>(&m_payload))
        return *payload;
    return std::nullopt;
}

std::optional<QString> MentionIcon::logoName() const
{
    if (const auto *name = std::get_if<QString>(&m_payload))
        return *name;
    return std::nullopt;
}

QJsonValue MentionIcon::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject inner;
    switch (m_kind) {
    case Kind::agent:
        inner.insert(QStringLiteral("_0"), std::get<AgentAvatar>(m_payload).toJson(coder));
        break;
    case Kind::list: {
        const auto &payload = std::get<ListPayload>(m_payload);
        inner.insert(QStringLiteral("_0"), payload.icon.toJson(coder));
        inner.insert(QStringLiteral("_1"), toString(payload.color));
        break;
    }
    case Kind::task:
        inner.insert(QStringLiteral("_0"), toString(std::get<StatusCategory>(m_payload)));
        break;
    case Kind::member: {
        const auto &payload = std::get<MemberPayload>(m_payload);
        if (payload.photoURL)
            inner.insert(QStringLiteral("_0"), payload.photoURL->toString());
        inner.insert(QStringLiteral("_1"), payload.initial);
        break;
    }
    case Kind::logo:
        inner.insert(QStringLiteral("_0"), std::get<QString>(m_payload));
        break;
    }
    return QJsonObject{{caseNames().at(static_cast<size_t>(m_kind)), inner}};
}

std::expected<MentionIcon, JsonError> MentionIcon::fromJson(const QJsonValue &value, const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode a mention icon object.")});
    const QJsonObject object = value.toObject();
    std::optional<size_t> found;
    for (size_t i = 0; i < caseNames().size(); ++i) {
        if (!object.contains(caseNames().at(i)))
            continue;
        if (found)
            return std::unexpected(JsonError{QStringLiteral("Invalid number of keys found, expected one.")});
        found = i;
    }
    if (!found)
        return std::unexpected(JsonError{QStringLiteral("Invalid number of keys found, expected one.")});

    const QJsonValue innerValue = object.value(caseNames().at(*found));
    if (!innerValue.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode the payload object of \"%1\".")
                                             .arg(caseNames().at(*found))});
    const QJsonObject inner = innerValue.toObject();
    const QString first = QStringLiteral("_0");
    const QString second = QStringLiteral("_1");

    switch (static_cast<Kind>(*found)) {
    case Kind::agent: {
        auto json = required(inner, first);
        if (!json)
            return std::unexpected(json.error());
        auto avatar = AgentAvatar::fromJson(*json, coder);
        if (!avatar)
            return std::unexpected(avatar.error());
        return agent(*avatar);
    }
    case Kind::list: {
        auto json = required(inner, first);
        if (!json)
            return std::unexpected(json.error());
        auto icon = Icon::fromJson(*json, coder);
        if (!icon)
            return std::unexpected(icon.error());
        auto colorText = requiredString(inner, second);
        if (!colorText)
            return std::unexpected(colorText.error());
        const std::optional<ColorAsset> color = colorAssetFromString(*colorText);
        if (!color)
            return std::unexpected(JsonError{QStringLiteral("Cannot initialize ColorAsset from invalid String value %1")
                                                 .arg(*colorText)});
        return list(*icon, *color);
    }
    case Kind::task: {
        auto text = requiredString(inner, first);
        if (!text)
            return std::unexpected(text.error());
        const std::optional<StatusCategory> category = statusCategoryFromString(*text);
        if (!category)
            return std::unexpected(JsonError{QStringLiteral("Cannot initialize StatusCategory from invalid String value %1")
                                                 .arg(*text)});
        return task(*category);
    }
    case Kind::member: {
        std::optional<QUrl> photo;
        const QJsonValue photoValue = inner.value(first);
        if (photoValue.isString()) {
            QUrl url(photoValue.toString(), QUrl::StrictMode);
            if (!url.isValid())
                return std::unexpected(JsonError{QStringLiteral("Invalid URL string.")});
            photo = url;
        } else if (!photoValue.isUndefined() && !photoValue.isNull()) {
            return std::unexpected(JsonError{QStringLiteral("Expected to decode String for key \"_0\".")});
        }
        auto initial = requiredString(inner, second);
        if (!initial)
            return std::unexpected(initial.error());
        return member(photo, *initial);
    }
    case Kind::logo: {
        auto name = requiredString(inner, first);
        if (!name)
            return std::unexpected(name.error());
        return logo(*name);
    }
    }
    return std::unexpected(JsonError{QStringLiteral("Invalid number of keys found, expected one.")});
}

} // namespace Vostrel
