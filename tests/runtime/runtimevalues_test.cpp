#include "runtime/runtimefailure.h"
#include "runtime/runtimehelpers.h"
#include "runtime/runtimeitem.h"
#include "runtime/runtimesettings.h"
#include "runtime/runtimeturn.h"

#include <gtest/gtest.h>

using namespace AgentRuntime;

namespace {

TEST(RuntimeHelpers, ToolTitleFromMcpNames)
{
    struct Case { std::optional<QString> name; std::optional<QString> title; };
    const Case cases[] = {
        {QStringLiteral("mcp__vostrel__read_note"), QStringLiteral("Read Note")},
        {QStringLiteral("create_task"), QStringLiteral("Create Task")},
        {QStringLiteral("mcp__vostrel__"), std::nullopt},
        {std::nullopt, std::nullopt},
        {QStringLiteral("LIST_all__mixed_CASE"), QStringLiteral("Mixed Case")},
        {QStringLiteral("a__b__c_"), QStringLiteral("C ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolTitle(c.name), c.title) << c.name.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(RuntimeHelpers, FirstNonEmptySkipsAbsentAndEmpty)
{
    EXPECT_EQ(firstNonEmpty({std::nullopt, QString(), QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a"));
    EXPECT_EQ(firstNonEmpty({std::nullopt, QString(), std::nullopt}), std::nullopt);
    EXPECT_EQ(firstNonEmpty({}), std::nullopt);
}

TEST(RuntimeHelpers, AppVersionFallsBackWithoutOne)
{
    // The test program sets no version.
    EXPECT_EQ(runtimeAppVersion(), QStringLiteral("0.0"));
}

TEST(RuntimeTurn, PromptTextAddsContextOnlyToANewSession)
{
    RuntimeTurn turn;
    turn.text = QStringLiteral("Do it");
    EXPECT_EQ(turn.promptText(true), QStringLiteral("Do it"));
    turn.newSessionContext = QString();
    EXPECT_EQ(turn.promptText(true), QStringLiteral("Do it"));
    turn.newSessionContext = QStringLiteral("Context");
    EXPECT_EQ(turn.promptText(true), QStringLiteral("Context\n\n---\n\nDo it"));
    EXPECT_EQ(turn.promptText(false), QStringLiteral("Do it"));
}

TEST(RuntimeValues, RawValuesAreCaseSensitive)
{
    EXPECT_EQ(runtimeHarnessFromRaw(QStringLiteral("vostrel")), RuntimeHarness::vostrel);
    EXPECT_EQ(runtimeHarnessFromRaw(QStringLiteral("claudeCode")), RuntimeHarness::claudeCode);
    EXPECT_EQ(runtimeHarnessFromRaw(QStringLiteral("Vostrel")), std::nullopt);
    EXPECT_EQ(runtimeEffortFromRaw(QStringLiteral("xhigh")), RuntimeEffort::extraHigh);
    EXPECT_EQ(runtimeEffortFromRaw(QStringLiteral("extraHigh")), std::nullopt);
    for (RuntimeHarness harness : allRuntimeHarnesses())
        EXPECT_EQ(runtimeHarnessFromRaw(rawValue(harness)), harness);
}

TEST(RuntimeValues, NeedsSetupNamesTheHarness)
{
    EXPECT_EQ(RuntimeFailure::needsSetup(RuntimeHarness::cursor).description(),
              QStringLiteral("Cursor isn't set up on this Mac yet. Set it up, then send your message again."));
    EXPECT_EQ(RuntimeFailure::message(QStringLiteral("x")).description(), QStringLiteral("x"));
    EXPECT_EQ(RuntimeError(RuntimeFailure::needsSetup(RuntimeHarness::claudeCode)).failure(),
              RuntimeFailure::needsSetup(RuntimeHarness::claudeCode));
    EXPECT_TRUE(RuntimeError::cancelled().isCancelled());
}

TEST(RuntimeValues, SettingsEqualityKeepsListOrder)
{
    RuntimeSettings a;
    a.agentId = QStringLiteral("agent");
    a.models = {{QStringLiteral("m1"), QStringLiteral("One")}, {QStringLiteral("m2"), QStringLiteral("Two")}};
    a.skills = {{QStringLiteral("s1"), QStringLiteral("d1"), {}}, {QStringLiteral("s2"), QStringLiteral("d2"), {}}};
    RuntimeSettings b = a;
    EXPECT_EQ(a, b);
    std::swap(b.models[0], b.models[1]);
    EXPECT_NE(a, b);
    b = a;
    std::swap(b.skills[0], b.skills[1]);
    EXPECT_NE(a, b);
    b = a;
    b.computerUse = ComputerUse{QUrl::fromLocalFile(QStringLiteral("/opt/cu"))};
    EXPECT_NE(a, b);
}

TEST(RuntimeItem, WorkKindsAreReadThroughImage)
{
    using K = RuntimeItem::Kind;
    for (K kind : {K::read, K::edit, K::list, K::search, K::plan, K::command, K::webSearch, K::webFetch, K::tool, K::subagent, K::image})
        EXPECT_TRUE(RuntimeItem::isWork(kind));
    for (K kind : {K::message, K::reasoning, K::status})
        EXPECT_FALSE(RuntimeItem::isWork(kind));
}

TEST(ComputerUse, ServerEntryAndInstructions)
{
    ComputerUse cu{QUrl::fromLocalFile(QStringLiteral("/opt/computer use/bin"))};
    const QJsonObject entry = cu.mcpServerEntry();
    EXPECT_EQ(entry.value(QStringLiteral("type")).toString(), QStringLiteral("stdio"));
    EXPECT_EQ(entry.value(QStringLiteral("command")).toString(), QStringLiteral("/opt/computer use/bin"));
    EXPECT_EQ(entry.value(QStringLiteral("env")).toObject().value(QStringLiteral("OPEN_COMPUTER_USE_DISABLE_APP_AGENT_PROXY")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(ComputerUse::instructions().startsWith(QStringLiteral("Use the open_computer_use MCP tools to control")));
}

} // namespace
