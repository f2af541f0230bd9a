#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/records/statuscategory.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/icon.h"
#include "platform/jsoncoder.h"

#include <QtCore/QUrl>

#include <expected>
#include <optional>
#include <variant>

namespace Vostrel {

// How a mention chip is pictured. Handed to the conversation page as JSON; deliberately
// neither equatable nor hashable.
class MentionIcon
{
public:
    enum class Kind { agent, list, task, member, logo };

    struct ListPayload
    {
        Icon icon;
        ColorAsset color = ColorAsset::primary;
    };
    struct MemberPayload
    {
        std::optional<QUrl> photoURL;
        QString initial;
    };

    static MentionIcon agent(const AgentAvatar &avatar) { return MentionIcon(Kind::agent, avatar); }
    // Lists, notes and outside agents without a known client: the icon in the colour.
    static MentionIcon list(const Icon &icon, ColorAsset color) { return MentionIcon(Kind::list, ListPayload{icon, color}); }
    static MentionIcon task(StatusCategory category) { return MentionIcon(Kind::task, category); }
    static MentionIcon member(std::optional<QUrl> photoURL, const QString &initial)
    {
        return MentionIcon(Kind::member, MemberPayload{std::move(photoURL), initial});
    }
    static MentionIcon logo(const QString &assetName) { return MentionIcon(Kind::logo, assetName); }

    Kind kind() const { return m_kind; }
    std::optional<AgentAvatar> agentAvatar() const;
    std::optional<ListPayload> listPayload() const;
    std::optional<StatusCategory> taskCategory() const;
    std::optional<MemberPayload> memberPayload() const;
    std::optional<QString> logoName() const;

    // {"<case>": {"_0": ..., "_1": ...}}; a member without a photo leaves "_0" out.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // Exactly one member named after a case; other members are ignored.
    static std::expected<MentionIcon, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder = {});

private:
    using Payload = std::variant<AgentAvatar, ListPayload, StatusCategory, MemberPayload, QString>;
    MentionIcon(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    Payload m_payload;
};

} // namespace Vostrel
