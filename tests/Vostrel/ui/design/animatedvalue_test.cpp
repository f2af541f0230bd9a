#include "Vostrel/ui/design/animatedvalue.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Vostrel;
using namespace std::chrono_literals;

TEST(AnimatedValue, CurveFollowsTheClock)
{
    Platform::ScopedManualClock clock;
    AnimatedValue value(0);
    QSignalSpy finished(&value, &AnimatedValue::finished);
    value.animateTo(1, Animation::linear(0.16));
    EXPECT_EQ(value.value(), 0);
    clock->advance(80ms);
    EXPECT_NEAR(value.value(), 0.5, 0.07);
    clock->advance(100ms);
    EXPECT_EQ(value.value(), 1);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(AnimatedValue, HoverFadeIsEaseInOutOverFifteenHundredths)
{
    Platform::ScopedManualClock clock;
    AnimatedValue value(0);
    value.animateTo(1, Animation::hover());
    clock->advance(32ms);
    EXPECT_LT(value.value(), 0.2); // slow start
    clock->advance(48ms);
    EXPECT_NEAR(value.value(), 0.5, 0.12);
    clock->advance(80ms);
    EXPECT_EQ(value.value(), 1);
}

TEST(AnimatedValue, DelayHoldsTheStart)
{
    Platform::ScopedManualClock clock;
    AnimatedValue value(0);
    value.animateTo(1, Animation::linear(0.1).delayed(0.05));
    clock->advance(48ms);
    EXPECT_EQ(value.value(), 0);
    clock->advance(200ms);
    EXPECT_EQ(value.value(), 1);
}

// An under-damped spring overshoots; a critically damped one never does; both settle.
TEST(AnimatedValue, SpringsFollowResponseAndDamping)
{
    struct Case
    {
        qreal response, damping;
        bool overshoots;
    };
    for (const Case c : {Case{0.45, 0.7, true}, Case{0.3, 1.0, false}, Case{0.22, 0.85, true}}) {
        Platform::ScopedManualClock clock;
        AnimatedValue value(0);
        qreal peak = 0;
        QObject::connect(&value, &AnimatedValue::valueChanged, &value, [&](qreal v) { peak = std::max(peak, v); });
        value.animateTo(1, Animation::spring(c.response, c.damping));
        for (int i = 0; i < 300 && value.isRunning(); ++i)
            clock->advance(16ms);
        EXPECT_FALSE(value.isRunning()) << c.response;
        EXPECT_EQ(value.value(), 1);
        EXPECT_EQ(peak > 1.0005, c.overshoots) << c.response << " peak " << peak;
    }
    // The response is the period of the undamped spring: with damping 1 the value is ~90% of the
    // way after one response.
    Platform::ScopedManualClock clock;
    const auto state = Animation::spring(0.3, 1.0).springState(-1, 0, 0.3);
    EXPECT_NEAR(1 + state.displacement, 1 - std::exp(-2 * M_PI) * (1 + 2 * M_PI), 1e-9);
}

TEST(AnimatedValue, RetargetStartsFromCurrentValue)
{
    Platform::ScopedManualClock clock;
    AnimatedValue value(0);
    value.animateTo(1, Animation::linear(0.2));
    clock->advance(96ms);
    const qreal mid = value.value();
    value.animateTo(0, Animation::linear(0.2));
    EXPECT_EQ(value.value(), mid);
    clock->advance(16ms);
    EXPECT_LT(value.value(), mid);
    value.setValue(5);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(value.value(), 5);
}
