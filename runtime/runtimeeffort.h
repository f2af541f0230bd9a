#pragma once

#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {

// Reasoning effort of a turn; equality goes by the raw value.
enum class RuntimeEffort { low, medium, high, extraHigh, max };

QString rawValue(RuntimeEffort effort);
// "xhigh" is extraHigh; any other text (also "extraHigh") gives none.
std::optional<RuntimeEffort> runtimeEffortFromRaw(const QString &raw);

} // namespace AgentRuntime
