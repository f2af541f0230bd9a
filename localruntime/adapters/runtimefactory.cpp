#include "localruntime/adapters/runtimefactory.h"

#include "localruntime/adapters/claudecodeadapter.h"
#include "localruntime/adapters/codexadapter.h"
#include "localruntime/adapters/cursoradapter.h"
#include "localruntime/adapters/opencodeadapter.h"

namespace LocalRuntime {

using namespace AgentRuntime;

std::expected<std::unique_ptr<AgentRuntime::AgentRuntime>, RuntimeError>
makeAgentRuntime(RuntimeHarness harness, const RuntimeSettings &settings, const std::optional<QString> &sessionId, AdapterHost &host)
{
    const RuntimeSettings copy = settings;
    std::unique_ptr<HarnessAdapter> adapter;
    switch (harness) {
    case RuntimeHarness::claudeCode: adapter = std::make_unique<ClaudeCodeAdapter>(copy, sessionId, host); break;
    case RuntimeHarness::codex: adapter = std::make_unique<CodexAdapter>(copy, sessionId, host); break;
    case RuntimeHarness::cursor: adapter = std::make_unique<CursorAdapter>(copy, sessionId, host); break;
    case RuntimeHarness::vostrel: adapter = std::make_unique<OpenCodeAdapter>(copy, sessionId, host); break;
    }
    return std::make_unique<AgentRuntime::AgentRuntime>(harness, copy, std::move(adapter));
}

} // namespace LocalRuntime
