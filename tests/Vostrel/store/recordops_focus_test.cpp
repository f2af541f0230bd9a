#include "recordops_fixture.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "platform/notificationcenter.h"
#include "platform/sharedcalendar.h"
#include "platform/uuid.h"

using namespace Vostrel;

namespace {

class FocusOpsTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        focus.setDataManager(manager.get());
        manager->setFocusManager(&focus);
    }
    void TearDown() override
    {
        focus.clearSession();
        RecordOpsFixture::TearDown();
    }

    FocusSegment *segment(const Platform::Date &start, double seconds, std::optional<FocusItemId> item = {})
    {
        auto made = manager->makeFocusSegment(Platform::newUuidString(), start, start.addingSeconds(seconds));
        made->setFocusedItemId(item);
        return manager->createFocusSegment(std::move(made), false);
    }

    List *list(const QString &title)
    {
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = title;
        return manager->createList(values);
    }

    FocusManager focus;
};

TEST_F(FocusOpsTest, PeriodsAreHalfOpenSoEveryStartBelongsToExactlyOnePeriod)
{
    const PeriodBounds today = periodBounds(Frequency::daily, clock->now());
    const Platform::Date tomorrow = today.end.addingSeconds(1);
    FocusSegment *atStart = segment(today.start, 60);
    FocusSegment *atEndBound = segment(today.end, 60);
    FocusSegment *inLastSecond = segment(today.end.addingSeconds(0.5), 60);
    FocusSegment *before = segment(today.start.addingSeconds(-1), 120);
    FocusSegment *next = segment(tomorrow, 60);

    const QList<FocusSegment *> inToday = manager->focusSegmentsInPeriod(Frequency::daily, clock->now(), nullptr);
    EXPECT_EQ(inToday, (QList<FocusSegment *>{inLastSecond, atEndBound, atStart}));
    const QList<FocusSegment *> inTomorrow = manager->focusSegmentsInPeriod(Frequency::daily, tomorrow, nullptr);
    EXPECT_EQ(inTomorrow, (QList<FocusSegment *>{next}));
    EXPECT_FALSE(inToday.contains(before));
}

TEST_F(FocusOpsTest, ListRuleAndRunningSegment)
{
    List *counted = list(QStringLiteral("Counted"));
    List *hidden = list(QStringLiteral("Hidden"));
    hidden->setShowInAnalytics(false);
    DataManager::NewList childValues;
    childValues.id = Platform::newUuidString();
    childValues.title = QStringLiteral("Child");
    childValues.parent = counted;
    List *child = manager->createList(childValues);
    auto task = std::make_unique<Task>();
    task->setListId(hidden->id());
    Task *hiddenTask = manager->addTask(std::move(task));

    const Platform::Date start = clock->now().addingSeconds(-600);
    FocusSegment *onCounted = segment(start, 60, FocusItemId::list(counted->id()));
    FocusSegment *onChild = segment(start.addingSeconds(1), 60, FocusItemId::list(child->id()));
    FocusSegment *onHiddenTask = segment(start.addingSeconds(2), 60, FocusItemId::task(hiddenTask->id()));
    FocusSegment *onNothing = segment(start.addingSeconds(3), 60);
    auto open = manager->makeFocusSegment(Platform::newUuidString(), start.addingSeconds(4), std::nullopt);
    FocusSegment *unended = manager->createFocusSegment(std::move(open), false);

    EXPECT_EQ(manager->focusSegmentsInPeriod(Frequency::daily, clock->now(), counted), (QList<FocusSegment *>{onCounted}));
    EXPECT_EQ(manager->focusSegmentsInPeriod(Frequency::daily, clock->now(), nullptr),
              (QList<FocusSegment *>{onNothing, onChild, onCounted}));
    EXPECT_FALSE(manager->calendarFocusSegments(std::nullopt).contains(onHiddenTask));
    EXPECT_FALSE(manager->calendarFocusSegments(std::nullopt).contains(unended));
    EXPECT_EQ(manager->calendarFocusSegments(unended->id()).last(), unended);

    // The running segment of the focus session counts.
    auto session = std::make_unique<FocusSession>();
    session->setSegments({unended});
    focus.setCurrentSession(std::move(session));
    EXPECT_EQ(manager->focusSegmentsInPeriod(Frequency::daily, clock->now(), nullptr).first(), unended);
}

TEST_F(FocusOpsTest, StoredSegmentIsWrittenPostedAndUndoneAsOneChain)
{
    int posted = 0;
    QObject context;
    QObject::connect(&Platform::NotificationCenter::defaultCenter(), &Platform::NotificationCenter::posted, &context,
                     [&](const Platform::Notification &n) { posted += n.name == QStringLiteral("focusSegmentsDidChange"); });
    auto made = manager->makeFocusSegment(Platform::newUuidString(), clock->now(), clock->now().addingSeconds(300));
    made->setUserId(QStringLiteral("another-member"));
    FocusSegment *stored = manager->createFocusSegment(std::move(made), true);
    endTurn();
    EXPECT_EQ(stored->userId(), QStringLiteral("another-member"));
    EXPECT_EQ(stored->workspaceId(), workspace->id());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Create Focus Segment"));
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ? AND deleted_at IS NULL"), {stored->id()}), 1);

    undo.undo();
    EXPECT_FALSE(manager->allSegments().contains(stored->id()));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Delete Focus Segment"));
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ? AND deleted_at IS NOT NULL"), {stored->id()}), 1);
    undo.redo();
    EXPECT_TRUE(manager->allSegments().contains(stored->id()));
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ? AND deleted_at IS NULL"), {stored->id()}), 1);

    workspaces.setActiveWorkspace(nullptr);
    const qsizetype cached = manager->allSegments().size();
    const int postedBefore = posted;
    FocusSegment *nowhere = manager->createFocusSegment(
        manager->makeFocusSegment(Platform::newUuidString(), clock->now(), clock->now().addingSeconds(60)), false);
    EXPECT_EQ(manager->allSegments().size(), cached);
    EXPECT_EQ(posted, postedBefore);
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ?"), {nowhere->id()}), 0);
}

TEST_F(FocusOpsTest, SessionsUnderAMinuteLeaveNoRows)
{
    for (const auto &[seconds, kept] : {std::pair{59, false}, std::pair{60, true}}) {
        auto session = manager->makeFocusSession(std::nullopt, std::nullopt);
        FocusSession *running = session.get();
        manager->saveFocusSession(*running);
        manager->storeFocusSegment(*running->segments().first(), false);
        flush();
        EXPECT_EQ(count(QStringLiteral("focus_sessions"), QStringLiteral("id = ? AND session_id = id AND user_id = ?"),
                        {running->id(), kUser}), 1);
        const QString segmentId = running->segments().first()->id();
        clock->advance(std::chrono::seconds(seconds));
        manager->saveEndedFocusSession(*running);
        flush();
        EXPECT_EQ(count(QStringLiteral("focus_sessions"), QStringLiteral("id = ?"), {running->id()}), 0) << seconds;
        EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ? AND completed_at IS NOT NULL"), {segmentId}),
                  kept ? 1 : 0) << seconds;
        EXPECT_EQ(manager->allSegments().contains(segmentId), kept) << seconds;
    }
}

TEST_F(FocusOpsTest, TimerSessionEndsWhenItsTimeWasReachedAndResumeKeepsTheFocus)
{
    auto session = manager->makeFocusSession(25 * 60.0, FocusItem::list(list(QStringLiteral("Deep work"))));
    EXPECT_EQ(session->timerSeconds(), 25 * 60);
    auto stopwatch = manager->makeFocusSession(0.5, std::nullopt);
    EXPECT_FALSE(stopwatch->timerSeconds());
    EXPECT_FALSE(DataManager::focusSessionRowWrite(*stopwatch)->row.value(QStringLiteral("timer_seconds")).isValid());

    FocusSegment *first = session->segments().first();
    const Platform::Date started = first->createdAt();
    clock->advance(std::chrono::seconds(10 * 60));
    first->setCompletedAt(clock->now());
    auto next = DataManager::makeNextSegment(*session);
    // The item itself may not be loaded: its id and title carry the focus on.
    first->setFocusedItem(std::nullopt);
    first->setFocusedItemId(FocusItemId::task(QStringLiteral("unloaded-task")));
    first->setFocusedTitle(QStringLiteral("Write"));
    auto resumed = DataManager::makeNextSegment(*session);
    EXPECT_EQ(resumed->focusedItemId(), FocusItemId::task(QStringLiteral("unloaded-task")));
    EXPECT_EQ(resumed->focusedTitle(), QStringLiteral("Write"));
    EXPECT_EQ(resumed->sessionId(), session->id());
    FocusSegment *second = manager->createFocusSegment(std::move(next), false);
    session->setSegments({first, second});
    clock->advance(std::chrono::seconds(20 * 60)); // handled five minutes late
    manager->saveEndedFocusSession(*session);
    EXPECT_EQ(*second->completedAt(), started.addingSeconds(25 * 60));
}

TEST_F(FocusOpsTest, ArchivingOrDeletingAListEndsOnlyItsOwnSession)
{
    List *parent = list(QStringLiteral("Parent"));
    DataManager::NewList childValues;
    childValues.id = Platform::newUuidString();
    childValues.title = QStringLiteral("Child");
    childValues.parent = parent;
    List *child = manager->createList(childValues);

    focus.setCurrentSession(manager->makeFocusSession(std::nullopt, FocusItem::list(child)));
    manager->archiveList(*parent);
    EXPECT_NE(focus.currentSession(), nullptr);
    EXPECT_TRUE(parent->archivedAt());
    const Platform::Date first = *parent->archivedAt();
    clock->advance(std::chrono::seconds(5));
    manager->archiveList(*parent);
    EXPECT_GT(*parent->archivedAt(), first);

    manager->archiveList(*child);
    EXPECT_EQ(focus.currentSession(), nullptr);
}

} // namespace
