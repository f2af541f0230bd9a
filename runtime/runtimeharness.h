#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {

// The engine behind a runtime: the application's own harness or one of three command-line agents.
enum class RuntimeHarness { vostrel, claudeCode, codex, cursor };

const QList<RuntimeHarness> &allRuntimeHarnesses();
QString rawValue(RuntimeHarness harness);
QString displayName(RuntimeHarness harness);
// Case-sensitive; any other text gives none.
std::optional<RuntimeHarness> runtimeHarnessFromRaw(const QString &raw);

} // namespace AgentRuntime
