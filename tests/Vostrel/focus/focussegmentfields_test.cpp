#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

using namespace Vostrel;
using Platform::Date;

namespace focussegmentfields_test {

const Date kStart = Date::fromMicrosecondsSinceEpoch(1'767'261'600'000'000);

TEST(FocusSegmentFieldsTest, RowCarriesTheStoredFieldsAndOneFocusedItemColumn)
{
    const struct
    {
        const char *what;
        std::optional<FocusItemId> item;
        QVariant taskColumn, listColumn;
    } cases[] = {
        {"on a task", FocusItemId::task(QStringLiteral("t1")), QStringLiteral("t1"), QVariant()},
        {"on a list", FocusItemId::list(QStringLiteral("l1")), QVariant(), QStringLiteral("l1")},
        {"on nothing", std::nullopt, QVariant(), QVariant()},
    };
    for (const auto &c : cases) {
        FocusSegment segment(kStart, QStringLiteral("g1"));
        segment.setCompletedAt(kStart.addingSeconds(90));
        segment.setSessionId(QStringLiteral("s1"));
        segment.setWorkspaceId(QStringLiteral("w1"));
        segment.setUserId(QStringLiteral("u1"));
        segment.setCreatedBy(QStringLiteral("u1"));
        segment.setFocusedTitle(QStringLiteral("Write"));
        segment.setFocusedItemId(c.item);
        const RowWrite write = segment.rowValues();
        EXPECT_EQ(write.kind, RowWrite::Kind::Upsert) << c.what;
        EXPECT_EQ(write.table, QStringLiteral("focus_segments")) << c.what;
        EXPECT_EQ(write.id, QStringLiteral("g1")) << c.what;
        EXPECT_EQ(write.row.value(QStringLiteral("id")), QStringLiteral("g1")) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("focused_task_id")), c.taskColumn) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("focused_list_id")), c.listColumn) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("session_id")), QStringLiteral("s1")) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("workspace_id")), QStringLiteral("w1")) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("started_at")), kStart.iso8601String()) << c.what;
        EXPECT_EQ(write.changes.value(QStringLiteral("completed_at")), kStart.addingSeconds(90).iso8601String())
            << c.what;
        EXPECT_TRUE(write.changes.contains(QStringLiteral("deleted_at")) && write.changes.value(QStringLiteral("deleted_at")).isNull())
            << c.what;
    }
}

TEST(FocusSegmentFieldsTest, UpdateFromCopiesStoredFieldsAndNotifiesOnlyChanges)
{
    FocusSegment cached(kStart, QStringLiteral("g1"));
    cached.setSessionId(QStringLiteral("s1"));
    FocusSegment fresh(kStart, QStringLiteral("g1"));
    fresh.setSessionId(QStringLiteral("s1"));
    fresh.setFocusedItemId(FocusItemId::list(QStringLiteral("l1")));
    fresh.setWorkspaceId(QStringLiteral("w1"));
    fresh.setUserId(QStringLiteral("u1"));
    fresh.setCreatedBy(QStringLiteral("u2"));
    EXPECT_FALSE(cached.isEqual(fresh));

    QSignalSpy session(&cached, &FocusSegment::sessionIdChanged);
    QSignalSpy item(&cached, &FocusSegment::focusedItemIdChanged);
    QSignalSpy workspace(&cached, &FocusSegment::workspaceIdChanged);
    cached.updateFrom(fresh);
    EXPECT_TRUE(cached.isEqual(fresh));
    EXPECT_EQ(session.count(), 0);
    EXPECT_EQ(item.count(), 1);
    EXPECT_EQ(workspace.count(), 1);
    EXPECT_EQ(cached.userId(), QStringLiteral("u1"));
    EXPECT_EQ(cached.createdBy(), QStringLiteral("u2"));
    EXPECT_EQ(cached.id(), QStringLiteral("g1"));

    // Equality looks at the id, times, item and deletion only.
    fresh.setSessionId(QStringLiteral("other"));
    EXPECT_TRUE(cached.isEqual(fresh));
    fresh.setDeletedAt(kStart);
    EXPECT_FALSE(cached.isEqual(fresh));
}

TEST(FocusManagerTimerTest, StopTimerEndsTheTickButKeepsTheSession)
{
    Platform::ScopedManualClock clock;
    FocusManager manager;
    manager.setCurrentSession(std::make_unique<FocusSession>());
    QSignalSpy ticks(&manager, &FocusManager::tick);
    QSignalSpy timer(&manager, &FocusManager::timerChanged);

    manager.startTimer();
    clock->advance(std::chrono::seconds(3));
    EXPECT_EQ(ticks.count(), 3);
    EXPECT_EQ(timer.count(), 1) << "the running tick is one observed change, not one per second";

    manager.stopTimer();
    EXPECT_FALSE(manager.isTimerRunning());
    EXPECT_NE(manager.currentSession(), nullptr);
    EXPECT_EQ(timer.count(), 2);
    clock->advance(std::chrono::seconds(3));
    EXPECT_EQ(ticks.count(), 3);

    manager.stopTimer();
    EXPECT_EQ(timer.count(), 2) << "stopping a stopped tick changes nothing";
    manager.startTimer();
    manager.clearSession();
    EXPECT_EQ(manager.currentSession(), nullptr);
    EXPECT_FALSE(manager.isTimerRunning());
}

} // namespace focussegmentfields_test
