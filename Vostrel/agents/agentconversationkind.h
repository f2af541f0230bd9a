#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// A direct chat of the user with one agent, or a group chat with several.
enum class AgentConversationKind { direct, group };

inline QString toString(AgentConversationKind kind)
{
    return kind == AgentConversationKind::direct ? QStringLiteral("direct") : QStringLiteral("group");
}

inline std::optional<AgentConversationKind> agentConversationKindFromString(QStringView text)
{
    if (text == u"direct")
        return AgentConversationKind::direct;
    if (text == u"group")
        return AgentConversationKind::group;
    return std::nullopt;
}

} // namespace Vostrel
