#include "Vostrel/agents/mcpconnection.h"
#include "Vostrel/agents/mcpwake.h"
#include "Vostrel/agents/mcpwork.h"
#include "Vostrel/records/task.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

MCPConnection connection(const QString &clientName, QList<MCPAgent> agents)
{
    MCPConnection made;
    made.grant.client.id = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    made.grant.client.name = clientName;
    made.grant.scopes = {"tasks"};
    made.agents = std::move(agents);
    return made;
}

} // namespace

TEST(MCPConnection, MatchesByAgentsThenByClientName)
{
    struct Case
    {
        MCPConnection connection;
        MCPApp app;
        bool expected;
    };
    const Case cases[] = {
        {connection("Claude", {}), MCPApp::claude, true},
        {connection("Claude", {}), MCPApp::cursor, false},
        {connection("Unknown client", {}), MCPApp::claude, false},
        // Agents decide once there are any; the client name is then ignored.
        {connection("Claude", {{"Ava", QStringLiteral("Cursor"), std::nullopt}}), MCPApp::claude, false},
        {connection("Claude", {{"Ava", QStringLiteral("Cursor"), std::nullopt}}), MCPApp::cursor, true},
        {connection("Claude", {{"Ava", std::nullopt, std::nullopt}}), MCPApp::claude, false},
        {connection("x", {{"Codex", std::nullopt, std::nullopt}}), MCPApp::chatGPT, true},
        {connection("x", {{"Bo", QStringLiteral("Hark"), std::nullopt}, {"Grok Bot", std::nullopt, std::nullopt}}),
         MCPApp::grokBot, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.connection.matches(c.app), c.expected)
            << qPrintable(c.connection.grant.client.name + " / " + c.app.displayName());
}

TEST(MCPConnection, NamedAgentsLeaveOutTheClientsOwnName)
{
    const MCPConnection made = connection("Claude", {{"Claude", std::nullopt, std::nullopt},
                                                     {"Ava", QStringLiteral("Claude"), std::nullopt},
                                                     {"claude", std::nullopt, std::nullopt},
                                                     {"Bo", std::nullopt, MCPAgent::Delivery::check}});
    const QList<MCPAgent> named = made.namedAgents();
    ASSERT_EQ(named.size(), 3);
    EXPECT_EQ(named[0].name, "Ava");
    EXPECT_EQ(named[1].name, "claude");
    EXPECT_EQ(named[2].name, "Bo");
}

TEST(MCPConnection, EqualityAndIdentity)
{
    const MCPConnection a = connection("Claude", {{"Ava", std::nullopt, std::nullopt}});
    MCPConnection b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.id(), a.grant.client.id);
    b.agents[0].delivery = MCPAgent::Delivery::webhook;
    EXPECT_NE(a, b);
    b = a;
    b.grant.scopes.append("notes");
    EXPECT_NE(a, b);
}

TEST(MCPAgent, DeliveryRawValuesAndEquality)
{
    const char *raws[] = {"webhook", "subscription", "check"};
    ASSERT_EQ(allMCPAgentDeliveries().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(toString(allMCPAgentDeliveries()[i]), QString::fromUtf8(raws[i]));
        EXPECT_EQ(mcpAgentDeliveryFromString(QString::fromUtf8(raws[i])), allMCPAgentDeliveries()[i]);
    }
    EXPECT_FALSE(mcpAgentDeliveryFromString(u"Webhook").has_value());

    const MCPAgent base{"Ava", std::nullopt, std::nullopt};
    EXPECT_NE(base, (MCPAgent{"Ava", QStringLiteral(""), std::nullopt}));
    EXPECT_NE(base, (MCPAgent{"Ava", std::nullopt, MCPAgent::Delivery::check}));
    EXPECT_EQ(base, (MCPAgent{"Ava", std::nullopt, std::nullopt}));
    EXPECT_EQ(qHash(base), qHash(MCPAgent{"Ava", std::nullopt, std::nullopt}));
    EXPECT_NE(qHash(base), qHash(MCPAgent{"Ava", QStringLiteral(""), std::nullopt}));
}

TEST(MCPWake, EveryFieldCounts)
{
    const MCPWake base{"t1", TaskAgentIdentity("Ava", std::nullopt, QStringLiteral("Claude")), {"a1", "a2"},
                       Platform::Date::fromMicrosecondsSinceEpoch(1'000'000)};
    MCPWake otherIds = base;
    otherIds.knownActivityIds.insert("a3");
    MCPWake otherDate = base;
    otherDate.date = otherDate.date.addingSeconds(1);
    MCPWake otherAgent = base;
    otherAgent.agent = TaskAgentIdentity("Ava", std::nullopt, QStringLiteral("Cursor"));
    for (const MCPWake &other : {otherIds, otherDate, otherAgent}) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
    MCPWake reordered = base;
    reordered.knownActivityIds = {"a2", "a1"};
    EXPECT_EQ(base, reordered);
    EXPECT_EQ(qHash(base), qHash(reordered));
}

TEST(MCPWork, IdentityFollowsTheSharedTask)
{
    auto task = std::make_unique<Task>();
    task->setId(QStringLiteral("t-1"));
    const MCPWork work{task.get(), TaskAgentIdentity("Ava"), std::nullopt};
    EXPECT_EQ(work.id(), "t-1");
    task->setId(QStringLiteral("t-2"));
    EXPECT_EQ(work.id(), "t-2");
    task.reset();
    EXPECT_TRUE(work.id().isEmpty());
}
