#include "platform/calendarstore.h"
#include "platform/database.h"

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const Date start = Date::fromSecondsSinceEpoch(1'800'000'000);

TEST(CalendarStoreRepetition, KeepsRuleAttendeesAndOrganizerAcrossAReopen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
    QString identifier;
    {
        auto store = CalendarStore::open(path);
        ASSERT_TRUE(store) << store.error().message.toStdString();
        StoredCalendar home{QString(), QStringLiteral("Home"), QStringLiteral("blue"), true};
        ASSERT_TRUE((*store)->saveCalendar(home));
        CalendarEvent event;
        event.calendarIdentifier = home.identifier;
        event.title = QStringLiteral("Review");
        event.startDate = start;
        event.endDate = start.addingSeconds(1800);
        event.recurrenceRule = QStringLiteral("FREQ=WEEKLY;BYDAY=MO");
        event.attendees = {QStringLiteral("ana@example.com"), QStringLiteral("\"bo\" <bo@example.com>")};
        event.organizedByUser = false;
        ASSERT_TRUE((*store)->saveEvent(event, CalendarSpan::thisEvent));
        identifier = event.eventIdentifier;
        // Changing only the rule is a change the store writes.
        event.recurrenceRule.clear();
        ASSERT_TRUE((*store)->saveEvent(event, CalendarSpan::futureEvents));
    }
    auto reopened = CalendarStore::open(path);
    ASSERT_TRUE(reopened);
    const std::optional<CalendarEvent> read = (*reopened)->event(identifier);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->recurrenceRule.isEmpty());
    EXPECT_EQ(read->attendees, (QStringList{QStringLiteral("ana@example.com"), QStringLiteral("\"bo\" <bo@example.com>")}));
    EXPECT_FALSE(read->organizedByUser);
}

TEST(CalendarStoreRepetition, AnOlderStoreGainsTheColumnsAndKeepsItsEvents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
    {
        auto database = Database::open(path);
        ASSERT_TRUE(database);
        const auto made = (*database)->writeTransactionSync([](Transaction &t) -> std::expected<void, DatabaseError> {
            for (const char *sql :
                 {"CREATE TABLE calendars (identifier TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL, "
                  "color TEXT NOT NULL, modifiable INTEGER NOT NULL)",
                  "CREATE TABLE events (identifier TEXT PRIMARY KEY NOT NULL, calendar TEXT NOT NULL "
                  "REFERENCES calendars(identifier) ON DELETE CASCADE, title TEXT NOT NULL, notes TEXT NOT NULL, "
                  "location TEXT, start_us INTEGER NOT NULL, end_us INTEGER NOT NULL, all_day INTEGER NOT NULL)",
                  "INSERT INTO calendars VALUES ('C1', 'Home', 'blue', 1)",
                  "INSERT INTO events VALUES ('E1', 'C1', 'Old', '', NULL, 1, 2, 0)"}) {
                if (auto done = t.execute(QString::fromLatin1(sql), {}); !done)
                    return done;
            }
            return {};
        });
        ASSERT_TRUE(made) << made.error().message.toStdString();
    }
    for (int pass = 0; pass < 2; ++pass) { // opening again finds the columns there
        auto store = CalendarStore::open(path);
        ASSERT_TRUE(store) << store.error().message.toStdString();
        const std::optional<CalendarEvent> old = (*store)->event(QStringLiteral("E1"));
        ASSERT_TRUE(old);
        EXPECT_EQ(old->title, QStringLiteral("Old"));
        EXPECT_TRUE(old->recurrenceRule.isEmpty());
        EXPECT_TRUE(old->attendees.isEmpty());
        EXPECT_TRUE(old->organizedByUser);
    }
}

// Seeded rounds of saves, with rows damaged behind the store's back: every event reads back as
// last saved, a damaged attendee list reads as none, and nothing else of the row is lost.
TEST(CalendarStoreRepetition, SoakWithDamagedAttendeeRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
    QRandomGenerator random(20261217);
    QHash<QString, CalendarEvent> expected;
    QString calendarId;
    {
        auto store = CalendarStore::open(path);
        ASSERT_TRUE(store);
        StoredCalendar home{QString(), QStringLiteral("Home"), QStringLiteral("blue"), true};
        ASSERT_TRUE((*store)->saveCalendar(home));
        calendarId = home.identifier;
    }
    const QStringList rules{QString(), QStringLiteral("FREQ=DAILY"), QStringLiteral("FREQ=WEEKLY;COUNT=3")};
    const QStringList damage{QStringLiteral("not json"), QStringLiteral("{\"a\":1}"), QStringLiteral("[1, null, \"x@y\"]"),
                             QStringLiteral("")};
    for (int round = 0; round < 6; ++round) {
        auto store = CalendarStore::open(path);
        ASSERT_TRUE(store) << store.error().message.toStdString();
        for (int k = 0; k < 20; ++k) {
            CalendarEvent event;
            const bool update = !expected.isEmpty() && random.bounded(2) == 0;
            if (update)
                event = expected.value(expected.keys().at(int(random.bounded(qsizetype(expected.size())))));
            event.calendarIdentifier = calendarId;
            event.title = QStringLiteral("Event %1.%2").arg(round).arg(k);
            event.startDate = start.addingSeconds(3600.0 * random.bounded(100));
            event.endDate = event.startDate.addingSeconds(1800);
            event.recurrenceRule = rules.at(int(random.bounded(qsizetype(rules.size()))));
            event.attendees.clear();
            for (quint32 a = random.bounded(3); a > 0; --a)
                event.attendees.append(QStringLiteral("p%1@example.com").arg(random.bounded(1000)));
            event.organizedByUser = random.bounded(2) == 0;
            ASSERT_TRUE((*store)->saveEvent(event, CalendarSpan::thisEvent));
            expected.insert(event.eventIdentifier, event);
        }
        store->reset();
        // Damage some attendee columns directly.
        auto database = Database::open(path);
        ASSERT_TRUE(database);
        for (int k = 0; k < 3; ++k) {
            const QString victim = expected.keys().at(int(random.bounded(qsizetype(expected.size()))));
            const QString text = damage.at(int(random.bounded(qsizetype(damage.size()))));
            const auto written = (*database)->writeTransactionSync([&](Transaction &t) {
                return t.execute(QStringLiteral("UPDATE events SET attendees = ? WHERE identifier = ?"), {text, victim});
            });
            ASSERT_TRUE(written);
            CalendarEvent &held = expected[victim];
            held.attendees.clear();
            if (text.startsWith(u'[')) // the strings of an array survive
                held.attendees.append(QStringLiteral("x@y"));
        }
        database->reset();
        auto reopened = CalendarStore::open(path);
        ASSERT_TRUE(reopened);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const std::optional<CalendarEvent> read = (*reopened)->event(it.key());
            ASSERT_TRUE(read) << it.key().toStdString();
            EXPECT_EQ(*read, it.value()) << it.key().toStdString();
        }
    }
}

} // namespace
