#pragma once

#include "Vostrel/agents/agentmodel.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

class Icon;

// The engine that runs an agent. The raw text is what preferences and rows store.
enum class AgentHarness { vostrel, claudeCode, codex, cursor };

const QList<AgentHarness> &allAgentHarnesses();
QString toString(AgentHarness harness);
// Any text that names no engine gives none.
std::optional<AgentHarness> agentHarnessFromString(QStringView text);

// The harnesses that run as local command-line programs, in the order a default is chosen.
const QList<AgentHarness> &localAgentHarnesses();
QString title(AgentHarness harness);
Icon icon(AgentHarness harness);
// The line shown under the harness in the settings.
QString usageDescription(AgentHarness harness);
// The fixed model catalogue of the harness, never empty.
const QList<AgentModel> &models(AgentHarness harness);
// The catalogue entry of the harness's preferred default id, else its first entry.
AgentModel defaultModel(AgentHarness harness);
// The catalogue grouped by maker in order of first appearance; one "Model" group when that
// gives fewer than two.
QList<AgentModel::Group> modelGroups(AgentHarness harness);

} // namespace Vostrel
