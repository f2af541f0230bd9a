#include "Vostrel/calendar/calendaritem.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"
#include "platform/calendarstore.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<Task> taskWithId(const QString &id)
{
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setId(id);
    return task;
}

// --- values

TEST(CalendarItemTest, TasksAndEventsNeverShareAnIdentifier)
{
    auto owned = taskWithId(QStringLiteral("abc"));
    auto other = taskWithId(QStringLiteral("abc"));
    Platform::CalendarEvent source;
    source.eventIdentifier = QStringLiteral("abc");
    auto event = std::make_shared<Event>(source);

    const CalendarItem task = CalendarItem::task(owned.get());
    EXPECT_EQ(task.identifier(), QStringLiteral("\"abc\""));
    EXPECT_EQ(CalendarItem::event(event).identifier(), QStringLiteral("abc"));
    EXPECT_FALSE(task == CalendarItem::event(event));
    // Two objects of one task are one item, and hash alike.
    EXPECT_TRUE(task == CalendarItem::task(other.get()));
    EXPECT_EQ(qHash(task), qHash(CalendarItem::task(other.get())));

    auto quoted = taskWithId(QStringLiteral("a\"b\\c\n"));
    EXPECT_EQ(CalendarItem::task(quoted.get()).identifier(), QStringLiteral("\"a\\\"b\\\\c\\n\""));

    // Drafts have no store identifier yet, but two drafts are still two items.
    auto draftA = std::make_shared<Event>(Platform::CalendarEvent{});
    auto draftB = std::make_shared<Event>(Platform::CalendarEvent{});
    EXPECT_FALSE(CalendarItem::event(draftA) == CalendarItem::event(draftB));
    EXPECT_TRUE(CalendarItem::event(draftA) == CalendarItem::event(draftA));
}

TEST(CalendarLayoutTest, RawValuesTitlesAndPeriods)
{
    struct Case
    {
        const char *text;
        std::optional<QString> raw; // none: no layout
    };
    const Case cases[] = {{"month", "month"}, {"+3", "3"}, {"-2", "-2"}, {"7", "7"},   {"", {}},
                          {"+", {}},          {"7 ", {}},  {" 7", {}},   {"week", {}}, {"99999999999999999999", {}}};
    for (const Case &c : cases) {
        const auto layout = CalendarLayout::fromRawValue(QString::fromLatin1(c.text));
        ASSERT_EQ(layout.has_value(), c.raw.has_value()) << c.text;
        if (layout) {
            EXPECT_EQ(layout->rawValue(), *c.raw) << c.text;
        }
    }
    EXPECT_EQ(CalendarLayout::timeGrid(7).title(), u"Week");
    EXPECT_EQ(CalendarLayout::timeGrid(1).title(), u"Day");
    EXPECT_EQ(CalendarLayout::timeGrid(3).title(), u"3 Days");
    EXPECT_EQ(CalendarLayout::month().title(), u"Month");

    // Monday 30 March and Wednesday 1 April 2026 share a week but not a month.
    const QDate monday(2026, 3, 30);
    const QDate wednesday(2026, 4, 1);
    EXPECT_TRUE(CalendarLayout::timeGrid(7).isSamePeriod(monday, wednesday));
    EXPECT_FALSE(CalendarLayout::month().isSamePeriod(monday, wednesday));
    EXPECT_FALSE(CalendarLayout::timeGrid(1).isSamePeriod(monday, wednesday));
    EXPECT_TRUE(CalendarLayout::month().isSamePeriod(wednesday, QDate(2026, 4, 30)));
}

// --- the manager over a real calendar store

class CalendarManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
        auto opened = Platform::CalendarStore::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened);
        store = std::move(*opened);
        home = addCalendar(QStringLiteral("Home"));
        data.setPreferredCalendarIdentifier(std::nullopt);
        data.setCalendarStore(store.get());
        manager = std::make_unique<CalendarManager>(*settings);
        manager->setDataManager(&data);
    }

    QString addCalendar(const QString &title)
    {
        Platform::StoredCalendar calendar{QString(), title, QStringLiteral("blue"), true};
        EXPECT_TRUE(store->saveCalendar(calendar));
        return calendar.identifier;
    }

    // An event of the store starting at noon of `day`, lasting an hour.
    QString storeEvent(qint64 day, const QString &title, const QString &calendar = {})
    {
        Platform::CalendarEvent event;
        event.calendarIdentifier = calendar.isEmpty() ? home : calendar;
        event.title = title;
        event.startDate = CalendarManager::startOfDay(day).addingSeconds(12 * 3600);
        event.endDate = event.startDate.addingSeconds(3600);
        EXPECT_TRUE(store->saveEvent(event, Platform::CalendarSpan::thisEvent));
        return event.eventIdentifier;
    }

    std::shared_ptr<Event> loaded(const QString &title) const
    {
        for (const auto &event : manager->events()) {
            if (event->title() == title)
                return event;
        }
        return nullptr;
    }

    // Lets the padding timer fire and the store's late answers arrive.
    void settle()
    {
        clock->advance(300ms);
        QCoreApplication::processEvents();
    }

    Platform::ScopedManualClock clock;
    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
    std::unique_ptr<Platform::CalendarStore> store;
    QString home;
    DataManager data;
    std::unique_ptr<CalendarManager> manager;
    const qint64 today = CalendarManager::dayIndex(Platform::Date::now());
};

TEST_F(CalendarManagerTest, SettingsAreReadOnceAndWrittenBack)
{
    EXPECT_TRUE(manager->showEvents());
    EXPECT_TRUE(manager->showTasks());
    EXPECT_FALSE(manager->showCompletedTasks());
    EXPECT_TRUE(manager->showFocus());
    EXPECT_EQ(manager->layout(), CalendarLayout::timeGrid(7));
    EXPECT_EQ(settings->value(QStringLiteral("showEvents")), QJsonValue(true));
    EXPECT_EQ(settings->value(QStringLiteral("showCompletedTasks")), QJsonValue(false));
    EXPECT_FALSE(settings->contains(QStringLiteral("calendarLayout")));

    struct Case
    {
        QJsonValue stored;
        CalendarLayout expected;
        bool rewritten;
    };
    const Case cases[] = {{QStringLiteral("month"), CalendarLayout::month(), true},
                          {QStringLiteral("3"), CalendarLayout::timeGrid(3), true},
                          {QStringLiteral("week"), CalendarLayout::timeGrid(7), false},
                          {QJsonValue(5), CalendarLayout::timeGrid(7), false}};
    for (const Case &c : cases) {
        settings->setValue(QStringLiteral("calendarLayout"), c.stored);
        settings->setValue(QStringLiteral("showEvents"), QStringLiteral("no"));
        CalendarManager again(*settings);
        EXPECT_EQ(again.layout(), c.expected) << c.stored.toString().toStdString();
        EXPECT_EQ(settings->value(QStringLiteral("calendarLayout")) == c.stored, !c.rewritten || c.stored == c.expected.rawValue());
        // A string where a Boolean belongs reads as on and is stored again as a Boolean.
        EXPECT_TRUE(again.showEvents());
        EXPECT_EQ(settings->value(QStringLiteral("showEvents")), QJsonValue(true));
    }
}

TEST_F(CalendarManagerTest, VisibleDaysLoadAtOnceAndPaddingFollowsOneLoadLater)
{
    storeEvent(today, QStringLiteral("Visible"));
    storeEvent(today + 5, QStringLiteral("Padding"));
    storeEvent(today + 30, QStringLiteral("Far"));

    {
        // Switched off, a report is only recorded; switching on loads the padded window.
        CalendarManager off(*settings);
        off.setDataManager(&data);
        off.setShowEvents(false);
        EXPECT_FALSE(off.setVisibleEventDays(today, today + 2, 3));
        settle();
        EXPECT_TRUE(off.events().isEmpty());
        off.setShowEvents(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(off.events().size(), 2);
        settings->setValue(QStringLiteral("showEvents"), true);
    }

    EXPECT_TRUE(manager->setVisibleEventDays(today, today + 2, 3));
    ASSERT_TRUE(loaded(QStringLiteral("Visible")));
    EXPECT_FALSE(loaded(QStringLiteral("Padding")));
    // Everything visible is loaded: nothing to fetch again.
    EXPECT_FALSE(manager->setVisibleEventDays(today, today + 2, 3));

    // Two reports in a burst start one padding load, for the last range.
    clock->advance(100ms);
    EXPECT_FALSE(manager->setVisibleEventDays(today, today + 2, 3));
    settle();
    EXPECT_TRUE(loaded(QStringLiteral("Padding")));
    EXPECT_FALSE(loaded(QStringLiteral("Far")));
    EXPECT_TRUE(manager->isDayLoaded(today - 3));
    EXPECT_TRUE(manager->isDayLoaded(today + 5));
    EXPECT_FALSE(manager->isDayLoaded(today + 6));

    // Scrolling far away drops what lies beyond three paddings, but never a selected event.
    const auto visible = loaded(QStringLiteral("Visible"));
    manager->select(CalendarItem::event(visible), Qt::NoModifier);
    EXPECT_TRUE(manager->setVisibleEventDays(today + 30, today + 32, 3));
    EXPECT_TRUE(loaded(QStringLiteral("Far")));
    EXPECT_EQ(loaded(QStringLiteral("Visible")), visible);
    EXPECT_FALSE(loaded(QStringLiteral("Padding")));
    EXPECT_FALSE(manager->isDayLoaded(today));

    // Malformed reports are refused without touching anything.
    EXPECT_FALSE(manager->setVisibleEventDays(today + 5, today, 3));
    EXPECT_FALSE(manager->setVisibleEventDays(today, today + 1'000'000, 3));
    EXPECT_FALSE(manager->setVisibleEventDays(today, today, -1));
}

TEST_F(CalendarManagerTest, LateAnswersAreDroppedAfterAWriteOrAReload)
{
    storeEvent(today + 4, QStringLiteral("Padding"));
    manager->setVisibleEventDays(today, today, 5);
    clock->advance(300ms); // the padding load is asked for, its answer not yet in
    data.countEventWrite(); // an event is written meanwhile
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded(QStringLiteral("Padding")));
    EXPECT_FALSE(manager->isDayLoaded(today + 4));

    // The next pass loads it.
    manager->setVisibleEventDays(today, today, 5);
    settle();
    EXPECT_TRUE(loaded(QStringLiteral("Padding")));

    // A reload while an answer is on its way makes that answer stale.
    storeEvent(today + 3, QStringLiteral("Later"));
    manager->reloadEvents();
    manager->reloadEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(loaded(QStringLiteral("Later")));
    EXPECT_TRUE(manager->isDayLoaded(today + 3));
}

TEST_F(CalendarManagerTest, MergingKeepsObjectsAndUnsavedEditsAndRemovesDeletedEvents)
{
    const QString kept = storeEvent(today, QStringLiteral("Kept"));
    const QString changed = storeEvent(today, QStringLiteral("Changed"));
    const QString deleted = storeEvent(today, QStringLiteral("Deleted"));
    manager->setVisibleEventDays(today, today, 0);
    const auto keptEvent = loaded(QStringLiteral("Kept"));
    const auto changedEvent = loaded(QStringLiteral("Changed"));
    ASSERT_TRUE(keptEvent && changedEvent && loaded(QStringLiteral("Deleted")));

    keptEvent->setNotes(QStringLiteral("typed, not saved"));
    auto stored = *store->event(changed);
    stored.title = QStringLiteral("Renamed elsewhere");
    ASSERT_TRUE(store->saveEvent(stored, Platform::CalendarSpan::thisEvent));
    ASSERT_TRUE(store->removeEvent(deleted, Platform::CalendarSpan::thisEvent));

    manager->reloadEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded(QStringLiteral("Kept")), keptEvent);
    EXPECT_EQ(keptEvent->notes(), u"typed, not saved");
    EXPECT_EQ(loaded(QStringLiteral("Renamed elsewhere")), changedEvent);
    EXPECT_FALSE(loaded(QStringLiteral("Deleted")));
    EXPECT_EQ(manager->events().size(), 2);
}

TEST_F(CalendarManagerTest, LoadedEventLoadsItsDayAndGivesTheLoadedObject)
{
    const QString id = storeEvent(today + 100, QStringLiteral("Far away"));
    const std::shared_ptr<Event> found = data.eventForIdentifier(id);
    ASSERT_TRUE(found);
    const std::shared_ptr<Event> shown = manager->loadedEvent(found);
    EXPECT_NE(shown, found);
    EXPECT_EQ(shown, loaded(QStringLiteral("Far away")));
    EXPECT_EQ(manager->loadedEvent(data.eventForIdentifier(id)), shown);

    manager->setShowEvents(false);
    EXPECT_TRUE(manager->events().isEmpty());
    const auto again = data.eventForIdentifier(id);
    EXPECT_EQ(manager->loadedEvent(again), again);
}

TEST_F(CalendarManagerTest, FetchingSkipsHiddenCalendars)
{
    const QString work = addCalendar(QStringLiteral("Work"));
    data.setCalendarStore(store.get()); // lists the new calendar
    storeEvent(today, QStringLiteral("Home event"));
    storeEvent(today, QStringLiteral("Work event"), work);
    const auto start = CalendarManager::startOfDay(today);
    const auto end = CalendarManager::startOfDay(today + 1);
    EXPECT_EQ(data.fetchEvents(start, end).size(), 2);
    for (const EventCalendar &calendar : data.allCalendars()) {
        if (calendar.id() == home)
            data.setVisibleCalendars({calendar});
    }
    const auto shown = data.fetchEvents(start, end);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->title(), u"Home event");
    ASSERT_TRUE(shown.first()->calendar());
    EXPECT_EQ(shown.first()->calendar()->id(), home);
    EXPECT_TRUE(data.fetchEvents(end, start).isEmpty());
}

TEST_F(CalendarManagerTest, NewEventsAreDraftsThatOpenForEditing)
{
    clock->setNow(CalendarManager::startOfDay(today).addingSeconds(9 * 3600 + 17 * 60));
    manager->newEvent();
    ASSERT_TRUE(manager->editedItem());
    const auto timed = manager->editedItem()->eventRecord();
    ASSERT_TRUE(timed);
    EXPECT_TRUE(timed->isDraft());
    EXPECT_FALSE(timed->isAllDay());
    EXPECT_EQ(timed->startDate(), Platform::Date::now());
    EXPECT_EQ(timed->startDate().secondsTo(timed->endDate()), 3600);
    ASSERT_TRUE(timed->calendar());
    EXPECT_EQ(timed->calendar()->id(), home);
    EXPECT_TRUE(manager->isEditedItemNew());
    EXPECT_EQ(manager->selectedItems(), QSet<CalendarItem>{*manager->editedItem()});
    EXPECT_TRUE(manager->events().contains(timed));

    manager->setLayout(CalendarLayout::month());
    manager->setSelectedDate(CalendarManager::startOfDay(today + 3).addingSeconds(15 * 3600));
    manager->newEvent();
    const auto allDay = manager->editedItem()->eventRecord();
    EXPECT_TRUE(allDay->isAllDay());
    EXPECT_EQ(allDay->startDate(), CalendarManager::startOfDay(today + 3));

    // A reload and a drop never take drafts away; closing the popover does.
    manager->setVisibleEventDays(today + 50, today + 50, 0);
    manager->reloadEvents();
    EXPECT_EQ(manager->events().size(), 2);
    manager->discardUnsavedEvents();
    EXPECT_TRUE(manager->events().isEmpty());

    // Without a data manager there is nothing to make a draft in.
    manager->setDataManager(nullptr);
    manager->setEditedItem(std::nullopt);
    manager->newEvent();
    EXPECT_FALSE(manager->editedItem());
}

TEST_F(CalendarManagerTest, SelectingWithControlTogglesOtherwiseReplaces)
{
    auto a = taskWithId(QStringLiteral("a"));
    auto b = taskWithId(QStringLiteral("b"));
    const auto itemA = CalendarItem::task(a.get());
    const auto itemB = CalendarItem::task(b.get());
    QSignalSpy changes(manager.get(), &CalendarManager::selectedItemsChanged);
    manager->select(itemA, Qt::NoModifier);
    manager->select(itemB, Qt::ControlModifier);
    EXPECT_EQ(manager->selectedItems(), (QSet<CalendarItem>{itemA, itemB}));
    manager->select(itemA, Qt::ControlModifier);
    EXPECT_EQ(manager->selectedItems(), QSet<CalendarItem>{itemB});
    manager->select(itemA, Qt::NoModifier);
    manager->select(itemA, Qt::NoModifier); // the same selection again notifies nobody
    EXPECT_EQ(manager->selectedItems(), QSet<CalendarItem>{itemA});
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(CalendarManagerTest, ShowDateMovesOnlyToAnotherPeriod)
{
    const Platform::Date monday = Platform::Date::fromQDateTime(QDate(2026, 3, 30).startOfDay().addSecs(3600));
    const Platform::Date wednesday = Platform::Date::fromQDateTime(QDate(2026, 4, 1).startOfDay().addSecs(3600));
    manager->setSelectedDate(monday);
    manager->showDate(wednesday);
    EXPECT_EQ(manager->selectedDate(), monday);
    manager->setLayout(CalendarLayout::timeGrid(1));
    manager->showDate(wednesday);
    EXPECT_EQ(manager->selectedDate(), wednesday);
}

} // namespace
