#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// The engine that runs an agent. The raw text is what preferences and rows store.
enum class AgentHarness { vostrel, claudeCode, codex, cursor };

QString toString(AgentHarness harness);
// Any text that names no engine gives none.
std::optional<AgentHarness> agentHarnessFromString(QStringView text);

} // namespace Vostrel
