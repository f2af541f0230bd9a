#include "NoteEditor/notemodel.h"
#include "NoteEditor/store/notestorage.h"
#include "tests/NoteEditor/store/memorynotestorage.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/calendar/datachange.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/calendarstore.h"
#include "platform/clock.h"
#include "platform/undomanager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

using namespace Vostrel;

namespace {

const Platform::Date kStart = Platform::Date::fromSecondsSinceEpoch(1'800'000'000);

class DataChangeEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        undoManager.setGroupsByEvent(false);
        manager.setUndoManager(&undoManager);
        // The choice is a stored setting: start every test without one.
        manager.setPreferredCalendarIdentifier(std::nullopt);
        auto opened = Platform::CalendarStore::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened);
        store = std::move(*opened);
        home = addCalendar(QStringLiteral("Home"), true);
        work = addCalendar(QStringLiteral("Work"), true);
        holidays = addCalendar(QStringLiteral("Holidays"), false);
        manager.setCalendarStore(store.get());
    }

    QString addCalendar(const QString &title, bool modifiable)
    {
        Platform::StoredCalendar calendar{QString(), title, QStringLiteral("blue"), modifiable};
        EXPECT_TRUE(store->saveCalendar(calendar));
        return calendar.identifier;
    }

    EventCalendar listed(const QString &id) const
    {
        for (const EventCalendar &calendar : manager.allCalendars()) {
            if (calendar.id() == id)
                return calendar;
        }
        ADD_FAILURE() << "calendar not listed";
        return manager.allCalendars().first();
    }

    static DataChangeEvent values(const QString &title)
    {
        DataChangeEvent v;
        v.title = title;
        v.startDate = kStart;
        v.endDate = kStart.addingSeconds(1800);
        v.notes = QStringLiteral("notes of ") + title;
        v.location = QStringLiteral("Room 4");
        return v;
    }

    // An event stored directly, as another application would leave it.
    QString storedEvent(const QString &calendar, const QString &title = QStringLiteral("Stored"))
    {
        Platform::CalendarEvent event;
        event.calendarIdentifier = calendar;
        event.title = title;
        event.startDate = kStart;
        event.endDate = kStart.addingSeconds(600);
        EXPECT_TRUE(store->saveEvent(event, Platform::CalendarSpan::thisEvent));
        return event.eventIdentifier;
    }

    qsizetype eventCount() const
    {
        const auto all = store->events(kStart.addingSeconds(-30 * 86400), kStart.addingSeconds(30 * 86400));
        return all ? all->size() : -1;
    }

    Platform::ScopedManualClock clock;
    Platform::UndoManager undoManager;
    DataManager manager;
    std::unique_ptr<Platform::CalendarStore> store;
    QString home;
    QString work;
    QString holidays;
};

TEST_F(DataChangeEventsTest, CalendarsFollowTheStore)
{
    EXPECT_EQ(manager.allCalendars().size(), 3);
    QSignalSpy revisions(&manager, &DataManager::calendarStoreRevisionChanged);
    int storeChanges = 0;
    manager.onCalendarStoreChanged = [&] { ++storeChanges; };
    addCalendar(QStringLiteral("Later"), true);
    EXPECT_EQ(manager.allCalendars().size(), 4);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_EQ(storeChanges, 1);
}

TEST_F(DataChangeEventsTest, CalendarForNewEvents)
{
    struct Case
    {
        const char *name;
        std::optional<QString> preferred;
        QStringList visible;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"nothing chosen: the store's default", std::nullopt, {}, home},
        {"preferred", work, {}, work},
        {"preferred but hidden: the visible default", work, {home}, home},
        {"preferred gone", QStringLiteral("gone"), {}, home},
        {"default hidden: a visible one", std::nullopt, {work}, work},
        {"preferred visible", work, {work, home}, work},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        manager.setPreferredCalendarIdentifier(testCase.preferred);
        QList<EventCalendar> visible;
        for (const QString &id : testCase.visible)
            visible.append(listed(id));
        manager.setVisibleCalendars(visible);
        const std::optional<EventCalendar> chosen = manager.calendarForNewEvents();
        ASSERT_EQ(chosen.has_value(), testCase.expected.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->id(), *testCase.expected);
        }
    }
}

TEST_F(DataChangeEventsTest, VisibleCalendarsAreRememberedOnEveryAssignment)
{
    int selections = 0;
    manager.onCalendarSelectionChanged = [&] { ++selections; };
    QSignalSpy changed(&manager, &DataManager::visibleCalendarsChanged);
    manager.setVisibleCalendars({listed(work)});
    manager.setVisibleCalendars({listed(work)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selections, 2);
}

TEST_F(DataChangeEventsTest, CreatedEventTakesTheStoresIdentifierAndUndoRemovesIt)
{
    struct Case
    {
        const char *name;
        std::optional<QString> calendarId;
        bool withDates;
        QString expectedCalendar;
    };
    const Case cases[] = {
        {"named calendar", work, true, work},
        {"unknown calendar: the one for new events", QStringLiteral("gone"), true, home},
        {"no calendar, no dates", std::nullopt, false, home},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DataChangeEvent v = values(QStringLiteral("Standup"));
        v.calendarId = testCase.calendarId;
        if (!testCase.withDates) {
            v.startDate.reset();
            v.endDate.reset();
        }
        const qint64 writes = manager.eventWriteCount();
        DataChange change(DataChangeOperation::create, QStringLiteral("draft"), v);
        ASSERT_TRUE(manager.applyChangeEvent(change));
        EXPECT_EQ(manager.eventWriteCount(), writes + 1);
        ASSERT_NE(change.entityId(), QStringLiteral("draft"));
        const auto stored = store->event(change.entityId());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->calendarIdentifier, testCase.expectedCalendar);
        EXPECT_EQ(stored->title, QStringLiteral("Standup"));
        EXPECT_EQ(stored->notes, QStringLiteral("notes of Standup"));
        EXPECT_EQ(stored->location, QStringLiteral("Room 4"));
        const Platform::Date start = testCase.withDates ? kStart : Platform::Date::now();
        EXPECT_EQ(stored->startDate, start);
        EXPECT_EQ(stored->endDate, start.addingSeconds(testCase.withDates ? 1800 : 3600));

        change.undo()();
        EXPECT_FALSE(store->event(change.entityId()));
        EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Delete Event(s)"));
    }
}

TEST_F(DataChangeEventsTest, CreateRefusedByTheStoreChangesNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(DataChangeEvent &)> arrange;
    };
    const Case cases[] = {
        {"read-only calendar", [&](DataChangeEvent &v) { v.calendarId = holidays; }},
        {"ends before it starts", [](DataChangeEvent &v) { v.endDate = kStart.addingSeconds(-60); }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DataChangeEvent v = values(QStringLiteral("Refused"));
        testCase.arrange(v);
        DataChange change(DataChangeOperation::create, QStringLiteral("draft"), v);
        const auto result = manager.applyChangeEvent(change);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, DataChangeError::Code::failed);
        EXPECT_FALSE(change.isApplied());
        EXPECT_EQ(change.entityId(), QStringLiteral("draft"));
        EXPECT_EQ(eventCount(), 0);
    }
}

TEST_F(DataChangeEventsTest, EditWritesTheValuesAndUndoWritesTheOldOnes)
{
    const QString id = storedEvent(home, QStringLiteral("Before"));
    const Platform::CalendarEvent before = *store->event(id);

    DataChangeEvent v = values(QStringLiteral("After"));
    v.startDate.reset(); // keeps the start
    v.endDate = kStart.addingSeconds(7200);
    v.isAllDay = true;
    v.calendarId = work;
    DataChange change(DataChangeOperation::edit, id, v);
    ASSERT_TRUE(manager.applyChangeEvent(change));
    EXPECT_EQ(change.entityId(), id);
    const auto after = store->event(id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->title, QStringLiteral("After"));
    EXPECT_EQ(after->startDate, kStart);
    EXPECT_EQ(after->endDate, kStart.addingSeconds(7200));
    EXPECT_TRUE(after->isAllDay);
    EXPECT_EQ(after->calendarIdentifier, work);
    EXPECT_EQ(after->location, QStringLiteral("Room 4"));

    change.undo()();
    const auto restored = store->event(id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, before);
}

TEST_F(DataChangeEventsTest, EditAndDeleteOfAMissingOrRefusedEventFail)
{
    const QString readOnly = storedEvent(home);
    // The calendar turns read-only after the event was written.
    Platform::StoredCalendar locked = *store->calendar(home);
    locked.allowsContentModifications = false;
    ASSERT_TRUE(store->saveCalendar(locked));
    const QString writable = storedEvent(work);

    struct Case
    {
        const char *name;
        DataChangeOperation operation;
        QString id;
        std::function<void(DataChangeEvent &)> arrange;
        DataChangeError::Code code;
    };
    const Case cases[] = {
        {"edit of a missing event", DataChangeOperation::edit, QStringLiteral("gone"), [](DataChangeEvent &) {},
         DataChangeError::Code::notFound},
        {"delete of a missing event", DataChangeOperation::delete_, QStringLiteral("gone"), [](DataChangeEvent &) {},
         DataChangeError::Code::notFound},
        {"edit ending before it starts", DataChangeOperation::edit, writable,
         [](DataChangeEvent &v) { v.endDate = kStart.addingSeconds(-1); }, DataChangeError::Code::failed},
        {"edit in a read-only calendar", DataChangeOperation::edit, readOnly, [](DataChangeEvent &) {},
         DataChangeError::Code::failed},
        // The event stays: no undo may copy it back as a second one.
        {"delete in a read-only calendar", DataChangeOperation::delete_, readOnly, [](DataChangeEvent &) {},
         DataChangeError::Code::failed},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const qsizetype count = eventCount();
        const std::optional<Platform::CalendarEvent> before = store->event(testCase.id);
        DataChangeEvent v = values(QStringLiteral("Changed"));
        testCase.arrange(v);
        DataChange change(testCase.operation, testCase.id, v);
        const auto result = manager.applyChangeEvent(change);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, testCase.code);
        EXPECT_FALSE(change.isApplied());
        EXPECT_EQ(change.entityId(), testCase.id);
        EXPECT_EQ(store->event(testCase.id), before);
        EXPECT_EQ(eventCount(), count);
    }
}

TEST_F(DataChangeEventsTest, UndoingADeleteRecreatesTheEventInItsCalendar)
{
    const QString id = storedEvent(work, QStringLiteral("Review"));
    Platform::CalendarEvent before = *store->event(id);
    DataChange change(DataChangeOperation::delete_, id, DataChangeEvent{});
    ASSERT_TRUE(manager.applyChangeEvent(change));
    EXPECT_FALSE(store->event(id));
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Delete Event(s)"));

    change.undo()();
    ASSERT_NE(change.entityId(), id) << "points at the new event";
    auto again = store->event(change.entityId());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->calendarIdentifier, work);
    again->eventIdentifier = before.eventIdentifier;
    EXPECT_EQ(*again, before);

    // An undo that outlives its change record still works.
    const QString recreated = change.entityId();
    auto second = std::make_unique<DataChange>(DataChangeOperation::delete_, recreated, DataChangeEvent{});
    ASSERT_TRUE(manager.applyChangeEvent(*second));
    EXPECT_EQ(eventCount(), 0);
    const std::function<void()> undo = second->undo();
    second.reset();
    undo();
    EXPECT_EQ(eventCount(), 1);
}

TEST_F(DataChangeEventsTest, TheUndoManagerBringsDeletedEventsBackAndRedoRemovesThem)
{
    const QString id = storedEvent(home);
    std::shared_ptr<Event> event = manager.eventForIdentifier(id);
    ASSERT_TRUE(event);
    ASSERT_TRUE(event->calendar());
    EXPECT_EQ(event->calendar()->id(), home);
    ASSERT_TRUE(manager.deleteEvents({event}, EventSpan::thisEvent));
    EXPECT_EQ(eventCount(), 0);

    undoManager.undo();
    EXPECT_EQ(eventCount(), 1);
    EXPECT_TRUE(store->event(event->eventIdentifier())) << "the wrapper follows the new event";
    ASSERT_TRUE(undoManager.canRedo());
    undoManager.redo();
    EXPECT_EQ(eventCount(), 0);
    EXPECT_TRUE(undoManager.canUndo());
}

TEST_F(DataChangeEventsTest, WithoutACalendarStoreEventsAreRefused)
{
    manager.setCalendarStore(nullptr);
    EXPECT_TRUE(manager.allCalendars().isEmpty());
    for (DataChangeOperation operation :
         {DataChangeOperation::create, DataChangeOperation::edit, DataChangeOperation::delete_}) {
        DataChange change(operation, QStringLiteral("e"), values(QStringLiteral("E")));
        EXPECT_FALSE(manager.applyChangeEvent(change));
        EXPECT_FALSE(change.isApplied());
    }
}

// --- notes

using NoteEditorTest::MemoryNoteStorage;

TEST(DataChangeNotesTest, CreatedNoteIsNamedByItsUpperCaseIdAndUndoRemovesIt)
{
    Platform::ScopedManualClock clock;
    MemoryNoteStorage storage;
    NoteEditor::NoteStore notes(storage);
    DataManager manager;
    manager.setNoteStore(&notes);

    struct Case
    {
        const char *name;
        DataChangeNote values;
        QString body;
    };
    const Case cases[] = {
        {"title only", {QStringLiteral("Trip"), std::nullopt}, QString()},
        {"title and text", {QStringLiteral("Trip"), QStringLiteral("Pack bags")}, QStringLiteral("Pack bags")},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DataChange change(DataChangeOperation::create, QStringLiteral("draft"), testCase.values);
        ASSERT_TRUE(manager.applyChangeEvent(change));
        const std::optional<QUuid> id = NoteEditor::noteIdFromText(change.entityId());
        ASSERT_TRUE(id);
        EXPECT_EQ(change.entityId(), change.entityId().toUpper());
        ASSERT_TRUE(notes.summary(*id));
        EXPECT_EQ(notes.summary(*id)->title(), QStringLiteral("Trip"));
        EXPECT_EQ(notes.summary(*id)->text(), testCase.body);
        ASSERT_TRUE(notes.markdown(*id));
        EXPECT_TRUE(notes.markdown(*id)->startsWith(QStringLiteral("# Trip")));

        change.undo()();
        EXPECT_FALSE(notes.summary(*id));
        EXPECT_EQ(storage.find(*id), nullptr);
    }

    for (DataChangeOperation operation : {DataChangeOperation::edit, DataChangeOperation::delete_}) {
        DataChange change(operation, QStringLiteral("draft"), DataChangeNote{QStringLiteral("T"), std::nullopt});
        const auto result = manager.applyChangeEvent(change);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, DataChangeError::Code::unsupported);
    }
    EXPECT_TRUE(notes.allSummaries().empty());

    manager.setNoteStore(nullptr);
    DataChange orphan(DataChangeOperation::create, QStringLiteral("draft"), DataChangeNote{QStringLiteral("T"), std::nullopt});
    EXPECT_FALSE(manager.applyChangeEvent(orphan));
    EXPECT_FALSE(orphan.isApplied());
}

} // namespace
