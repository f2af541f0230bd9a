#include "Vostrel/store/recordops_fixture.h"

#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/analyticsstatistics.h"
#include "Vostrel/focus/focusitemid.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussegmentmodalproperties.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "platform/uuid.h"

#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>

#include <cmath>

using namespace Vostrel;
using Platform::Date;

namespace {

const Date kStart = Date::fromMicrosecondsSinceEpoch(1'767'225'600'000'000);

TEST(FocusItemIdJson, WritesTypeFirstAndRefusesWhatIsNotATaskOrList)
{
    EXPECT_EQ(FocusItemId::list(QStringLiteral("abc")).toJson(), QByteArray(R"({"type":"list","id":"abc"})"));
    for (const FocusItemId &id : {FocusItemId::task(QStringLiteral("a\"b")), FocusItemId::list(QStringLiteral("x"))})
        EXPECT_EQ(FocusItemId::fromJson(id.toJson()), id);
    for (const char *bad : {R"({"type":"note","id":"x"})", R"({"type":"task"})", R"({"id":"x"})", R"({"type":"task","id":3})",
                            "[]", "not json"})
        EXPECT_FALSE(FocusItemId::fromJson(bad)) << bad;
    EXPECT_NE(FocusItemId::task(QStringLiteral("same")), FocusItemId::list(QStringLiteral("same")));
    EXPECT_NE(qHash(FocusItemId::task(QStringLiteral("same"))), qHash(FocusItemId::list(QStringLiteral("same"))));
}

TEST(FocusSessionTimer, EndDateStopsAtTheTimerAndStopwatchesEndNow)
{
    const struct
    {
        std::optional<qint64> timer;
        qint64 earlier;   // seconds of an earlier completed segment
        double nowAfter;  // seconds after the current segment's start
        double expected;  // seconds after the current segment's start
    } cases[] = {
        {1500, 600, 1000, 900},
        {1500, 600, 300, 300},
        {1500, 1500, 100, 0},
        {1500, 2000, 100, 0},
        {std::nullopt, 600, 5000, 5000},
    };
    for (const auto &c : cases) {
        FocusSession session;
        session.setTimerSeconds(c.timer);
        FocusSegment earlier(kStart.addingSeconds(-10'000));
        earlier.setCompletedAt(earlier.createdAt().addingSeconds(double(c.earlier)));
        FocusSegment current(kStart);
        session.setSegments({&earlier, &current});
        EXPECT_EQ(session.timerEndDate(current, kStart.addingSeconds(c.nowAfter)), kStart.addingSeconds(c.expected))
            << c.earlier << " " << c.nowAfter;
    }
    FocusSession empty;
    EXPECT_TRUE(empty.isPaused());
    EXPECT_EQ(empty.focusedSeconds(kStart), 0);
    EXPECT_FALSE(empty.focusedItem());
}

TEST(FocusSegmentModal, ValuesFromASegment)
{
    WorkspaceMember invite;
    invite.email = QStringLiteral("pending@example.org");
    WorkspaceMember first;
    first.userId = QStringLiteral("u1");
    first.email = QStringLiteral("first@example.org");
    WorkspaceMember second = first;
    second.email = QStringLiteral("second@example.org");
    const QList<WorkspaceMember> members{invite, first, second};
    const struct
    {
        std::optional<double> length; // none: running
        std::optional<QString> userId;
        double duration;
        std::optional<QString> authorEmail;
    } cases[] = {
        {30, QStringLiteral("u1"), 60, QStringLiteral("first@example.org")},
        {-30, std::nullopt, 60, std::nullopt},
        {std::nullopt, QStringLiteral("nobody"), 3600, std::nullopt},
        {1530.5, QStringLiteral("u1"), 1530.5, QStringLiteral("first@example.org")},
    };
    for (const auto &c : cases) {
        FocusSegment segment(kStart);
        if (c.length)
            segment.setCompletedAt(kStart.addingSeconds(*c.length));
        segment.setUserId(c.userId);
        segment.setFocusedTitle(QStringLiteral("Stored title"));
        const auto properties = FocusSegmentModalProperties::fromSegment(segment, members);
        EXPECT_EQ(properties.startDate, kStart);
        EXPECT_DOUBLE_EQ(properties.durationInSeconds, c.duration);
        EXPECT_EQ(properties.author ? std::optional(properties.author->email) : std::nullopt, c.authorEmail);
        EXPECT_TRUE(properties.taskText.isEmpty()) << "a stored title alone is not the chosen item";
        EXPECT_FALSE(properties.selectedItem);
    }

    Task task;
    task.setAutoSaveEnabled(false);
    task.setTitle(QStringLiteral("Write Report"));
    Task other;
    other.setAutoSaveEnabled(false);
    FocusSegmentModalProperties a;
    a.selectedItem = FocusItem::task(&task);
    FocusSegmentModalProperties b = a;
    EXPECT_EQ(a, b);
    b.durationInSeconds = 3600.5;
    EXPECT_FALSE(a == b);
    b = a;
    b.durationInSeconds = std::nan("");
    EXPECT_FALSE(b == b);

    // Typed text finds a cached task by its title, trimmed and ignoring case.
    FocusSegmentModalProperties typed;
    typed.startDate = kStart;
    typed.durationInSeconds = 90;
    typed.taskText = QStringLiteral("  write report\n");
    typed.author = first;
    FocusSegment target(kStart.addingSeconds(-500));
    target.setUserId(QStringLiteral("someone"));
    typed.applyTo(target, {{QStringLiteral("t1"), &task}, {QStringLiteral("t2"), &other}});
    EXPECT_EQ(target.createdAt(), kStart);
    EXPECT_EQ(target.completedAt(), kStart.addingSeconds(90));
    EXPECT_EQ(target.focusedItem(), FocusItem::task(&task));
    EXPECT_EQ(target.userId(), QStringLiteral("u1"));
}

class AnalyticsStateTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("analytics.json")));
        analytics = std::make_unique<AnalyticsManager>(*settings);
        analytics->setDataManager(manager.get());
    }
    List *makeList(const QString &title)
    {
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = title;
        return manager->createList(values);
    }
    FocusSegment *segment(const Date &start, double seconds, std::optional<FocusItemId> item = {})
    {
        auto made = manager->makeFocusSegment(Platform::newUuidString(), start, start.addingSeconds(seconds));
        made->setFocusedItemId(item);
        return manager->createFocusSegment(std::move(made), false);
    }

    std::unique_ptr<Platform::Settings> settings;
    std::unique_ptr<AnalyticsManager> analytics;
};

TEST_F(AnalyticsStateTest, ListSelectionNarrowsBothPeriodsAndNotifiesOnlyForAnotherList)
{
    List *work = makeList(QStringLiteral("Work"));
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const Date march31 = calendar.fromLocal(QDate(2026, 3, 31), QTime(10, 0));
    FocusSegment *february = segment(calendar.fromLocal(QDate(2026, 2, 27), QTime(9, 0)), 600, FocusItemId::list(work->id()));
    FocusSegment *march = segment(calendar.fromLocal(QDate(2026, 3, 2), QTime(9, 0)), 600, FocusItemId::list(work->id()));
    FocusSegment *unassigned = segment(calendar.fromLocal(QDate(2026, 3, 3), QTime(9, 0)), 600);
    analytics->setSelectedFrequency(Frequency::monthly);
    analytics->setSelectedDate(march31);
    EXPECT_EQ(analytics->periodSegments(), (QList<FocusSegment *>{unassigned, march}));
    EXPECT_EQ(analytics->previousPeriodSegments(), QList<FocusSegment *>{february});

    QSignalSpy changed(analytics.get(), &AnalyticsManager::selectedListChanged);
    analytics->setSelectedList(AnalyticsListSelection::list(work));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(analytics->periodSegments(), QList<FocusSegment *>{march});
    List sameId(List::Init{.id = work->id(), .title = QStringLiteral("Copy")});
    sameId.setAutoSaveEnabled(false);
    analytics->setSelectedList(AnalyticsListSelection::list(&sameId));
    EXPECT_EQ(changed.count(), 1);
    {
        List gone(List::Init{.id = QStringLiteral("not-cached"), .title = QStringLiteral("Gone")});
        gone.setAutoSaveEnabled(false);
        analytics->setSelectedList(AnalyticsListSelection::list(&gone));
    } // the record is gone, the selection still names it
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(analytics->periodSegments().isEmpty()) << "a list that is not cached shows nothing, not everything";
    analytics->setSelectedList(AnalyticsListSelection::all());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(AnalyticsStateTest, StatisticsAreComputedInOnePassOverTheSelectedPeriod)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    analytics->setSelectedFrequency(Frequency::weekly);
    const PeriodBounds week = periodBounds(Frequency::weekly, clock->now());
    const Date thirdDay = calendar.addingDays(week.start, 2).addingSeconds(12 * 3600);
    // Three hours of focus by the third day of the current week: an hour a day.
    FocusSegment done(week.start.addingSeconds(3600));
    done.setCompletedAt(done.createdAt().addingSeconds(7200));
    FocusSegment running(thirdDay.addingSeconds(-3600));
    AnalyticsStatistics current = AnalyticsStatistics::compute({&done, &running}, {}, Frequency::weekly, thirdDay,
                                                               std::nullopt, thirdDay);
    EXPECT_EQ(current.totalFocusSeconds, 3 * 3600);
    EXPECT_EQ(current.elapsedDayCount, 3);
    EXPECT_EQ(current.focusPerDayText(), QStringLiteral("1h"));

    // In a past week a running segment stops at the week's last second; a finished one that
    // ran past the end counts in full.
    const Date later = calendar.addingDays(week.start, 20);
    FocusSegment lastDay(week.end.addingSeconds(-600));
    lastDay.setCompletedAt(week.end.addingSeconds(3000));
    FocusSegment open(week.end.addingSeconds(-1000));
    Task closedAtEnd, closedAfter, noList, otherList;
    for (Task *task : {&closedAtEnd, &closedAfter, &noList, &otherList}) {
        task->setAutoSaveEnabled(false);
        task->setCreatedAt(week.start);
        task->setListId(QStringLiteral("work"));
    }
    closedAtEnd.setClosedAt(week.end);
    closedAfter.setClosedAt(week.end.addingSeconds(1));
    noList.setListId(std::nullopt);
    noList.setClosedAt(week.start);
    otherList.setListId(QStringLiteral("home"));
    const QHash<QString, Task *> tasks{{QStringLiteral("a"), &closedAtEnd}, {QStringLiteral("b"), &closedAfter},
                                       {QStringLiteral("c"), &noList}, {QStringLiteral("d"), &otherList}};
    const AnalyticsStatistics past = AnalyticsStatistics::compute({&lastDay, &open}, tasks, Frequency::weekly, week.start,
                                                                  QStringLiteral("work"), later);
    EXPECT_EQ(past.totalFocusSeconds, 3600 + 1000);
    EXPECT_EQ(past.elapsedDayCount, 7);
    EXPECT_EQ(past.completedTaskCount, 1);
    EXPECT_EQ(past.createdTaskCount, 2);
    const AnalyticsStatistics all = AnalyticsStatistics::compute({}, tasks, Frequency::weekly, week.start, std::nullopt, later);
    EXPECT_EQ(all.completedTaskCount, 2);
    EXPECT_EQ(all.createdTaskCount, 4);
    EXPECT_EQ(all.focusPerDayText(), QStringLiteral("0m"));
}

} // namespace

namespace {

TEST(FocusSegmentJson, RoundTripsAndReadsTolerantlyWhatTheFormAllows)
{
    FocusSegment segment(kStart, QStringLiteral("seg-1"));
    segment.setFocusedItemId(FocusItemId::list(QStringLiteral("l1")));
    segment.setFocusedTitle(QStringLiteral("Reading"));
    segment.setSessionId(QStringLiteral("s1"));
    const QJsonObject json = segment.toJson().toObject();
    EXPECT_TRUE(json.value(QStringLiteral("deletedAt")).isNull()) << "deletedAt is written as null";
    EXPECT_FALSE(json.contains(QStringLiteral("completedAt"))) << "a running segment has no end";
    EXPECT_FALSE(json.contains(QStringLiteral("userId")));

    auto back = FocusSegment::fromTransferData(segment.transferData());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE((*back)->isEqual(segment));
    EXPECT_EQ((*back)->focusedTitle(), QStringLiteral("Reading"));
    EXPECT_EQ((*back)->sessionId(), QStringLiteral("s1"));
    EXPECT_FALSE((*back)->focusedItem());

    QJsonObject note = json;
    note.insert(QStringLiteral("focusedItem"),
                QJsonObject{{QStringLiteral("type"), QStringLiteral("note")}, {QStringLiteral("id"), QStringLiteral("n")},
                            {QStringLiteral("title"), QStringLiteral("Kept")}});
    note.remove(QStringLiteral("id"));
    auto other = FocusSegment::fromJson(note);
    ASSERT_TRUE(other.has_value());
    EXPECT_FALSE((*other)->focusedItemId());
    EXPECT_EQ((*other)->focusedTitle(), QStringLiteral("Kept"));
    EXPECT_EQ((*other)->id(), (*other)->id().toUpper());
    EXPECT_EQ((*other)->id().size(), 36);

    QJsonObject undated = json;
    undated.remove(QStringLiteral("createdAt"));
    EXPECT_FALSE(FocusSegment::fromJson(undated).has_value());
}

} // namespace

namespace {

TEST(FocusSessionJson, CodesItsRowFieldsAndReadsAnEmptyObject)
{
    Platform::ScopedManualClock clock(kStart);
    FocusSession session(QStringLiteral("s1"));
    session.setStartedAt(kStart);
    session.setTimerSeconds(1500);
    session.setUserId(QStringLiteral("u1"));
    auto back = FocusSession::fromJson(session.toJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)->id(), QStringLiteral("s1"));
    EXPECT_EQ((*back)->startedAt(), kStart);
    EXPECT_EQ((*back)->timerSeconds(), 1500);
    EXPECT_EQ((*back)->userId(), QStringLiteral("u1"));
    EXPECT_FALSE((*back)->workspaceId());

    auto empty = FocusSession::fromJson(QJsonObject());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ((*empty)->id(), (*empty)->id().toUpper());
    EXPECT_EQ((*empty)->startedAt(), kStart);
    EXPECT_TRUE((*empty)->segments().isEmpty());
}

} // namespace
