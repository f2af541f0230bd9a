#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// The reasoning effort chosen for an agent. The raw text is its JSON form.
enum class AgentEffort { low, medium, high, extraHigh, max };

const QList<AgentEffort> &allAgentEfforts();
QString toString(AgentEffort effort);
std::optional<AgentEffort> agentEffortFromString(QStringView text);
// What effort pickers show ("Extra High").
QString title(AgentEffort effort);

} // namespace Vostrel
