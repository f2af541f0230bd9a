#include "Vostrel/store/activesession.h"

#include "syncmanager_fixture.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

const QString ws = QStringLiteral("w1");

class ActiveSessionTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        dm.setUserManager(&users);
        dm.setFocusManager(&focus);
        focus.setDataManager(&dm);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.stopActiveSessionWatchers();
        focus.clearSession();
        SyncStoreFixture::TearDown();
    }

    void insertSession(const QString &id, const QString &user = QStringLiteral("u1"))
    {
        execute(QStringLiteral("INSERT INTO focus_sessions (id, workspace_id, user_id, started_at) VALUES (?, ?, ?, ?)"),
                {id, ws, user, QStringLiteral("2026-01-01T10:00:00.000Z")});
    }
    void insertSegment(const QString &id, const QString &session, const QString &start,
                       const QVariant &end = QVariant())
    {
        execute(QStringLiteral("INSERT INTO focus_segments (id, workspace_id, session_id, started_at, completed_at) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, ws, session, start, end});
    }
    QStringList segmentIds() const
    {
        QStringList ids;
        if (FocusSession *session = focus.currentSession()) {
            for (FocusSegment *segment : session->segments())
                ids << segment->id();
        }
        return ids;
    }

    UserManager users;
    FocusManager focus;
    DataManager dm;
    SyncManager sync;
};

} // namespace

TEST_F(ActiveSessionTest, SessionOfTheDatabaseBecomesCurrentWithItsSegmentsInStartOrder)
{
    insertSession(QStringLiteral("s1"));
    insertSession(QStringLiteral("other-user"), QStringLiteral("u2"));
    insertSegment(QStringLiteral("g2"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:30:00.000Z"));
    insertSegment(QStringLiteral("g1"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:00:00.000Z"),
                  QStringLiteral("2026-01-01T10:20:00.000Z"));

    sync.watchActiveFocusSession(ws);
    settle();

    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->id(), QStringLiteral("s1"));
    EXPECT_EQ(segmentIds(), (QStringList{QStringLiteral("g1"), QStringLiteral("g2")}));
    EXPECT_TRUE(sync.activeSessionSegmentsTask());
    EXPECT_TRUE(focus.isTimerRunning()) << "the last segment runs";
}

TEST_F(ActiveSessionTest, SameSessionAgainChangesNothing)
{
    insertSession(QStringLiteral("s1"));
    sync.watchActiveFocusSession(ws);
    settle();
    FocusSession *session = focus.currentSession();
    SyncManager::Watcher *segments = sync.activeSessionSegmentsTask();
    ASSERT_TRUE(session);

    completeSync(1);
    settle();
    EXPECT_EQ(focus.currentSession(), session);
    EXPECT_EQ(sync.activeSessionSegmentsTask(), segments);
}

TEST_F(ActiveSessionTest, AnotherSessionReplacesTheCurrentOneAndItsSegmentsAreReadAtOnce)
{
    insertSession(QStringLiteral("s1"));
    sync.watchActiveFocusSession(ws);
    settle();
    ASSERT_TRUE(focus.currentSession());

    execute(QStringLiteral("DELETE FROM focus_sessions"));
    insertSession(QStringLiteral("s2"));
    insertSegment(QStringLiteral("g9"), QStringLiteral("s2"), QStringLiteral("2026-01-01T11:00:00.000Z"));
    completeSync(1);
    settle();
    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->id(), QStringLiteral("s2"));
    EXPECT_EQ(segmentIds(), QStringList{QStringLiteral("g9")});
}

TEST_F(ActiveSessionTest, NoSessionRowsClearTheSessionAndStopTheSegmentsWatcher)
{
    insertSession(QStringLiteral("s1"));
    insertSegment(QStringLiteral("g1"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:00:00.000Z"));
    sync.watchActiveFocusSession(ws);
    settle();
    ASSERT_TRUE(focus.isTimerRunning());

    execute(QStringLiteral("DELETE FROM focus_sessions"));
    completeSync(1);
    settle();
    EXPECT_EQ(focus.currentSession(), nullptr);
    EXPECT_FALSE(focus.isTimerRunning());
    EXPECT_EQ(sync.activeSessionSegmentsTask(), nullptr);
}

TEST_F(ActiveSessionTest, WithoutASignedInUserTheSessionIsClearedAndNothingStarts)
{
    focus.setCurrentSession(std::make_unique<FocusSession>(QStringLiteral("local")));
    users.setAuthUser(std::nullopt);
    sync.watchActiveFocusSession(ws);
    EXPECT_EQ(focus.currentSession(), nullptr);
    EXPECT_EQ(sync.activeSessionTask(), nullptr);
}

TEST_F(ActiveSessionTest, LocallyStartedSessionWaitsForTheNextSyncToReadSegments)
{
    focus.setCurrentSession(std::make_unique<FocusSession>(QStringLiteral("s1")));
    insertSegment(QStringLiteral("g1"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:00:00.000Z"));
    sync.watchSessionSegments(QStringLiteral("s1"), false);
    settle();
    EXPECT_TRUE(segmentIds().isEmpty());

    completeSync(1);
    settle();
    EXPECT_EQ(segmentIds(), QStringList{QStringLiteral("g1")});
}

TEST_F(ActiveSessionTest, EqualSegmentsOrLocalUnsyncedSegmentsKeepTheSessionAsItIs)
{
    insertSession(QStringLiteral("s1"));
    insertSegment(QStringLiteral("g1"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:00:00.000Z"));
    sync.watchActiveFocusSession(ws);
    settle();
    FocusSession *session = focus.currentSession();
    ASSERT_TRUE(session);
    QSignalSpy segmentsChanged(session, &FocusSession::segmentsChanged);

    completeSync(1); // the same rows
    settle();
    EXPECT_EQ(segmentsChanged.count(), 0);

    insertSegment(QStringLiteral("g2"), QStringLiteral("s1"), QStringLiteral("2026-01-01T10:15:00.000Z"));
    completeSync(2); // the read of the new rows is under way ...
    // ... when the running segment is paused here: the rows read cannot show that yet.
    BatchSaveManager::shared().flush({RowWrite::update(QStringLiteral("focus_segments"), QStringLiteral("g1"),
                                                       {{QStringLiteral("completed_at"), QStringLiteral("2026-01-01T10:10:00.000Z")}})});
    settle();
    EXPECT_EQ(segmentsChanged.count(), 0) << "rows read before the local write do not replace the segments";
}

TEST(FocusSegmentRowTest, ReadsTheStoredFieldsAndRefusesRowsWithoutId)
{
    const QStringList columns{QStringLiteral("id"), QStringLiteral("created_at"), QStringLiteral("started_at"),
                              QStringLiteral("completed_at"), QStringLiteral("deleted_at"), QStringLiteral("focused_task_id"),
                              QStringLiteral("focused_list_id"), QStringLiteral("focused_title"), QStringLiteral("session_id"),
                              QStringLiteral("created_by"), QStringLiteral("user_id"), QStringLiteral("workspace_id")};
    const Platform::RowCursor row(columns, {QStringLiteral("g1"), QStringLiteral("2026-01-01T09:00:00.000Z"),
                                            QStringLiteral("2026-01-01T10:00:00.000Z"), QVariant(), QVariant(),
                                            QStringLiteral("t1"), QVariant(), QStringLiteral("Write"), QStringLiteral("s1"),
                                            QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("w1")});
    auto segment = focusSegmentFromRow(row);
    ASSERT_TRUE(segment.has_value());
    EXPECT_EQ((*segment)->id(), QStringLiteral("g1"));
    EXPECT_EQ((*segment)->createdAt(), *Platform::Date::parseISO8601(QStringLiteral("2026-01-01T10:00:00.000Z")));
    EXPECT_FALSE((*segment)->completedAt().has_value());
    EXPECT_EQ((*segment)->focusedItemId(), FocusItemId::task(QStringLiteral("t1")));
    EXPECT_EQ((*segment)->sessionId(), QStringLiteral("s1"));
    EXPECT_EQ((*segment)->createdBy(), QStringLiteral("u1"));
    EXPECT_EQ((*segment)->userId(), QStringLiteral("u2"));
    EXPECT_EQ((*segment)->workspaceId(), QStringLiteral("w1"));
    EXPECT_EQ((*segment)->focusedTitle(), QStringLiteral("Write"));

    const Platform::RowCursor noStart(columns, {QStringLiteral("g2"), QStringLiteral("2026-01-01T09:00:00.000Z"),
                                                QVariant(), QVariant(), QVariant(), QVariant(),
                                                QStringLiteral("l1"), QVariant(), QVariant(), QVariant(), QVariant(),
                                                QVariant()});
    auto fallback = focusSegmentFromRow(noStart);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ((*fallback)->createdAt(), *Platform::Date::parseISO8601(QStringLiteral("2026-01-01T09:00:00.000Z")));
    EXPECT_EQ((*fallback)->focusedItemId(), FocusItemId::list(QStringLiteral("l1")));
    EXPECT_FALSE((*fallback)->sessionId().has_value());

    const Platform::RowCursor noId(columns, {QVariant(), QStringLiteral("2026-01-01T09:00:00.000Z"), QVariant(),
                                             QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                             QVariant(), QVariant(), QVariant()});
    EXPECT_FALSE(focusSegmentFromRow(noId).has_value());
}

TEST(FocusSegmentRowTest, EqualityAndUpdateCoverTheStoredFields)
{
    const Platform::Date start = Platform::Date::fromMicrosecondsSinceEpoch(1'767'261'600'000'000);
    FocusSegment a(start, QStringLiteral("g1"));
    FocusSegment b(start, QStringLiteral("g1"));
    EXPECT_TRUE(segmentsEqual(a, b));
    b.setCompletedAt(start.addingMicroseconds(60'000'000));
    b.setFocusedItemId(FocusItemId::task(QStringLiteral("t1")));
    EXPECT_FALSE(segmentsEqual(a, b));

    QSignalSpy completed(&a, &FocusSegment::completedAtChanged);
    QSignalSpy created(&a, &FocusSegment::createdAtChanged);
    updateSegmentFrom(a, b);
    EXPECT_TRUE(segmentsEqual(a, b));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(created.count(), 0);
}

// Two devices each started a session before they synced: every device settles on the newest.
TEST_F(ActiveSessionTest, OfSeveralOpenSessionsTheNewestWins)
{
    execute(QStringLiteral("INSERT INTO focus_sessions (id, workspace_id, user_id, started_at) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("older"), ws, QStringLiteral("u1"), QStringLiteral("2026-01-01T09:00:00.000Z")});
    execute(QStringLiteral("INSERT INTO focus_sessions (id, workspace_id, user_id, started_at) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("newest"), ws, QStringLiteral("u1"), QStringLiteral("2026-01-01T11:00:00.000Z")});
    execute(QStringLiteral("INSERT INTO focus_sessions (id, workspace_id, user_id, started_at) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("middle"), ws, QStringLiteral("u1"), QStringLiteral("2026-01-01T10:00:00.000Z")});
    sync.watchActiveFocusSession(ws);
    settle();
    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->id(), QStringLiteral("newest"));

    // Ending it (its row leaves) hands over to the next newest.
    execute(QStringLiteral("DELETE FROM focus_sessions WHERE id = 'newest'"));
    completeSync(1);
    settle();
    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->id(), QStringLiteral("middle"));
}
