#include "localruntime/turnchannel.h"

#include "waiting.h"

#include <gtest/gtest.h>

using LocalRuntime::Failure;
using LocalRuntime::TurnChannel;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

namespace {

// Takes what a turn's stream holds until it ends; the end's error, if any.
template<typename T>
std::pair<std::vector<T>, std::optional<Failure>> collect(LocalRuntime::AsyncQueue<T> stream)
{
    std::vector<T> values;
    while (true) {
        auto next = stream.next();
        EXPECT_TRUE(finishes(next, 5s));
        auto value = resultOf(next);
        if (!value)
            break;
        values.push_back(*value);
    }
    return {values, stream.error()};
}

} // namespace

TEST(TurnChannel, ANewTurnCancelsTheOpenOneAndEventsReachOnlyTheNewStream)
{
    TurnChannel<int> channel;
    channel.deliver(0); // no turn yet: dropped
    auto first = channel.begin();
    channel.deliver(1);
    auto second = channel.begin();
    channel.deliver(2);
    channel.finish();
    const auto [firstValues, firstError] = collect(first);
    EXPECT_EQ(firstValues, std::vector<int>{1});
    ASSERT_TRUE(firstError.has_value());
    EXPECT_EQ(firstError->kind, Failure::Kind::cancelled);
    const auto [secondValues, secondError] = collect(second);
    EXPECT_EQ(secondValues, std::vector<int>{2});
    EXPECT_FALSE(secondError.has_value());
}

TEST(TurnChannel, FinishingTwiceOrWithoutATurnChangesNothing)
{
    TurnChannel<int> channel;
    channel.finish(Failure::message(QStringLiteral("Nothing open.")));
    auto stream = channel.begin();
    channel.finish(Failure::message(QStringLiteral("First.")));
    channel.finish(Failure::message(QStringLiteral("Second.")));
    EXPECT_FALSE(channel.isOpen());
    const auto [values, error] = collect(stream);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(error, Failure::message(QStringLiteral("First.")));
}

TEST(TurnChannel, WaitingChecksEveryFiftyMillisecondsUntilTheTimeOut)
{
    Platform::ScopedManualClock clock;
    TurnChannel<int> channel;

    auto idle = channel.waitUntilFinished(5s);
    ASSERT_TRUE(idle.isReady());
    EXPECT_TRUE(resultOf(idle));

    channel.begin();
    auto wait = channel.waitUntilFinished(5s);
    clock->advance(120ms);
    channel.finish();
    EXPECT_FALSE(wait.isReady());
    clock->advance(30ms); // the check at 150 ms
    QCoreApplication::processEvents();
    ASSERT_TRUE(wait.isReady());
    EXPECT_TRUE(resultOf(wait));

    channel.begin();
    auto never = channel.waitUntilFinished(1s);
    ASSERT_TRUE(advanceUntil(clock.clock(), [&]() { return never.isReady(); }));
    EXPECT_FALSE(resultOf(never));
    EXPECT_GE(clock->monotonic(), 1150ms);
}

TEST(TurnChannel, ACancelledWaitAnswersAtItsNextCheck)
{
    Platform::ScopedManualClock clock;
    TurnChannel<int> channel;
    channel.begin();
    LocalRuntime::CancellationSource cancel;
    auto wait = channel.waitUntilFinished(10s, cancel.token());
    clock->advance(50ms);
    cancel.cancel();
    clock->advance(50ms);
    ASSERT_TRUE(wait.isReady());
    EXPECT_FALSE(resultOf(wait));
}

TEST(TurnChannel, AFloodOfEventsFailsTheTurnInsteadOfGrowingWithoutEnd)
{
    TurnChannel<int> channel;
    auto stream = channel.begin();
    for (std::size_t i = 0; i <= TurnChannel<int>::maxQueuedEvents; ++i)
        channel.deliver(int(i));
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(stream.pending(), TurnChannel<int>::maxQueuedEvents);
    EXPECT_TRUE(stream.isFinished());
    ASSERT_TRUE(stream.error().has_value());
    EXPECT_EQ(stream.error()->text, QStringLiteral("The agent sent more events than Vostrel could take in."));
}
