#include "fakeharness.h"

#include "localruntime/adapters/claudecodeadapter.h"
#include "localruntime/adapters/codexadapter.h"
#include "localruntime/adapters/cursoradapter.h"
#include "localruntime/adapters/opencodeadapter.h"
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

    auto own = makeAgentRuntime(RuntimeHarness::vostrel, settings, QStringLiteral("ses_1"), host);
    ASSERT_TRUE(own);
    auto *openCode = qobject_cast<OpenCodeAdapter *>((*own)->adapter());
    ASSERT_TRUE(openCode);
    EXPECT_TRUE((*own)->canSteer());
    EXPECT_EQ(openCode->sessionId(), QStringLiteral("ses_1"));
}

} // namespace

namespace {

TEST(AdapterHost, AnAgentIdNeverLeadsOutsideTheAgentsFolder)
{
    AdapterHost host;
    host.agentsDirectory = QStringLiteral("/srv/agents");
    EXPECT_EQ(host.agentDirectory(QStringLiteral("a-1")), QStringLiteral("/srv/agents/a-1"));
    for (const QString &id : QStringList{QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b"),
                                         QString(QStringLiteral("a") + QChar(0))})
        EXPECT_EQ(host.agentDirectory(id), std::nullopt) << id.toStdString();
}

TEST(AdapterHost, AnAdapterRefusesAnAgentIdThatIsNoFolderName)
{
    // A program that exists, so the refusal comes from the folder and not the lookup.
    FakeHarnessHome home;
    home.install(QStringLiteral("codex.py"), QStringLiteral("codex"));
    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    host.agentsDirectory = home.path(QStringLiteral("agents"));
    RuntimeSettings settings;
    settings.agentId = QStringLiteral("../escape");
    CodexAdapter adapter(settings, std::nullopt, host);
    const auto result = QCoro::waitFor(adapter.prepare(RuntimeTurn{}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), invalidAgentFolderText());
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("escape"))));
    EXPECT_TRUE(home.log(QStringLiteral("codex-log.jsonl")).isEmpty()); // never started
}

} // namespace

#include "localruntime/opencode/opencodeprogram.h"
#include "localruntime/runtimehost.h"

namespace {

TEST(AdapterHost, TakesTheApplicationsRuntimeHostAsItIs)
{
    QTemporaryDir dir;
    RuntimeHost runtimeHost(dir.path(), nullptr, nullptr);
    AdapterHost host = adapterHostFor(runtimeHost);
    EXPECT_EQ(host.reaper, &runtimeHost.reaper());
    EXPECT_EQ(host.agentsDirectory, runtimeHost.agentsDirectory());
    EXPECT_EQ(host.agentDirectory(QStringLiteral("a1")), runtimeHost.agentDirectory(QStringLiteral("a1")));
    ASSERT_TRUE(host.endpoint);
    EXPECT_EQ(host.openCodeRoot, QDir(dir.path()).filePath(QStringLiteral("OpenCode")));
    // Nothing installed yet: the own harness says so instead of running anything.
    ASSERT_TRUE(host.openCodeExecutable);
    const auto executable = QCoro::waitFor(host.openCodeExecutable());
    ASSERT_FALSE(executable);
    EXPECT_EQ(executable.error().text, OpenCodeProgram::notInstalledText());
    // Without a toolbox the host has no tool server: agents run without the application's tools.
    EXPECT_EQ(QCoro::waitFor(host.endpoint(QStringLiteral("a1"))).has_value(), false);
}

} // namespace
