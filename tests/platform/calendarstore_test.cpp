#include "platform/calendarstore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const Date start = Date::fromSecondsSinceEpoch(1'800'000'000);

class CalendarStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = CalendarStore::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        store = std::move(*opened);
        home = addCalendar(QStringLiteral("Home"), true);
        holidays = addCalendar(QStringLiteral("Holidays"), false);
    }

    StoredCalendar addCalendar(const QString &title, bool modifiable)
    {
        StoredCalendar calendar{QString(), title, QStringLiteral("blue"), modifiable};
        EXPECT_TRUE(store->saveCalendar(calendar));
        return calendar;
    }

    CalendarEvent eventIn(const StoredCalendar &calendar, const QString &title = QStringLiteral("Dentist"))
    {
        CalendarEvent event;
        event.calendarIdentifier = calendar.identifier;
        event.title = title;
        event.notes = QStringLiteral("bring card");
        event.location = QStringLiteral("Main Street 1");
        event.startDate = start;
        event.endDate = start.addingSeconds(1800);
        return event;
    }

    std::unique_ptr<CalendarStore> store;
    StoredCalendar home;
    StoredCalendar holidays;
};

TEST_F(CalendarStoreTest, SavedEventsReadBackWithTheirIdentifier)
{
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    CalendarEvent event = eventIn(home);
    ASSERT_TRUE(store->saveEvent(event, CalendarSpan::thisEvent));
    EXPECT_FALSE(event.eventIdentifier.isEmpty());
    EXPECT_EQ(changed.count(), 1);
    const auto read = store->event(event.eventIdentifier);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, event);

    event.title = QStringLiteral("Dentist (moved)");
    event.location.reset();
    event.isAllDay = true;
    const QString identifier = event.eventIdentifier;
    ASSERT_TRUE(store->saveEvent(event, CalendarSpan::thisEvent));
    EXPECT_EQ(event.eventIdentifier, identifier) << "an update keeps the identifier";
    EXPECT_EQ(store->event(identifier), event);

    ASSERT_TRUE(store->removeEvent(identifier, CalendarSpan::thisEvent));
    EXPECT_FALSE(store->event(identifier));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(CalendarStoreTest, RefusedWritesChangeNothing)
{
    CalendarEvent stored = eventIn(home);
    ASSERT_TRUE(store->saveEvent(stored, CalendarSpan::thisEvent));

    struct Case
    {
        const char *name;
        std::function<CalendarEvent()> make;
        CalendarStoreError::Code code;
    };
    const Case cases[] = {
        {"no calendar", [&] { CalendarEvent e = eventIn(home); e.calendarIdentifier.clear(); return e; },
         CalendarStoreError::Code::noCalendar},
        {"unknown calendar", [&] { CalendarEvent e = eventIn(home); e.calendarIdentifier = QStringLiteral("X"); return e; },
         CalendarStoreError::Code::noCalendar},
        {"read-only calendar", [&] { return eventIn(holidays); }, CalendarStoreError::Code::readOnly},
        {"ends before it starts", [&] { CalendarEvent e = eventIn(home); e.endDate = start.addingSeconds(-1); return e; },
         CalendarStoreError::Code::invalidDates},
        {"unknown identifier", [&] { CalendarEvent e = eventIn(home); e.eventIdentifier = QStringLiteral("gone"); return e; },
         CalendarStoreError::Code::notFound},
        {"update into a read-only calendar",
         [&] { CalendarEvent e = stored; e.calendarIdentifier = holidays.identifier; return e; },
         CalendarStoreError::Code::readOnly},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QSignalSpy changed(store.get(), &CalendarStore::changed);
        CalendarEvent event = testCase.make();
        const CalendarEvent before = event;
        const auto saved = store->saveEvent(event, CalendarSpan::thisEvent);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().code, testCase.code);
        EXPECT_EQ(event, before) << "the caller's value is left as it was";
        EXPECT_EQ(changed.count(), 0);
        const auto all = store->events(start.addingSeconds(-86400), start.addingSeconds(86400));
        ASSERT_TRUE(all);
        ASSERT_EQ(all->size(), 1);
        EXPECT_EQ(all->first(), stored);
    }
    EXPECT_EQ(store->removeEvent(QStringLiteral("gone"), CalendarSpan::thisEvent).error().code,
              CalendarStoreError::Code::notFound);
}

TEST_F(CalendarStoreTest, DefaultCalendarIsTheChosenModifiableOne)
{
    // Without a choice: the first modifiable calendar by title.
    StoredCalendar work = addCalendar(QStringLiteral("Work"), true);
    EXPECT_EQ(store->defaultCalendarForNewEvents(), home);
    ASSERT_TRUE(store->setDefaultCalendarForNewEvents(work.identifier));
    EXPECT_EQ(store->defaultCalendarForNewEvents(), work);
    // The chosen calendar turning read-only no longer counts.
    work.allowsContentModifications = false;
    ASSERT_TRUE(store->saveCalendar(work));
    EXPECT_EQ(store->defaultCalendarForNewEvents(), home);
    EXPECT_FALSE(store->setDefaultCalendarForNewEvents(QStringLiteral("missing")));
}

TEST_F(CalendarStoreTest, EventsOverlappingARange)
{
    struct Case
    {
        double startOffset;
        double endOffset;
        bool inRange; // range is [start, start + 3600)
    };
    const Case cases[] = {
        {-600, 0, false},     // ends as the range starts
        {-600, 1, true},      // overlaps the start
        {600, 1200, true},    // inside
        {3599, 7200, true},   // overlaps the end
        {3600, 7200, false},  // starts as the range ends
    };
    QStringList expected;
    for (const Case &testCase : cases) {
        CalendarEvent event = eventIn(home, QString::number(testCase.startOffset));
        event.startDate = start.addingSeconds(testCase.startOffset);
        event.endDate = start.addingSeconds(testCase.endOffset);
        ASSERT_TRUE(store->saveEvent(event, CalendarSpan::thisEvent));
        if (testCase.inRange)
            expected.append(event.title);
    }
    const auto events = store->events(start, start.addingSeconds(3600));
    ASSERT_TRUE(events);
    QStringList titles;
    for (const CalendarEvent &event : *events)
        titles.append(event.title);
    EXPECT_EQ(titles, expected);
}

TEST(CalendarStoreFileTest, EventsSurviveReopening)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("calendar.sqlite"));
    QString identifier;
    {
        auto store = CalendarStore::open(path);
        ASSERT_TRUE(store);
        StoredCalendar calendar{QString(), QStringLiteral("Home"), QStringLiteral("red"), true};
        ASSERT_TRUE((*store)->saveCalendar(calendar));
        CalendarEvent event;
        event.calendarIdentifier = calendar.identifier;
        event.title = QStringLiteral("Kept");
        event.startDate = start;
        event.endDate = start;
        ASSERT_TRUE((*store)->saveEvent(event, CalendarSpan::thisEvent));
        identifier = event.eventIdentifier;
    }
    auto reopened = CalendarStore::open(path);
    ASSERT_TRUE(reopened);
    const auto event = (*reopened)->event(identifier);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->title, QStringLiteral("Kept"));
    ASSERT_TRUE((*reopened)->calendars());
    EXPECT_EQ((*reopened)->calendars()->size(), 1);
}

} // namespace
