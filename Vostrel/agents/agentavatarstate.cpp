#include "Vostrel/agents/agentavatarstate.h"

#include <array>

namespace Vostrel {

namespace {
constexpr std::array<QStringView, 11> rawValues{u"idle",    u"listening", u"sleeping", u"waking",
                                                u"thinking", u"working",  u"searching", u"waiting",
                                                u"streaming", u"finished", u"failed"};
}

const QList<AgentAvatarState> &allAgentAvatarStates()
{
    static const QList<AgentAvatarState> all = [] {
        QList<AgentAvatarState> states;
        for (size_t i = 0; i < rawValues.size(); ++i)
            states.append(AgentAvatarState(i));
        return states;
    }();
    return all;
}

QString toString(AgentAvatarState state)
{
    return rawValues[size_t(state)].toString();
}

std::optional<AgentAvatarState> agentAvatarStateFromString(QStringView text)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == text)
            return AgentAvatarState(i);
    }
    return std::nullopt;
}

} // namespace Vostrel
