#include "runtimetesting.h"

#include "runtime/agentruntime.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace AgentRuntime;

namespace {

// An adapter whose turns the test plays by hand through the kept sink.
class ScriptedAdapter : public SteeringAdapter
{
public:
    RuntimeEventSink sink;
    QStringList calls;
    std::optional<RuntimeError> prepareError;

    QCoro::Task<std::expected<void, RuntimeError>> prepare(RuntimeTurn turn) override
    {
        calls << QStringLiteral("prepare ") + turn.model;
        if (prepareError)
            co_return std::unexpected(*prepareError);
        co_return {};
    }
    RuntimeEventStream send(RuntimeTurn turn) override
    {
        calls << QStringLiteral("send ") + turn.text;
        auto [stream, newSink] = RuntimeEventStream::make();
        sink = newSink;
        return std::move(stream);
    }
    QCoro::Task<void> interrupt() override
    {
        calls << QStringLiteral("interrupt");
        sink.finish();
        co_return;
    }
    QCoro::Task<void> shutdown() override
    {
        calls << QStringLiteral("shutdown");
        sink.finish();
        co_return;
    }
    QCoro::Task<std::expected<void, RuntimeError>> steer(QString text) override
    {
        calls << QStringLiteral("steer ") + text;
        co_return {};
    }
};

class PlainAdapter : public HarnessAdapter
{
public:
    int calls = 0;
    QCoro::Task<std::expected<void, RuntimeError>> prepare(RuntimeTurn) override { ++calls; co_return {}; }
    RuntimeEventStream send(RuntimeTurn) override { ++calls; return RuntimeEventStream::finished(); }
    QCoro::Task<void> interrupt() override { ++calls; co_return; }
    QCoro::Task<void> shutdown() override { ++calls; co_return; }
};

class AgentRuntimeTest : public ::testing::Test
{
protected:
    QStringList notices;
    void SetUp() override
    {
        AgentRuntime::AgentRuntime::setTurnEndPoster([this](const QString &name) { notices << name; });
    }
    void TearDown() override { AgentRuntime::AgentRuntime::setTurnEndPoster({}); }

    static RuntimeSettings settings(bool computerUse)
    {
        RuntimeSettings s;
        s.agentId = QStringLiteral("agent-1");
        if (computerUse)
            s.computerUse = ComputerUse{QUrl::fromLocalFile(QStringLiteral("/opt/cu"))};
        return s;
    }
    static void drain()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(AgentRuntimeTest, WithoutComputerUseTheAdapterStreamComesBackItself)
{
    auto adapter = std::make_unique<ScriptedAdapter>();
    auto *raw = adapter.get();
    AgentRuntime::AgentRuntime runtime(RuntimeHarness::claudeCode, settings(false), std::move(adapter));
    RuntimeEventStream stream = runtime.send(RuntimeTurn{QStringLiteral("hi"), {}, {}, false, {}});
    raw->sink.yield(RuntimeEvent::sessionStarted(QStringLiteral("s1")));
    raw->sink.finish();
    // The runtime handed back the adapter's own stream: the sink feeds it directly.
    CollectedTurn turn = QCoro::waitFor(collectTurn(stream));
    ASSERT_EQ(turn.events.size(), 1);
    EXPECT_FALSE(turn.error);
    drain();
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(AgentRuntimeTest, OneNoticeAfterEveryKindOfTurnEnd)
{
    enum class End { normal, failure, failsAtOnce, consumerLeaves };
    for (End end : {End::normal, End::failure, End::failsAtOnce, End::consumerLeaves}) {
        notices.clear();
        auto adapter = std::make_unique<ScriptedAdapter>();
        auto *raw = adapter.get();
        AgentRuntime::AgentRuntime runtime(RuntimeHarness::codex, settings(true), std::move(adapter));
        RuntimeEventStream stream = runtime.send(RuntimeTurn{QStringLiteral("hi"), {}, {}, false, {}});
        const RuntimeError failure = RuntimeFailure::message(QStringLiteral("boom"));
        if (end == End::failsAtOnce) {
            raw->sink.finish(failure);
        } else {
            raw->sink.yield(RuntimeEvent::contentDelta(QStringLiteral("i"), RuntimeEvent::Stream::assistantText, QStringLiteral("a")));
            raw->sink.yield(RuntimeEvent::contextCompacted());
        }
        if (end == End::consumerLeaves) {
            drain();
            stream.terminate();
            drain();
            EXPECT_TRUE(raw->sink.isTerminated());
            EXPECT_EQ(notices.size(), 1);
            continue;
        }
        if (end == End::normal)
            raw->sink.finish();
        if (end == End::failure)
            raw->sink.finish(failure);
        EXPECT_TRUE(notices.isEmpty()); // only after the outer stream has ended
        CollectedTurn turn = QCoro::waitFor(collectTurn(stream));
        drain();
        EXPECT_EQ(turn.events.size(), end == End::failsAtOnce ? 0 : 2);
        if (end == End::normal)
            EXPECT_FALSE(turn.error);
        else
            EXPECT_EQ(turn.error, failure);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first(), QStringLiteral("com.quellmar.opencomputeruse.turn-ended"));
        EXPECT_TRUE(turn.events.isEmpty() || turn.events[1].as<RuntimeEvent::ContextCompacted>());
    }
}

TEST_F(AgentRuntimeTest, SteeringIsRefusedWithoutASteeringAdapter)
{
    auto plain = std::make_unique<PlainAdapter>();
    auto *raw = plain.get();
    AgentRuntime::AgentRuntime cursor(RuntimeHarness::cursor, settings(false), std::move(plain));
    EXPECT_FALSE(cursor.canSteer());
    auto result = QCoro::waitFor(cursor.steer(QStringLiteral("more")));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), QStringLiteral("Cursor can't take a new message while it's working."));
    EXPECT_EQ(raw->calls, 0);

    auto scripted = std::make_unique<ScriptedAdapter>();
    auto *steering = scripted.get();
    AgentRuntime::AgentRuntime claude(RuntimeHarness::claudeCode, settings(false), std::move(scripted));
    EXPECT_TRUE(claude.canSteer());
    EXPECT_TRUE(QCoro::waitFor(claude.steer(QStringLiteral("more"))));
    EXPECT_EQ(steering->calls, QStringList{QStringLiteral("steer more")});
}

TEST_F(AgentRuntimeTest, PrepareFailurePassesUnchanged)
{
    auto adapter = std::make_unique<ScriptedAdapter>();
    adapter->prepareError = RuntimeFailure::needsSetup(RuntimeHarness::codex);
    AgentRuntime::AgentRuntime runtime(RuntimeHarness::codex, settings(false), std::move(adapter));
    auto result = QCoro::waitFor(runtime.prepare(RuntimeTurn{{}, QStringLiteral("gpt"), {}, false, {}}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), RuntimeError(RuntimeFailure::needsSetup(RuntimeHarness::codex)));
}

TEST(RuntimeEventStream, EventsFromAnotherThreadArriveInOrder)
{
    auto [stream, sink] = RuntimeEventStream::make();
    std::thread producer([sink = sink] {
        for (int i = 0; i < 500; ++i)
            sink.yield(RuntimeEvent::sessionStarted(QString::number(i)));
        sink.finish(RuntimeFailure::message(QStringLiteral("end")));
    });
    CollectedTurn turn = QCoro::waitFor(collectTurn(stream));
    producer.join();
    ASSERT_EQ(turn.events.size(), 500);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(turn.events[i].as<RuntimeEvent::SessionStarted>()->sessionId, QString::number(i));
    EXPECT_EQ(turn.error->description(), QStringLiteral("end"));
}

TEST(RuntimeEventStream, FinishedOnceAndDroppedConsumerIsSeen)
{
    auto [stream, sink] = RuntimeEventStream::make();
    bool terminated = false;
    sink.onTermination([&] { terminated = true; });
    sink.finish();
    sink.finish(RuntimeFailure::message(QStringLiteral("late")));
    sink.yield(RuntimeEvent::contextCompacted());
    CollectedTurn turn = QCoro::waitFor(collectTurn(stream));
    EXPECT_TRUE(turn.events.isEmpty());
    EXPECT_FALSE(turn.error);
    EXPECT_FALSE(terminated);
    { RuntimeEventStream dropped = std::move(stream); }
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(sink.isTerminated());
}

TEST(RuntimeEventStream, ADetachedConsumerStillGetsItsEvent)
{
    auto [stream, sink] = RuntimeEventStream::make();
    bool reached = false;
    {
        auto task = [](RuntimeEventStream &s, bool &flag) -> QCoro::Task<void> {
            co_await s.next();
            flag = true;
        }(stream, reached);
        // The task object goes away; the coroutine keeps waiting and resumes safely later.
    }
    sink.yield(RuntimeEvent::contextCompacted());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(reached);
}

} // namespace
