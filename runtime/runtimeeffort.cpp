#include "runtime/runtimeeffort.h"

namespace AgentRuntime {

QString rawValue(RuntimeEffort effort)
{
    switch (effort) {
    case RuntimeEffort::low: return QStringLiteral("low");
    case RuntimeEffort::medium: return QStringLiteral("medium");
    case RuntimeEffort::high: return QStringLiteral("high");
    case RuntimeEffort::extraHigh: return QStringLiteral("xhigh");
    case RuntimeEffort::max: return QStringLiteral("max");
    }
    return {};
}

std::optional<RuntimeEffort> runtimeEffortFromRaw(const QString &raw)
{
    for (RuntimeEffort effort : {RuntimeEffort::low, RuntimeEffort::medium, RuntimeEffort::high,
                                 RuntimeEffort::extraHigh, RuntimeEffort::max}) {
        if (rawValue(effort) == raw)
            return effort;
    }
    return std::nullopt;
}

} // namespace AgentRuntime
