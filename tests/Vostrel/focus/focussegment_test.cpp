#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "platform/clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using Platform::Date;

namespace {

const Date kStart = Date::fromMicrosecondsSinceEpoch(1'767'225'600'000'000);

Date after(double seconds)
{
    return kStart.addingSeconds(seconds);
}

class FocusTest : public ::testing::Test
{
protected:
    FocusTest()
    {
        task.setAutoSaveEnabled(false);
        list.setAutoSaveEnabled(false);
    }

    Platform::ScopedManualClock clock{kStart};
    Task task;
    List list;
};

} // namespace

TEST(FocusSegmentDuration, WholeSecondsToTheEndOrToNow)
{
    const struct
    {
        std::optional<double> end; // seconds after the start; none while running
        double now;
        qint64 seconds;
    } cases[] = {
        {59.0, 500.0, 59},
        {119.0, 0.0, 119},
        {119.999, 0.0, 119},
        {0.999, 0.0, 0},
        {1.0, 0.0, 1},
        {-30.0, 0.0, 0},
        {std::nullopt, 61.5, 61},
        {std::nullopt, 0.5, 0},
        {std::nullopt, -10.0, 0},
        {3600.0 * 26, 0.0, 93'600},
    };
    for (const auto &c : cases) {
        FocusSegment segment(kStart);
        if (c.end)
            segment.setCompletedAt(after(*c.end));
        EXPECT_EQ(segment.durationInSeconds(after(c.now)), c.seconds)
            << (c.end ? *c.end : -1) << " now " << c.now;
    }
}

TEST_F(FocusTest, SettersNotifyOnlyRealChanges)
{
    FocusSegment segment(kStart, u"seg-1"_qs);
    EXPECT_EQ(segment.id(), u"seg-1"_qs);
    QSignalSpy completed(&segment, &FocusSegment::completedAtChanged);
    QSignalSpy deleted(&segment, &FocusSegment::deletedAtChanged);
    QSignalSpy item(&segment, &FocusSegment::focusedItemChanged);
    QSignalSpy title(&segment, &FocusSegment::focusedTitleChanged);
    QSignalSpy created(&segment, &FocusSegment::createdAtChanged);

    segment.setCreatedAt(kStart);
    segment.setCompletedAt(after(60));
    segment.setCompletedAt(after(60));
    segment.setCompletedAt(std::nullopt);
    segment.setDeletedAt(std::nullopt);
    segment.setFocusedTitle(u"Essay"_qs);
    segment.setFocusedTitle(u"Essay"_qs);
    segment.setFocusedItem(FocusItem::task(&task));

    // Another object of the same task is the same item: stored, not announced.
    Task copy;
    copy.setAutoSaveEnabled(false);
    copy.setId(task.id());
    segment.setFocusedItem(FocusItem::task(&copy));
    EXPECT_EQ(segment.focusedItem()->taskPayload(), &copy);

    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(completed.count(), 2);
    EXPECT_EQ(deleted.count(), 0);
    // The item brings its own title ("New Task" for an untitled task) and id along.
    EXPECT_EQ(title.count(), 2);
    EXPECT_EQ(segment.focusedTitle(), u"New Task"_qs);
    EXPECT_EQ(segment.focusedItemId(), FocusItemId::task(task.id()));
    EXPECT_EQ(item.count(), 1);
    EXPECT_FALSE(segment.completedAt().has_value());
}

TEST_F(FocusTest, NewSegmentsGetDistinctLowerCaseIds)
{
    FocusSegment a(kStart);
    FocusSegment b(kStart);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.id(), a.id().toLower());
    EXPECT_EQ(a.id().size(), 36);
}

TEST_F(FocusTest, FocusItemTitlesAreLiveAndKindsNeverMix)
{
    const FocusItem onTask = FocusItem::task(&task);
    const FocusItem onList = FocusItem::list(&list);
    EXPECT_EQ(onTask.title(), u"New Task"_qs);
    EXPECT_EQ(onList.title(), u"New List"_qs);
    task.setTitle(u"  "_qs);
    list.setTitle(u"Reading"_qs);
    EXPECT_EQ(onTask.title(), u"  "_qs);
    EXPECT_EQ(onList.title(), u"Reading"_qs);

    List sameId(List::Init{.id = task.id()});
    sameId.setAutoSaveEnabled(false);
    EXPECT_FALSE(FocusItem::task(&task) == FocusItem::list(&sameId));
    EXPECT_NE(qHash(FocusItem::task(&task)), qHash(FocusItem::list(&sameId)));
    EXPECT_TRUE(onList == FocusItem::list(&list));
    EXPECT_EQ(onTask.listPayload(), nullptr);
    EXPECT_EQ(onList.listPayload(), &list);
}
