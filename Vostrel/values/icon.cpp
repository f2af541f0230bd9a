#include "Vostrel/values/icon.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/try.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

constexpr Icon::Kind allKinds[] = {
    Icon::Kind::imageURL,    Icon::Kind::symbol,          Icon::Kind::systemSymbol, Icon::Kind::emoji,
    Icon::Kind::circle,      Icon::Kind::avatar,          Icon::Kind::workspaceAvatar,
    Icon::Kind::cover,       Icon::Kind::agentAvatar,     Icon::Kind::groupAvatar,
    Icon::Kind::notePreview, Icon::Kind::logo,            Icon::Kind::completion,
};

bool isTextKind(Icon::Kind kind)
{
    switch (kind) {
    case Icon::Kind::imageURL:
    case Icon::Kind::symbol:
    case Icon::Kind::systemSymbol:
    case Icon::Kind::emoji:
    case Icon::Kind::notePreview:
    case Icon::Kind::logo:
        return true;
    default:
        return false;
    }
}

std::optional<Icon::Kind> kindFromName(QStringView name)
{
    for (Icon::Kind kind : allKinds) {
        if (Icon::kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QJsonValue urlText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString Icon::kindName(Kind kind)
{
    switch (kind) {
    case Kind::imageURL:
        return QStringLiteral("imageURL");
    case Kind::symbol:
        return QStringLiteral("symbol");
    case Kind::systemSymbol:
        return QStringLiteral("systemSymbol");
    case Kind::emoji:
        return QStringLiteral("emoji");
    case Kind::circle:
        return QStringLiteral("circle");
    case Kind::avatar:
        return QStringLiteral("avatar");
    case Kind::workspaceAvatar:
        return QStringLiteral("workspaceAvatar");
    case Kind::cover:
        return QStringLiteral("cover");
    case Kind::agentAvatar:
        return QStringLiteral("agentAvatar");
    case Kind::groupAvatar:
        return QStringLiteral("groupAvatar");
    case Kind::notePreview:
        return QStringLiteral("notePreview");
    case Kind::logo:
        return QStringLiteral("logo");
    case Kind::completion:
        return QStringLiteral("completion");
    }
    return {};
}

Icon Icon::imageURL(const QString &address) { return Icon(Kind::imageURL, address); }
Icon Icon::symbol(const QString &name) { return Icon(Kind::symbol, name); }
Icon Icon::systemSymbol(const QString &name) { return Icon(Kind::systemSymbol, name); }
Icon Icon::emoji(const QString &text) { return Icon(Kind::emoji, text); }
Icon Icon::circle() { return Icon(Kind::circle, std::monostate{}); }
Icon Icon::notePreview(const QString &noteId) { return Icon(Kind::notePreview, noteId); }
Icon Icon::logo(const QString &assetName) { return Icon(Kind::logo, assetName); }

Icon Icon::avatar(std::optional<QUrl> url, const QString &initial)
{
    return Icon(Kind::avatar, Avatar{std::move(url), initial});
}

Icon Icon::workspaceAvatar(std::optional<QUrl> url, ColorAsset color, const QString &initial)
{
    return Icon(Kind::workspaceAvatar, WorkspaceAvatar{std::move(url), color, initial});
}

Icon Icon::cover(const Cover &cover) { return Icon(Kind::cover, cover); }
Icon Icon::agentAvatar(const AgentAvatar &avatar) { return Icon(Kind::agentAvatar, avatar); }
Icon Icon::groupAvatar(const QStringList &memberIds) { return Icon(Kind::groupAvatar, memberIds); }
Icon Icon::completion(StatusCategory category) { return Icon(Kind::completion, category); }

QString Icon::text() const
{
    if (const QString *text = std::get_if<QString>(&m_payload))
        return *text;
    return {};
}

std::optional<Icon::Avatar> Icon::avatarPayload() const
{
    if (const Avatar *avatar = std::get_if<Avatar>(&m_payload))
        return *avatar;
    return std::nullopt;
}

std::optional<Icon::WorkspaceAvatar> Icon::workspaceAvatarPayload() const
{
    if (const WorkspaceAvatar *avatar = std::get_if<WorkspaceAvatar>(&m_payload))
        return *avatar;
    return std::nullopt;
}

std::optional<Cover> Icon::coverPayload() const
{
    if (const Cover *cover = std::get_if<Cover>(&m_payload))
        return *cover;
    return std::nullopt;
}

std::optional<AgentAvatar> Icon::agentAvatarPayload() const
{
    if (const AgentAvatar *avatar = std::get_if<AgentAvatar>(&m_payload))
        return *avatar;
    return std::nullopt;
}

QStringList Icon::memberIds() const
{
    if (const QStringList *ids = std::get_if<QStringList>(&m_payload))
        return *ids;
    return {};
}

std::optional<StatusCategory> Icon::completionCategory() const
{
    if (const StatusCategory *category = std::get_if<StatusCategory>(&m_payload))
        return *category;
    return std::nullopt;
}

bool Icon::operator==(const Icon &other) const
{
    return m_kind == other.m_kind && m_payload == other.m_payload;
}

QJsonValue Icon::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject payload;
    switch (m_kind) {
    case Kind::imageURL:
    case Kind::symbol:
    case Kind::systemSymbol:
    case Kind::emoji:
    case Kind::notePreview:
    case Kind::logo:
        payload.insert(QStringLiteral("_0"), text());
        break;
    case Kind::circle:
        break;
    case Kind::avatar: {
        const Avatar &avatar = std::get<Avatar>(m_payload);
        if (avatar.url)
            payload.insert(QStringLiteral("url"), urlText(*avatar.url));
        payload.insert(QStringLiteral("initial"), avatar.initial);
        break;
    }
    case Kind::workspaceAvatar: {
        const WorkspaceAvatar &avatar = std::get<WorkspaceAvatar>(m_payload);
        if (avatar.url)
            payload.insert(QStringLiteral("url"), urlText(*avatar.url));
        payload.insert(QStringLiteral("color"), toString(avatar.color));
        payload.insert(QStringLiteral("initial"), avatar.initial);
        break;
    }
    case Kind::cover:
        payload.insert(QStringLiteral("_0"), std::get<Cover>(m_payload).toJson(coder));
        break;
    case Kind::agentAvatar:
        payload.insert(QStringLiteral("_0"), std::get<AgentAvatar>(m_payload).toJson(coder));
        break;
    case Kind::groupAvatar:
        payload.insert(QStringLiteral("memberIds"), QJsonArray::fromStringList(memberIds()));
        break;
    case Kind::completion:
        payload.insert(QStringLiteral("_0"), toString(std::get<StatusCategory>(m_payload)));
        break;
    }
    return ValueCoding::keyedCase(kindName(m_kind), payload);
}

std::expected<Icon, Platform::JsonError> Icon::fromJson(const QJsonValue &value,
                                                        const Platform::JsonCoder &coder)
{
    const ValueCoding::KeyedCase keyed = VTRY(ValueCoding::singleKeyedCase(
        value, {u"imageURL", u"symbol", u"systemSymbol", u"emoji", u"circle", u"avatar",
                u"workspaceAvatar", u"cover", u"agentAvatar", u"groupAvatar", u"notePreview",
                u"logo", u"completion"}));
    const Kind kind = *kindFromName(keyed.name);
    const QJsonObject &payload = keyed.payload;

    if (isTextKind(kind))
        return Icon(kind, VTRY(ValueCoding::requiredString(payload, u"_0")));

    switch (kind) {
    case Kind::circle:
        return circle();
    case Kind::avatar: {
        std::optional<QUrl> url = VTRY(ValueCoding::optionalURL(payload, u"url"));
        const QString initial = VTRY(ValueCoding::requiredString(payload, u"initial"));
        return avatar(std::move(url), initial);
    }
    case Kind::workspaceAvatar: {
        std::optional<QUrl> url = VTRY(ValueCoding::optionalURL(payload, u"url"));
        const QJsonValue colorValue = payload.value(u"color");
        if (colorValue.isUndefined() || colorValue.isNull())
            return std::unexpected(ValueCoding::keyNotFound(u"color"));
        const ColorAsset color = VTRY(colorAssetFromJson(colorValue));
        const QString initial = VTRY(ValueCoding::requiredString(payload, u"initial"));
        return workspaceAvatar(std::move(url), color, initial);
    }
    case Kind::cover: {
        const QJsonValue inner = payload.value(u"_0");
        if (inner.isUndefined() || inner.isNull())
            return std::unexpected(ValueCoding::keyNotFound(u"_0"));
        return cover(VTRY(Cover::fromJson(inner, coder)));
    }
    case Kind::agentAvatar: {
        const QJsonValue inner = payload.value(u"_0");
        if (inner.isUndefined() || inner.isNull())
            return std::unexpected(ValueCoding::keyNotFound(u"_0"));
        return agentAvatar(VTRY(AgentAvatar::fromJson(inner, coder)));
    }
    case Kind::groupAvatar: {
        const QJsonValue ids = payload.value(u"memberIds");
        if (ids.isUndefined() || ids.isNull())
            return std::unexpected(ValueCoding::keyNotFound(u"memberIds"));
        if (!ids.isArray())
            return std::unexpected(ValueCoding::typeMismatch(u"Array<String>", ids));
        QStringList memberIds;
        for (const QJsonValue &id : ids.toArray())
            memberIds.append(VTRY(ValueCoding::string(id)));
        return groupAvatar(memberIds);
    }
    case Kind::completion: {
        const QJsonValue inner = payload.value(u"_0");
        if (inner.isUndefined() || inner.isNull())
            return std::unexpected(ValueCoding::keyNotFound(u"_0"));
        return completion(VTRY(ValueCoding::rawValue<StatusCategory>(inner, u"StatusCategory",
                                                                     statusCategoryFromString)));
    }
    default:
        break;
    }
    return std::unexpected(ValueCoding::dataCorrupted(QStringLiteral("Unknown icon case.")));
}

} // namespace Vostrel
