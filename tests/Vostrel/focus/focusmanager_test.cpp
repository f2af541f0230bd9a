#include "Vostrel/store/recordops_fixture.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/notificationmanager.h"
#include "platform/uuid.h"

#include <QtTest/QSignalSpy>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

// The focus manager over a real local store, a signed-in user and a manual clock: the tick,
// the writes and the sync manager's watches are all driven by the test.
class FocusManagerTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("focus-settings.json")));
        focus = std::make_unique<FocusManager>(*settings);
        connectFocus(*focus);
    }
    void TearDown() override
    {
        manager->syncManager()->stopActiveSessionWatchers();
        if (focus)
            focus->clearSession();
        flush();
        focus.reset();
        RecordOpsFixture::TearDown();
    }

    void connectFocus(FocusManager &f)
    {
        f.setDataManager(manager.get());
        f.setFeatureManager(&features);
        f.setSoundManager(&sounds);
        manager->setFocusManager(&f);
    }

    List *makeList(const QString &title)
    {
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = title;
        return manager->createList(values);
    }

    qsizetype storedSegments(const QString &sessionId, const QString &extra = QStringLiteral("1"))
    {
        return count(QStringLiteral("focus_segments"), QStringLiteral("session_id = ? AND ") + extra, {sessionId});
    }

    void setTimeTracking(bool on)
    {
        profile.updatePreferences([on](UserPreferences &p) {
            if (on)
                p.disabledFeatures.remove(Feature::timeTracking);
            else
                p.disabledFeatures.insert(Feature::timeTracking);
        });
    }

    std::unique_ptr<Platform::Settings> settings;
    std::unique_ptr<FocusManager> focus;
};

TEST_F(FocusManagerTest, SessionWalksRunningPausedRunningIdleAndKeepsAMinuteOfFocus)
{
    List *deepWork = makeList(QStringLiteral("Deep work"));
    ASSERT_TRUE(focus->startSession(std::nullopt, FocusItem::list(deepWork)));
    FocusSession *session = focus->currentSession();
    ASSERT_TRUE(session);
    const QString sessionId = session->id();
    EXPECT_TRUE(focus->isTimerRunning());
    EXPECT_EQ(focus->previousFocusedItemId(), FocusItemId::list(deepWork->id()));
    EXPECT_EQ(Platform::Analytics::shared().events().value(0).name, QStringLiteral("Focus Session Started"));
    EXPECT_EQ(Platform::Analytics::shared().events().value(0).properties,
              (QMap<QString, QString>{{QStringLiteral("mode"), QStringLiteral("stopwatch")},
                                      {QStringLiteral("has_focused_item"), QStringLiteral("true")}}));
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_sessions"), QStringLiteral("id = ?"), {sessionId}), 1);
    EXPECT_EQ(storedSegments(sessionId, QStringLiteral("completed_at IS NULL")), 1);

    clock->advance(40s);
    EXPECT_EQ(session->tick(), 40);
    ASSERT_TRUE(focus->pauseSession());
    EXPECT_FALSE(focus->isTimerRunning());
    EXPECT_TRUE(session->isPaused());
    const Platform::Date pausedAt = *session->segments().last()->completedAt();
    ASSERT_TRUE(focus->pauseSession()); // a second pause changes nothing
    clock->advance(30s);
    EXPECT_EQ(session->tick(), 40) << "no tick while paused";
    EXPECT_EQ(*session->segments().last()->completedAt(), pausedAt);

    ASSERT_TRUE(focus->resumeSession());
    ASSERT_TRUE(focus->resumeSession()); // resuming a running session changes nothing
    ASSERT_EQ(session->segments().size(), 2);
    EXPECT_EQ(session->segments().last()->focusedItemId(), FocusItemId::list(deepWork->id()));
    EXPECT_TRUE(focus->isTimerRunning());
    clock->advance(20s);
    EXPECT_EQ(session->focusedSeconds(clock->now()), 60);

    ASSERT_TRUE(focus->endSession());
    EXPECT_EQ(focus->currentSession(), nullptr);
    EXPECT_FALSE(focus->isTimerRunning());
    EXPECT_EQ(played, QStringList{QStringLiteral("focus_end_01.wav")});
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_sessions"), QStringLiteral("id = ?"), {sessionId}), 0);
    EXPECT_EQ(storedSegments(sessionId, QStringLiteral("completed_at IS NOT NULL")), 2);
}

// Each segment counts in whole seconds before the minute is judged, as analytics shows them:
// 59.5 s and 0.9 s show as 59 s, so the session leaves nothing behind.
TEST_F(FocusManagerTest, TheMinuteRuleSumsWholeSecondsOfEachSegment)
{
    const struct
    {
        std::chrono::milliseconds first, second;
        bool kept;
    } cases[] = {
        {59'500ms, 900ms, false},
        {59'000ms, 1'000ms, true},
        {30'600ms, 30'600ms, true},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(focus->startSession());
        const QString id = focus->currentSession()->id();
        clock->advance(c.first);
        ASSERT_TRUE(focus->pauseSession());
        ASSERT_TRUE(focus->resumeSession());
        clock->advance(c.second);
        ASSERT_TRUE(focus->endSession());
        flush();
        EXPECT_EQ(storedSegments(id) > 0, c.kept) << c.first.count() << " + " << c.second.count();
    }
}

class AskedNotifications : public NotificationManager
{
public:
    void authorizationStatus(QObject *, Answer answer) override
    {
        ++asked;
        answer(true);
    }
    int asked = 0;
};

TEST_F(FocusManagerTest, TimerEndsOnTheTickThatUsesUpItsTime)
{
    AskedNotifications notifications;
    NotificationManager::setShared(&notifications);
    ASSERT_TRUE(focus->startSession(1500.7));
    NotificationManager::setShared(nullptr);
    EXPECT_EQ(notifications.asked, 1) << "a timer asks for notification permission";
    FocusSession *session = focus->currentSession();
    ASSERT_EQ(session->timerSeconds(), 1500);
    EXPECT_EQ(focus->previousDurationInSeconds(), 1500);
    EXPECT_EQ(Platform::Analytics::shared().events().value(0).properties.value(QStringLiteral("mode")),
              QStringLiteral("timer"));
    FocusSegment *segment = session->segments().first();
    const Platform::Date start = segment->createdAt();
    QSignalSpy ended(focus.get(), &FocusManager::sessionEnded);
    clock->advance(1499s);
    EXPECT_EQ(ended.count(), 0);
    clock->advance(1s);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(focus->currentSession(), nullptr);
    EXPECT_EQ(*segment->completedAt(), start.addingSeconds(1500));
    EXPECT_EQ(played, QStringList{QStringLiteral("focus_end_01.wav")});
}

TEST_F(FocusManagerTest, ALateEndOfATimerIsRecordedAtTheTimerAndWithoutTheEndSound)
{
    ASSERT_TRUE(focus->startSession(600.0));
    FocusSegment *segment = focus->currentSession()->segments().first();
    const Platform::Date start = segment->createdAt();
    focus->stopTimer();     // the computer slept: no tick came
    clock->advance(900s);
    ASSERT_TRUE(focus->endSession());
    EXPECT_EQ(*segment->completedAt(), start.addingSeconds(600));
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(FocusManagerTest, StartingAgainEndsTheRunningSessionFirstAndHalfASecondIsAStopwatch)
{
    ASSERT_TRUE(focus->startSession());
    const QString first = focus->currentSession()->id();
    clock->advance(90s);
    AskedNotifications notifications;
    NotificationManager::setShared(&notifications);
    ASSERT_TRUE(focus->startSession(0.5));
    NotificationManager::setShared(nullptr);
    EXPECT_EQ(notifications.asked, 0) << "a stopwatch does not ask";
    ASSERT_TRUE(focus->currentSession());
    EXPECT_NE(focus->currentSession()->id(), first);
    EXPECT_FALSE(focus->currentSession()->timerSeconds());
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_sessions"), QStringLiteral("id = ?"), {first}), 0);
    EXPECT_EQ(storedSegments(first, QStringLiteral("completed_at IS NOT NULL")), 1);
}

TEST_F(FocusManagerTest, FocusAttachesToASessionWithoutItemAndStartsAnotherOtherwise)
{
    List *a = makeList(QStringLiteral("A"));
    List *b = makeList(QStringLiteral("B"));
    ASSERT_TRUE(focus->startSession(1500.0));
    const QString id = focus->currentSession()->id();
    ASSERT_TRUE(focus->focus(FocusItem::list(a), 60.0));
    EXPECT_EQ(focus->currentSession()->id(), id);
    EXPECT_EQ(focus->currentSession()->timerSeconds(), 1500) << "the session keeps its own length";
    EXPECT_EQ(focus->currentSession()->focusedItem(), FocusItem::list(a));
    ASSERT_TRUE(focus->focus(FocusItem::list(b)));
    EXPECT_NE(focus->currentSession()->id(), id);
    EXPECT_EQ(focus->currentSession()->focusedItem(), FocusItem::list(b));
}

// Nothing is dropped without a word: without a store, or with a write the database refuses,
// the operation says so and the time stays on the segments.
TEST_F(FocusManagerTest, FailuresOfPauseAndEndAreReportedAndKeepTheTime)
{
    ASSERT_TRUE(focus->startSession());
    FocusSession *session = focus->currentSession();
    FocusSegment *segment = session->segments().first();
    clock->advance(120s);
    focus->setDataManager(nullptr);

    const auto paused = focus->pauseSession();
    ASSERT_FALSE(paused);
    EXPECT_EQ(paused.error().code, FocusError::Code::noStore);
    EXPECT_EQ(*segment->completedAt(), segment->createdAt().addingSeconds(120));
    const auto resumed = focus->resumeSession();
    ASSERT_FALSE(resumed);
    EXPECT_EQ(resumed.error().code, FocusError::Code::noStore);
    const auto ended = focus->endSession();
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error().code, FocusError::Code::noStore);
    ASSERT_EQ(focus->currentSession(), session) << "the session and its two minutes stay";
    const auto started = focus->startSession();
    ASSERT_FALSE(started);
    EXPECT_EQ(focus->currentSession(), session);

    // With the store back the same session ends and keeps its time.
    focus->setDataManager(manager.get());
    ASSERT_TRUE(focus->endSession());
    flush();
    EXPECT_EQ(count(QStringLiteral("focus_segments"), QStringLiteral("id = ? AND completed_at IS NOT NULL"),
                    {segment->id()}), 1);

    users.setAuthUser(std::nullopt);
    const auto signedOut = focus->startSession();
    ASSERT_FALSE(signedOut);
    EXPECT_EQ(signedOut.error().code, FocusError::Code::notSignedIn);
}

// A pause whose write is held (the database refuses it and the batch save manager keeps it for
// a retry) while the segments watch delivers the rows from before the pause: the pause stands,
// the failure is reported, and the retry stores it.
TEST_F(FocusManagerTest, AWatchResultArrivingWhileThePauseIsHeldKeepsThePause)
{
    ASSERT_TRUE(focus->startSession());
    FocusSession *session = focus->currentSession();
    const QString sessionId = session->id();
    flush();
    clock->advance(90s);
    execute(QStringLiteral("CREATE TRIGGER hold_focus BEFORE UPDATE ON focus_segments "
                           "BEGIN SELECT RAISE(ABORT, 'held'); END"));
    QSignalSpy failed(focus.get(), &FocusManager::saveFailed);
    ASSERT_TRUE(focus->pauseSession());
    flush();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().value<FocusError>().code, FocusError::Code::writeFailed);
    EXPECT_EQ(storedSegments(sessionId, QStringLiteral("completed_at IS NULL")), 1) << "the row is still running";

    manager->syncManager()->watchSessionSegments(sessionId, true);
    settle();
    ASSERT_EQ(focus->currentSession(), session);
    EXPECT_TRUE(session->isPaused()) << "rows read before the held write do not undo the pause";
    EXPECT_FALSE(focus->isTimerRunning());

    execute(QStringLiteral("DROP TRIGGER hold_focus"));
    clock->advance(2s); // the batch save manager's first retry
    flush();
    EXPECT_EQ(storedSegments(sessionId, QStringLiteral("completed_at IS NOT NULL")), 1);
    manager->syncManager()->watchSessionSegments(sessionId, true);
    settle();
    ASSERT_TRUE(focus->currentSession());
    EXPECT_TRUE(focus->currentSession()->isPaused());
    EXPECT_FALSE(focus->isTimerRunning());
}

TEST_F(FocusManagerTest, ASessionSurvivesARestartThroughItsRow)
{
    List *list = makeList(QStringLiteral("Reading"));
    ASSERT_TRUE(focus->startSession(1500.0, FocusItem::list(list)));
    const QString id = focus->currentSession()->id();
    flush();
    manager->syncManager()->stopActiveSessionWatchers();
    focus.reset(); // the application quits with the session running

    focus = std::make_unique<FocusManager>(*settings);
    connectFocus(*focus);
    clock->advance(300s);
    manager->syncManager()->watchActiveFocusSession(workspace->id());
    settle();
    FocusSession *restored = focus->currentSession();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->id(), id);
    EXPECT_EQ(restored->timerSeconds(), 1500);
    ASSERT_EQ(restored->segments().size(), 1);
    EXPECT_FALSE(restored->isPaused());
    EXPECT_EQ(restored->focusedItem(), FocusItem::list(list));
    EXPECT_TRUE(focus->isTimerRunning());
    EXPECT_EQ(restored->focusedSeconds(clock->now()), 300);
    clock->advance(1200s); // the restored timer ends on its own tick
    EXPECT_EQ(focus->currentSession(), nullptr);
}

TEST_F(FocusManagerTest, TimeTrackingOffEndsTheSessionAndStartsNone)
{
    focus->observeTimeTracking();
    ASSERT_TRUE(focus->startSession());
    clock->advance(70s);
    setTimeTracking(false);
    EXPECT_EQ(focus->currentSession(), nullptr);
    ASSERT_TRUE(focus->startSession());
    EXPECT_EQ(focus->currentSession(), nullptr);
    EXPECT_TRUE(played.isEmpty() || played == QStringList{QStringLiteral("focus_end_01.wav")});
    setTimeTracking(true);
    ASSERT_TRUE(focus->startSession());
    EXPECT_NE(focus->currentSession(), nullptr);
}

TEST_F(FocusManagerTest, SettingsAreReadWrittenBackAndTheSelectionRestored)
{
    EXPECT_TRUE(focus->showsFocusIsland());
    EXPECT_EQ(settings->value(FocusManager::showsFocusIslandKey), QJsonValue(true));
    focus->toggleFocusIsland();
    EXPECT_EQ(settings->value(FocusManager::showsFocusIslandKey), QJsonValue(false));

    NewTask values;
    values.title = QStringLiteral("Write");
    auto created = manager->createTask(values);
    ASSERT_TRUE(created.has_value());
    Task *task = *created;
    focus->setSelectedDuration(25 * 60.0);
    focus->setSelectedFocusItem(FocusItem::task(task));
    EXPECT_EQ(settings->value(FocusManager::previousDurationKey).toInt(), 1500);
    EXPECT_EQ(settings->value(FocusManager::previousFocusedItemIdKey).toString(),
              QStringLiteral("{\"type\":\"task\",\"id\":\"%1\"}").arg(task->id()));

    FocusManager again(*settings);
    again.setDataManager(manager.get());
    EXPECT_FALSE(again.showsFocusIsland());
    again.restoreSelection();
    EXPECT_EQ(again.selectedDuration(), 1500.0);
    EXPECT_EQ(again.selectedFocusItem(), FocusItem::task(task));
    EXPECT_EQ(settings->value(FocusManager::previousDurationKey).toInt(), 1500) << "restoring remembers nothing new";

    again.setSelectedDuration(std::nullopt);
    EXPECT_FALSE(settings->contains(FocusManager::previousDurationKey));

    settings->setValue(FocusManager::previousFocusedItemIdKey, QStringLiteral("{\"type\":\"note\",\"id\":\"x\"}"));
    FocusManager unreadable(*settings);
    EXPECT_FALSE(unreadable.previousFocusedItemId());
    EXPECT_FALSE(settings->contains(FocusManager::previousFocusedItemIdKey));
}

} // namespace
