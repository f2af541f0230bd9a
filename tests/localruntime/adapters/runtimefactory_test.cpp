#include "localruntime/adapters/claudecodeadapter.h"
#include "localruntime/adapters/codexadapter.h"
#include "localruntime/adapters/cursoradapter.h"
#include "localruntime/adapters/runtimefactory.h"

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

TEST(RuntimeFactory, EachHarnessGetsItsOwnAdapterOverACopyOfTheSettings)
{
    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    RuntimeSettings settings;
    settings.agentId = QStringLiteral("a1");

    auto claude = makeAgentRuntime(RuntimeHarness::claudeCode, settings, QStringLiteral("s1"), host);
    auto claudeAgain = makeAgentRuntime(RuntimeHarness::claudeCode, settings, QStringLiteral("s1"), host);
    auto codex = makeAgentRuntime(RuntimeHarness::codex, settings, std::nullopt, host);
    auto cursor = makeAgentRuntime(RuntimeHarness::cursor, settings, std::nullopt, host);
    ASSERT_TRUE(claude && claudeAgain && codex && cursor);
    EXPECT_TRUE(qobject_cast<ClaudeCodeAdapter *>((*claude)->adapter()));
    EXPECT_NE((*claude)->adapter(), (*claudeAgain)->adapter());
    EXPECT_EQ(qobject_cast<ClaudeCodeAdapter *>((*claude)->adapter())->sessionId(), QStringLiteral("s1"));
    EXPECT_TRUE(qobject_cast<CodexAdapter *>((*codex)->adapter()));
    EXPECT_TRUE(qobject_cast<CursorAdapter *>((*cursor)->adapter()));
    EXPECT_TRUE((*codex)->canSteer());
    EXPECT_FALSE((*cursor)->canSteer());

    settings.agentId = QStringLiteral("changed");
    EXPECT_EQ((*claude)->settings().agentId, QStringLiteral("a1"));
    EXPECT_TRUE(qobject_cast<ClaudeCodeAdapter *>((*claude)->adapter())->workingDirectory().endsWith(QStringLiteral("/a1")));

    auto own = makeAgentRuntime(RuntimeHarness::vostrel, settings, std::nullopt, host);
    ASSERT_FALSE(own);
    EXPECT_EQ(own.error().description(), QStringLiteral("Vostrel's own harness isn't available in this build yet."));
}

} // namespace
