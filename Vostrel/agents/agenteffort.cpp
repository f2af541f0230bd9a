#include "Vostrel/agents/agenteffort.h"

#include <array>

namespace Vostrel {

namespace {
constexpr std::array<QStringView, 5> rawValues{u"low", u"medium", u"high", u"extraHigh", u"max"};
constexpr std::array<QStringView, 5> titles{u"Low", u"Medium", u"High", u"Extra High", u"Max"};
} // namespace

const QList<AgentEffort> &allAgentEfforts()
{
    static const QList<AgentEffort> all{AgentEffort::low, AgentEffort::medium, AgentEffort::high,
                                        AgentEffort::extraHigh, AgentEffort::max};
    return all;
}

QString toString(AgentEffort effort)
{
    return rawValues[size_t(effort)].toString();
}

std::optional<AgentEffort> agentEffortFromString(QStringView text)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == text)
            return AgentEffort(i);
    }
    return std::nullopt;
}

QString title(AgentEffort effort)
{
    return titles[size_t(effort)].toString();
}

} // namespace Vostrel
