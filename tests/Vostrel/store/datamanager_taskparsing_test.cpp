#include "taskstorefixture.h"

#include "support/backendpeer.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "platform/backend/backendclient.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QTest>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

const QString function = QStringLiteral("parse-and-clarify");

class TaskParsingTest : public TaskStoreTest
{
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        client.setSession(Platform::BackendSession{peer.token(), userId});
        users.setBackendClient(&client);
    }

    void reply(const QJsonObject &object) { peer.setFunctionReply(function, QJsonDocument(object).toJson()); }

    // Runs one parse and waits for the answer to arrive (not for the spaced updates).
    bool parse(Task &task)
    {
        finished = false;
        manager.parseAndClarifyTask(task, [this] { finished = true; });
        return QTest::qWaitFor([&] { return !task.isProcessing(); }, 5000);
    }

    QJsonObject lastBody()
    {
        const auto calls = peer.functionRequests(function);
        return calls.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(calls.last().body).object();
    }

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    bool finished = false;
};

} // namespace

TEST_F(TaskParsingTest, TheRequestCarriesThePromptListsAndAgents)
{
    List *groceries = addList(QStringLiteral("Groceries"));
    addList(QString());
    auto agent = std::make_unique<Agent>();
    agent->setName(QStringLiteral("Tumbly"));
    const QString agentId = agent->id();
    manager.addAgent(std::move(agent));
    Q_UNUSED(groceries);

    Task *task = addTask(QString(600, u'x') + QStringLiteral(" /groceries"));
    ASSERT_TRUE(parse(*task));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body.value(QLatin1String("prompt")).toString().size(), 500);
    EXPECT_TRUE(body.value(QLatin1String("parseTitle")).toBool());
    EXPECT_EQ(body.value(QLatin1String("lists")).toArray(), QJsonArray{QStringLiteral("Groceries")});
    EXPECT_FALSE(body.contains(QLatin1String("members"))) << "a workspace of one sends no members";
    const QJsonArray agents = body.value(QLatin1String("agents")).toArray();
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.first().toObject().value(QLatin1String("id")).toString(), agentId);
    EXPECT_EQ(peer.functionRequests(function).size(), 1);
}

TEST_F(TaskParsingTest, NothingIsSentWhenTheUserWantsNoParsing)
{
    users.profile()->updatePreferences([](UserPreferences &p) {
        p.parseTaskEnabled = false;
        p.clarifyTaskEnabled = false;
    });
    Task *task = addTask(QStringLiteral("call mum"));
    manager.parseAndClarifyTask(*task);
    EXPECT_FALSE(task->isProcessing());
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.functionRequests(function).isEmpty());
}

TEST_F(TaskParsingTest, TheAnswerLandsImmediatelyAndThenOneUpdateEvery250Milliseconds)
{
    List *work = addList(QStringLiteral("Work"));
    reply({{QStringLiteral("title"), QStringLiteral("Write report")},
           {QStringLiteral("list"), QStringLiteral("Work")},
           {QStringLiteral("priority"), QStringLiteral("IMPORTANT")},
           {QStringLiteral("date"), QStringLiteral("2026-06-01")},
           {QStringLiteral("duration"), 1800},
           {QStringLiteral("notes"), QStringLiteral("with charts")},
           {QStringLiteral("recurrence"), QStringLiteral("Weekly")}});
    Task *task = addTask(QStringLiteral("write report tomorrow !important"));
    ASSERT_TRUE(parse(*task));

    EXPECT_EQ(task->title(), QStringLiteral("Write report"));
    EXPECT_EQ(task->listId(), work->id());
    EXPECT_EQ(task->priority(), Priority::important);
    EXPECT_EQ(task->date(), Platform::sharedCalendar().startOfDay(QDate(2026, 6, 1)));
    EXPECT_FALSE(task->duration());
    clock->advance(250ms);
    ASSERT_TRUE(task->duration());
    EXPECT_DOUBLE_EQ(task->duration()->count(), 1800);
    EXPECT_FALSE(task->notes());
    clock->advance(250ms);
    EXPECT_EQ(task->notes(), QStringLiteral("with charts"));
    EXPECT_FALSE(task->recurrence()) << "\"Weekly\" is no rule";
    EXPECT_TRUE(finished);
}

TEST_F(TaskParsingTest, AnswersAreOutsideInputAndCheckedKeyByKey)
{
    List *archived = addList(QStringLiteral("Old"));
    archived->setArchivedAt(Platform::Date::now());
    reply({{QStringLiteral("title"), QStringLiteral("   ")},
           {QStringLiteral("list"), QStringLiteral("Old")},
           {QStringLiteral("priority"), 3},
           {QStringLiteral("duration"), -60},
           {QStringLiteral("assignedAgentId"), QStringLiteral("nobody")},
           {QStringLiteral("assignedUserId"), QStringLiteral("not-a-member")},
           {QStringLiteral("deadline"), QStringLiteral("someday")}});
    Task *task = addTask(QStringLiteral("keep me"));
    ASSERT_TRUE(parse(*task));
    clock->advance(2s);
    EXPECT_EQ(task->title(), QStringLiteral("keep me"));
    EXPECT_FALSE(task->listId());
    EXPECT_FALSE(task->priority());
    EXPECT_FALSE(task->duration());
    EXPECT_TRUE(task->assignment().isEmpty());
    EXPECT_FALSE(task->deadline());

    reply({{QStringLiteral("duration"), 1e12}});
    ASSERT_TRUE(parse(*task));
    clock->advance(1s);
    EXPECT_FALSE(task->duration());
}

TEST_F(TaskParsingTest, WhatTheUserChangesWhileTheRequestRunsIsKept)
{
    peer.holdFunctionReplies(true);
    reply({{QStringLiteral("title"), QStringLiteral("Backend title")}, {QStringLiteral("notes"), QStringLiteral("backend notes")}});
    Task *task = addTask(QStringLiteral("typed"));
    manager.parseAndClarifyTask(*task);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.heldFunctionCalls() == 1; }, 5000));

    task->setTitle(QStringLiteral("edited by the user"));
    manager.parseAndClarifyTask(*task); // a second run while one runs is dropped
    EXPECT_EQ(peer.releaseHeldFunctionReplies(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !task->isProcessing(); }, 5000));
    clock->advance(1s);
    EXPECT_EQ(task->title(), QStringLiteral("edited by the user"));
    EXPECT_EQ(task->notes(), QStringLiteral("backend notes"));
    EXPECT_EQ(peer.functionRequests(function).size(), 1);
}

TEST_F(TaskParsingTest, AFailedOrTimedOutCallLeavesTheTaskAsItWas)
{
    struct Case
    {
        const char *name;
        int status;
        bool hangs;
    };
    for (const Case &c : {Case{"error reply", 500, false}, Case{"time-out", 200, true}}) {
        SCOPED_TRACE(c.name);
        Task *task = addTask(QStringLiteral("unchanged"));
        if (c.hangs)
            peer.hangNext();
        else
            peer.failNext(c.status);
        manager.parseAndClarifyTask(*task);
        EXPECT_TRUE(task->isProcessing());
        if (c.hangs) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return peer.functionRequests(function).size() >= 1; }, 5000));
            clock->advance(Platform::BackendClient::defaultTimeout);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !task->isProcessing(); }, 5000));
        EXPECT_EQ(task->title(), QStringLiteral("unchanged"));
        EXPECT_FALSE(manager.isParsing(task->id()));
        peer.clearRequests();
    }
}

TEST(VostrelFunctionsTest, RepliesThatAreNoObjectReadAsEmptyAndUnreadableOnesFail)
{
    EXPECT_EQ(VostrelFunctions::readReply("{\"a\":1}").value(), (QJsonObject{{QStringLiteral("a"), 1}}));
    EXPECT_EQ(VostrelFunctions::readReply("[1,2]").value(), QJsonObject());
    EXPECT_EQ(VostrelFunctions::readReply("null").value(), QJsonObject());
    EXPECT_FALSE(VostrelFunctions::readReply("").has_value());
    EXPECT_FALSE(VostrelFunctions::readReply("{\"a\":").has_value());
    EXPECT_EQ(VostrelFunctions::readReply("<html>").error().code, QStringLiteral("invalid_reply"));
}
