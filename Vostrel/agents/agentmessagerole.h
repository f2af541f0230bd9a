#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// Who wrote a message; the raw text is its JSON form.
enum class AgentMessageRole { user, assistant };

inline QString toString(AgentMessageRole role)
{
    return role == AgentMessageRole::user ? QStringLiteral("user") : QStringLiteral("assistant");
}

inline std::optional<AgentMessageRole> agentMessageRoleFromString(QStringView text)
{
    if (text == u"user")
        return AgentMessageRole::user;
    if (text == u"assistant")
        return AgentMessageRole::assistant;
    return std::nullopt;
}

} // namespace Vostrel
