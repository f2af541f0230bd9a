#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// The user's tint for agent chats: the agent's own colour, the accent colour or black.
enum class AgentChatColor { agent, accent, black };

inline const QList<AgentChatColor> &allAgentChatColors()
{
    static const QList<AgentChatColor> all{AgentChatColor::agent, AgentChatColor::accent, AgentChatColor::black};
    return all;
}

inline QString toString(AgentChatColor color)
{
    switch (color) {
    case AgentChatColor::agent:
        return QStringLiteral("agent");
    case AgentChatColor::accent:
        return QStringLiteral("accent");
    case AgentChatColor::black:
        return QStringLiteral("black");
    }
    return {};
}

inline std::optional<AgentChatColor> agentChatColorFromString(QStringView text)
{
    for (AgentChatColor color : allAgentChatColors()) {
        if (text == toString(color))
            return color;
    }
    return std::nullopt;
}

// The label of the settings picker ("Agent's color").
inline QString label(AgentChatColor color)
{
    switch (color) {
    case AgentChatColor::agent:
        return QStringLiteral("Agent's color");
    case AgentChatColor::accent:
        return QStringLiteral("Accent color");
    case AgentChatColor::black:
        return QStringLiteral("Black");
    }
    return {};
}

} // namespace Vostrel
