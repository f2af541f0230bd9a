#include "Vostrel/agents/agentharness.h"

namespace Vostrel {

QString toString(AgentHarness harness)
{
    switch (harness) {
    case AgentHarness::vostrel:
        return QStringLiteral("vostrel");
    case AgentHarness::claudeCode:
        return QStringLiteral("claudeCode");
    case AgentHarness::codex:
        return QStringLiteral("codex");
    case AgentHarness::cursor:
        return QStringLiteral("cursor");
    }
    return {};
}

std::optional<AgentHarness> agentHarnessFromString(QStringView text)
{
    for (AgentHarness harness : {AgentHarness::vostrel, AgentHarness::claudeCode, AgentHarness::codex,
                                 AgentHarness::cursor}) {
        if (text == toString(harness))
            return harness;
    }
    return std::nullopt;
}

} // namespace Vostrel
