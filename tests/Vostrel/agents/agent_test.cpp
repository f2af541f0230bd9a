#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentharness.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Vostrel::Agent;
using Vostrel::AgentHarness;

TEST(AgentRecord, NotifiesOnlyWhenAValueChanges)
{
    const struct
    {
        const char *property;
        void (Agent::*set)(const QString &);
        QString (Agent::*get)() const;
        void (Agent::*changed)();
    } properties[] = {
        {"id", &Agent::setId, &Agent::id, &Agent::idChanged},
        {"rank", &Agent::setRank, &Agent::rank, &Agent::rankChanged},
        {"name", &Agent::setName, &Agent::name, &Agent::nameChanged},
    };
    for (const auto &p : properties) {
        Agent agent(QStringLiteral("a1"));
        QSignalSpy spy(&agent, p.changed);
        (agent.*p.set)(QStringLiteral("value"));
        EXPECT_EQ((agent.*p.get)(), QStringLiteral("value")) << p.property;
        EXPECT_EQ(spy.count(), 1) << p.property;
        (agent.*p.set)(QStringLiteral("value"));
        EXPECT_EQ(spy.count(), 1) << p.property << ": an equal value is stored silently";
        (agent.*p.set)(QStringLiteral("other"));
        EXPECT_EQ(spy.count(), 2) << p.property;
    }
}

TEST(AgentRecord, ANewAgentGetsALowerCaseId)
{
    const Agent first;
    const Agent second;
    EXPECT_EQ(first.id().size(), 36);
    EXPECT_EQ(first.id(), first.id().toLower());
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(Agent(QStringLiteral("kept")).id(), QStringLiteral("kept"));
}

TEST(AgentHarnessText, ReadsOnlyTheFourRawValues)
{
    const struct
    {
        const char *text;
        std::optional<AgentHarness> harness;
    } cases[] = {
        {"vostrel", AgentHarness::vostrel}, {"claudeCode", AgentHarness::claudeCode},
        {"codex", AgentHarness::codex},     {"cursor", AgentHarness::cursor},
        {"Vostrel", std::nullopt},          {"claude_code", std::nullopt},
        {"", std::nullopt},                 {"gemini", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto harness = Vostrel::agentHarnessFromString(QString::fromUtf8(c.text));
        EXPECT_EQ(harness, c.harness) << c.text;
        if (harness) {
            EXPECT_EQ(Vostrel::toString(*harness).toStdString(), c.text);
        }
    }
}
