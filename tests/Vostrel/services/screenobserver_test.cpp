#include "Vostrel/services/screenobserver.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(ScreenObserverTest, AFrameThatArrivesLateIsStillSeenWithinSixChecks)
{
    Platform::ScopedManualClock clock;
    QRectF frame(0, 0, 1440, 900);
    int reads = 0;
    ScreenObserver observer([&] {
        ++reads;
        return frame;
    });
    EXPECT_EQ(observer.screenWidth(), 1440);
    QSignalSpy widths(&observer, &ScreenObserver::screenWidthChanged);

    reads = 0;
    observer.refresh();
    clock->advance(std::chrono::milliseconds(250)); // two more checks, nothing new yet
    frame = QRectF(0, 0, 2560, 1440);
    clock->advance(std::chrono::milliseconds(100));
    EXPECT_EQ(observer.screenWidth(), 2560);
    EXPECT_EQ(observer.screenChangeCount(), 1);
    EXPECT_EQ(widths.count(), 1);
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(clock->pendingTimers(), 0) << "a change ends the checks";

    // A move to a screen of the same width counts as a change of frame, not of width.
    frame = QRectF(2560, 0, 2560, 1440);
    observer.refresh();
    EXPECT_EQ(observer.screenChangeCount(), 2);
    EXPECT_EQ(widths.count(), 1);

    // Nothing new: six checks in all, then it stops.
    reads = 0;
    observer.refresh();
    clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(reads, ScreenObserver::lastAttempt + 1);
    EXPECT_EQ(observer.screenChangeCount(), 2);
}

TEST(ScreenObserverTest, TheCurrentFrameComesFromAScreen)
{
    const QRectF frame = ScreenObserver::currentScreenFrame();
    EXPECT_GT(frame.width(), 0);
    EXPECT_GT(frame.height(), 0);
}
