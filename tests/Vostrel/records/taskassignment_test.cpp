#include "Vostrel/records/taskassignment.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/records/taskassignee.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <memory>

using Platform::Date;
using Vostrel::Agent;
using Vostrel::MCPApp;
using Vostrel::TaskAssignee;
using Vostrel::TaskAssignment;
using Vostrel::WorkspaceMember;
using AIAssignee = TaskAssignment::AIAssignee;

namespace {

const Date delegated = Date::fromMicrosecondsSinceEpoch(1'767'225'600'123'456); // 2026-01-01T00:00:00.123456Z

WorkspaceMember member(const char *userId, const char *email)
{
    WorkspaceMember m;
    if (userId)
        m.userId = QString::fromUtf8(userId);
    m.email = QString::fromUtf8(email);
    return m;
}

std::string describe(const TaskAssignment &a)
{
    std::string text = "assignee=" + (a.assigneeId() ? a.assigneeId()->toStdString() : std::string("-"));
    if (const auto ai = a.aiAssignee())
        text += (ai->isAgent() ? " agent=" : " mcp=") + ai->value().toStdString();
    else
        text += " ai=-";
    text += a.delegatedAt() ? " delegated" : " waiting";
    return text;
}

QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    EXPECT_FALSE(document.isNull()) << text;
    return document.object();
}

} // namespace

class TaskAssignmentAssign : public ::testing::Test
{
protected:
    Agent scout{QStringLiteral("agent-1")};
    Agent writer{QStringLiteral("agent-2")};
    Agent namedLikeOutsideAgent{QStringLiteral("Claude")};
};

TEST_F(TaskAssignmentAssign, TurnsAChoiceIntoTheStoredForm)
{
    const TaskAssignment empty;
    const TaskAssignment ownAgent(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("agent-1")), delegated);
    const TaskAssignment outsideAgent(QStringLiteral("u1"), AIAssignee::mcpAgent(QStringLiteral("Claude")), delegated);
    const TaskAssignment person(QStringLiteral("u1"), std::nullopt, delegated);
    const std::optional<QString> me = QStringLiteral("me");

    const struct
    {
        const char *what;
        TaskAssignment before;
        std::optional<TaskAssignee> chosen;
        std::optional<QString> currentUser;
        TaskAssignment after;
    } cases[] = {
        {"nobody on the empty assignment", empty, std::nullopt, me, empty},
        {"nobody clears everything", ownAgent, std::nullopt, me, empty},
        {"the own agent already set changes nothing", ownAgent, TaskAssignee::agent(&scout), me, ownAgent},
        {"another own agent keeps the person", ownAgent, TaskAssignee::agent(&writer), me,
         TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("agent-2")), std::nullopt)},
        {"the outside agent already set, another app", outsideAgent, TaskAssignee::mcpAgent("Claude", MCPApp::cursor),
         me, outsideAgent},
        {"an own agent named like the outside agent replaces it", outsideAgent,
         TaskAssignee::agent(&namedLikeOutsideAgent), me,
         TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("Claude")), std::nullopt)},
        {"an outside agent replaces an own agent", ownAgent, TaskAssignee::mcpAgent("Codex", MCPApp::chatGPT), me,
         TaskAssignment(QStringLiteral("u1"), AIAssignee::mcpAgent(QStringLiteral("Codex")), std::nullopt)},
        {"own agent, single-member workspace", empty, TaskAssignee::agent(&scout), std::nullopt,
         TaskAssignment(std::nullopt, AIAssignee::agent(QStringLiteral("agent-1")), std::nullopt)},
        {"own agent, shared workspace", empty, TaskAssignee::agent(&scout), me,
         TaskAssignment(me, AIAssignee::agent(QStringLiteral("agent-1")), std::nullopt)},
        {"outside agent, shared workspace", empty, TaskAssignee::mcpAgent("Claude"), me,
         TaskAssignment(me, AIAssignee::mcpAgent(QStringLiteral("Claude")), std::nullopt)},
        {"own agent keeps a responsible person", person, TaskAssignee::agent(&scout), me,
         TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("agent-1")), std::nullopt)},
        {"a member drops the agent", ownAgent, TaskAssignee::member(member("u2", "b@example.com")), me,
         TaskAssignment(QStringLiteral("u2"), std::nullopt, std::nullopt)},
        {"a pending invitee is stored by e-mail", ownAgent, TaskAssignee::member(member(nullptr, "new@example.com")), me,
         TaskAssignment(QStringLiteral("new@example.com"), std::nullopt, std::nullopt)},
        {"the same person again clears the delegation time", person,
         TaskAssignee::member(member("u1", "a@example.com")), me,
         TaskAssignment(QStringLiteral("u1"), std::nullopt, std::nullopt)},
    };
    for (const auto &c : cases) {
        TaskAssignment assignment = c.before;
        assignment.assign(c.chosen, c.currentUser);
        EXPECT_EQ(assignment, c.after) << c.what << ": got " << describe(assignment);
    }
}

TEST_F(TaskAssignmentAssign, AnAgentThatIsGoneStillAssignsByItsId)
{
    auto agent = std::make_unique<Agent>(QStringLiteral("agent-9"));
    const TaskAssignee chosen = TaskAssignee::agent(agent.get());
    agent.reset();
    EXPECT_EQ(chosen.agentObject(), nullptr);

    TaskAssignment assignment;
    assignment.assign(chosen, std::nullopt);
    EXPECT_EQ(assignment.aiAssignee(), AIAssignee::agent(QStringLiteral("agent-9")));
}

TEST(TaskAssignmentState, AwaitsOnlyAnOwnAgentWithoutDelegationTime)
{
    const struct
    {
        TaskAssignment assignment;
        bool awaiting;
    } cases[] = {
        {TaskAssignment(), false},
        {TaskAssignment(QStringLiteral("u1"), std::nullopt, std::nullopt), false},
        {TaskAssignment(std::nullopt, AIAssignee::agent(QStringLiteral("a")), std::nullopt), true},
        {TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a")), std::nullopt), true},
        {TaskAssignment(std::nullopt, AIAssignee::agent(QStringLiteral("a")), delegated), false},
        {TaskAssignment(std::nullopt, AIAssignee::mcpAgent(QStringLiteral("a")), std::nullopt), false},
        {TaskAssignment(std::nullopt, std::nullopt, delegated), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.assignment.isAwaitingAgent(), c.awaiting) << describe(c.assignment);
}

TEST(TaskAssignmentState, EqualityCoversEveryField)
{
    const TaskAssignment base(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a")), delegated);
    const TaskAssignment different[] = {
        TaskAssignment(QStringLiteral("u2"), AIAssignee::agent(QStringLiteral("a")), delegated),
        TaskAssignment(std::nullopt, AIAssignee::agent(QStringLiteral("a")), delegated),
        TaskAssignment(QStringLiteral("u1"), AIAssignee::mcpAgent(QStringLiteral("a")), delegated),
        TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("b")), delegated),
        TaskAssignment(QStringLiteral("u1"), std::nullopt, delegated),
        TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a")), delegated.addingMicroseconds(1)),
        TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a")), std::nullopt),
    };
    for (const TaskAssignment &other : different)
        EXPECT_NE(base, other) << describe(other);
    const TaskAssignment same(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a")), delegated);
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));
}

TEST(TaskAssigneeEquality, ComparesAgentsByIdAndOutsideAgentsByNameAndApp)
{
    Agent first(QStringLiteral("agent-1"));
    Agent sameId(QStringLiteral("agent-1"));
    Agent other(QStringLiteral("agent-2"));
    const WorkspaceMember alice = member("u1", "alice@example.com");
    WorkspaceMember aliceRenamed = alice;
    aliceRenamed.firstName = QStringLiteral("Alice");

    const struct
    {
        const char *what;
        TaskAssignee a;
        TaskAssignee b;
        bool equal;
    } cases[] = {
        {"two objects with the same id", TaskAssignee::agent(&first), TaskAssignee::agent(&sameId), true},
        {"different agents", TaskAssignee::agent(&first), TaskAssignee::agent(&other), false},
        {"same name and app", TaskAssignee::mcpAgent("Claude", MCPApp::claude), TaskAssignee::mcpAgent("Claude", MCPApp::claude), true},
        {"same name, both without app", TaskAssignee::mcpAgent("Claude"), TaskAssignee::mcpAgent("Claude"), true},
        {"same name, one without app", TaskAssignee::mcpAgent("Claude", MCPApp::claude), TaskAssignee::mcpAgent("Claude"), false},
        {"same name, other app", TaskAssignee::mcpAgent("Claude", MCPApp::claude), TaskAssignee::mcpAgent("Claude", MCPApp::cursor), false},
        {"other name", TaskAssignee::mcpAgent("Claude"), TaskAssignee::mcpAgent("Grok"), false},
        {"same member", TaskAssignee::member(alice), TaskAssignee::member(alice), true},
        {"member with another field", TaskAssignee::member(alice), TaskAssignee::member(aliceRenamed), false},
        {"agent and outside agent of the same name", TaskAssignee::agent(&first), TaskAssignee::mcpAgent("agent-1"), false},
        {"member and outside agent", TaskAssignee::member(member("x", "x")), TaskAssignee::mcpAgent("x"), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b)) << c.what;
        }
    }
}

TEST(TaskAssignmentCoding, WritesPresentFieldsAndReadsThemBack)
{
    const struct
    {
        TaskAssignment assignment;
        const char *rowText;
    } cases[] = {
        {TaskAssignment(), "{}"},
        {TaskAssignment(QStringLiteral("u1"), std::nullopt, std::nullopt), R"({"assigneeId":"u1"})"},
        {TaskAssignment(QStringLiteral("u1"), AIAssignee::agent(QStringLiteral("a1")), delegated),
         R"({"aiAssignee":{"agent":{"id":"a1"}},"assigneeId":"u1","delegatedAt":"2026-01-01T00:00:00.123456Z"})"},
        {TaskAssignment(std::nullopt, AIAssignee::mcpAgent(QStringLiteral("Claude")), std::nullopt),
         R"({"aiAssignee":{"mcpAgent":{"name":"Claude"}}})"},
    };
    for (const auto &c : cases) {
        const auto text = Platform::encodeJSONText(c.assignment.toJson(Platform::JsonCoder::row()));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->toStdString(), c.rowText);
        for (const Platform::JsonCoder coder : {Platform::JsonCoder::row(), Platform::JsonCoder::pasteboard()}) {
            const auto decoded = TaskAssignment::fromJson(c.assignment.toJson(coder), coder);
            ASSERT_TRUE(decoded.has_value()) << c.rowText;
            // Seconds since 2001 keep microseconds only as far as a double does.
            if (coder.dateStyle() == Platform::JsonCoder::DateStyle::Iso8601 || !c.assignment.delegatedAt()) {
                EXPECT_EQ(*decoded, c.assignment) << c.rowText;
            } else {
                EXPECT_NEAR(double(decoded->delegatedAt()->microsecondsSinceEpoch()),
                            double(c.assignment.delegatedAt()->microsecondsSinceEpoch()), 1.0);
            }
        }
    }
}

TEST(TaskAssignmentCoding, ReadsMissingKeysAsAbsentAndIgnoresUnknownOnes)
{
    const struct
    {
        const char *json;
        TaskAssignment expected;
    } cases[] = {
        {"{}", TaskAssignment()},
        {R"({"colour":"red"})", TaskAssignment()},
        {R"({"assigneeId":null,"aiAssignee":null,"delegatedAt":null})", TaskAssignment()},
        {R"({"assigneeId":"u1","note":1})", TaskAssignment(QStringLiteral("u1"), std::nullopt, std::nullopt)},
        {R"({"aiAssignee":{"agent":{"id":"a1","name":"ignored"},"other":{}}})",
         TaskAssignment(std::nullopt, AIAssignee::agent(QStringLiteral("a1")), std::nullopt)},
        {R"({"delegatedAt":"2026-01-01T00:00:00Z"})",
         TaskAssignment(std::nullopt, std::nullopt, Date::fromMicrosecondsSinceEpoch(1'767'225'600'000'000))},
    };
    for (const auto &c : cases) {
        const auto decoded = TaskAssignment::fromJson(json(c.json), Platform::JsonCoder::row());
        ASSERT_TRUE(decoded.has_value()) << c.json << ": " << decoded.error().message.toStdString();
        EXPECT_EQ(*decoded, c.expected) << c.json;
    }
}

TEST(TaskAssignmentCoding, RefusesMalformedAssignees)
{
    const struct
    {
        const char *json;
        const char *message; // empty: any message
    } cases[] = {
        {R"({"aiAssignee":{"agent":{"id":"a"},"mcpAgent":{"name":"b"}}})", "Invalid number of keys found, expected one."},
        {R"({"aiAssignee":{}})", "Invalid number of keys found, expected one."},
        {R"({"aiAssignee":{"robot":{"id":"a"}}})", "Invalid number of keys found, expected one."},
        {R"({"aiAssignee":{"agent":{}}})", ""},
        {R"({"aiAssignee":{"agent":{"name":"a"}}})", ""},
        {R"({"aiAssignee":{"mcpAgent":{"id":"a"}}})", ""},
        {R"({"aiAssignee":{"agent":"a"}})", ""},
        {R"({"aiAssignee":{"agent":{"id":7}}})", ""},
        {R"({"aiAssignee":"a"})", ""},
        {R"({"assigneeId":5})", ""},
        {R"({"delegatedAt":"yesterday"})", ""},
        {R"({"delegatedAt":"2026-01-01"})", ""},
    };
    for (const auto &c : cases) {
        const auto decoded = TaskAssignment::fromJson(json(c.json), Platform::JsonCoder::row());
        ASSERT_FALSE(decoded.has_value()) << c.json;
        if (*c.message) {
            EXPECT_EQ(decoded.error().message.toStdString(), c.message) << c.json;
        }
    }
    EXPECT_FALSE(TaskAssignment::fromJson(QJsonValue(QStringLiteral("u1")), Platform::JsonCoder::row()).has_value());
}
