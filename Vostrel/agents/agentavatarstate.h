#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// The animation state of an agent's face.
enum class AgentAvatarState { idle, listening, sleeping, waking, thinking, working, searching, waiting, streaming, finished, failed };

const QList<AgentAvatarState> &allAgentAvatarStates();
QString toString(AgentAvatarState state);
std::optional<AgentAvatarState> agentAvatarStateFromString(QStringView text);
// An agent at work (thinking to streaming), as opposed to a resting one.
inline bool isBusy(AgentAvatarState state)
{
    return state >= AgentAvatarState::thinking && state <= AgentAvatarState::streaming;
}

} // namespace Vostrel
