#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/records/cover.h"
#include "Vostrel/records/statuscategory.h"
#include "Vostrel/values/colorasset.h"
#include "platform/jsoncoder.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <expected>
#include <optional>
#include <variant>

namespace Vostrel {

// How a thing is pictured: lists, agents, groups, workspaces, members, pages, mentions,
// toasts and picker rows all carry one. A plain value holding only names, addresses and
// identifiers; the drawing side resolves them. Lists store it as JSON in their rows, so the
// JSON form is shared with the backend and every installed copy.
class Icon
{
public:
    // Declaration order is also the order of the JSON case names.
    enum class Kind {
        imageURL,
        symbol,
        systemSymbol,
        emoji,
        circle,
        avatar,
        workspaceAvatar,
        cover,
        agentAvatar,
        groupAvatar,
        notePreview,
        logo,
        completion,
    };

    struct Avatar
    {
        std::optional<QUrl> url;
        QString initial;
        bool operator==(const Avatar &) const = default;
    };
    struct WorkspaceAvatar
    {
        std::optional<QUrl> url;
        ColorAsset color = ColorAsset::primary;
        QString initial;
        bool operator==(const WorkspaceAvatar &) const = default;
    };

    // A plain circle, so that the value can be a member of other values.
    Icon() = default;

    // Text payloads are kept exactly as given (no trimming or validation).
    static Icon imageURL(const QString &address);
    static Icon symbol(const QString &name);
    static Icon systemSymbol(const QString &name);
    static Icon emoji(const QString &text);
    static Icon circle();
    static Icon avatar(std::optional<QUrl> url, const QString &initial);
    static Icon workspaceAvatar(std::optional<QUrl> url, ColorAsset color, const QString &initial);
    static Icon cover(const Cover &cover);
    static Icon agentAvatar(const AgentAvatar &avatar);
    static Icon groupAvatar(const QStringList &memberIds);
    static Icon notePreview(const QString &noteId);
    static Icon logo(const QString &assetName);
    static Icon completion(StatusCategory category);

    Kind kind() const { return m_kind; }

    // The payload of imageURL, symbol, systemSymbol, emoji, notePreview and logo; empty otherwise.
    QString text() const;
    std::optional<Avatar> avatarPayload() const;
    std::optional<WorkspaceAvatar> workspaceAvatarPayload() const;
    std::optional<Cover> coverPayload() const;
    std::optional<AgentAvatar> agentAvatarPayload() const;
    // In the order given, duplicates kept; empty for other cases.
    QStringList memberIds() const;
    std::optional<StatusCategory> completionCategory() const;

    // Same case and equal payloads; icons of different cases never compare equal.
    bool operator==(const Icon &other) const;

    // {"<case>": {payload}}: "_0" for single payloads, "url"/"color"/"initial" for the
    // avatars ("url" left out when absent), "memberIds" for groups, {} for circle.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<Icon, Platform::JsonError> fromJson(const QJsonValue &value,
                                                             const Platform::JsonCoder &coder = {});

    static QString kindName(Kind kind);

private:
    using Payload = std::variant<std::monostate, QString, Avatar, WorkspaceAvatar, Cover, AgentAvatar,
                                 QStringList, StatusCategory>;
    Icon(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind = Kind::circle;
    Payload m_payload;
};

} // namespace Vostrel
