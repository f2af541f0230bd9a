#include "navigationfixture.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/store/datanotestorage.h"
#include "platform/calendarstore.h"

#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

// The new-item command with every manager it hands work to: notes over a real note store,
// the calendar over an in-memory calendar store, and the analytics page's sheet.
class NewItemTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        noteStorage = std::make_unique<DataNoteStorage>(data);
        noteStore = std::make_unique<NoteEditor::NoteStore>(*noteStorage);
        data.setNoteStore(noteStore.get());
        auto opened = Platform::CalendarStore::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened);
        calendarStore = std::move(*opened);
        Platform::StoredCalendar home{QString(), QStringLiteral("Home"), QStringLiteral("blue"), true};
        ASSERT_TRUE(calendarStore->saveCalendar(home));
        data.setCalendarStore(calendarStore.get());
        calendar = std::make_unique<CalendarManager>(*settings);
        calendar->setDataManager(&data);
        notes.setDataManager(&data);
        notes.setNavigationManager(navigation.get());
        navigation->setNotesManager(&notes);
    }

    void TearDown() override
    {
        data.setNoteStore(nullptr);
        data.setCalendarStore(nullptr);
    }

    QList<Note *> notesIn(const std::optional<QString> &listId) const
    {
        QList<Note *> found;
        for (Note *note : data.rootNotes()) {
            if (note->listId() == listId)
                found.append(note);
        }
        return found;
    }

    std::unique_ptr<DataNoteStorage> noteStorage;
    std::unique_ptr<NoteEditor::NoteStore> noteStore;
    std::unique_ptr<Platform::CalendarStore> calendarStore;
    std::unique_ptr<CalendarManager> calendar;
    AnalyticsManager analytics;
    NotesManager notes;
};

TEST_F(NewItemTest, EachPageMakesItsOwnKindOfItem)
{
    navigation->setCurrentPage(page("analytics"));
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    ASSERT_TRUE(analytics.focusSegmentModalMode());
    EXPECT_TRUE(analytics.focusSegmentModalMode()->isCreate());
    EXPECT_FALSE(tasks->taskModalMode());
    EXPECT_FALSE(calendar->editedItem());

    navigation->setCurrentPage(page("calendar"));
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    ASSERT_TRUE(calendar->editedItem());
    EXPECT_TRUE(calendar->editedItem()->eventRecord()->isDraft());
    EXPECT_FALSE(tasks->taskModalMode());

    // The managers the application wired are used when none are given.
    calendar->discardUnsavedEvents();
    calendar->setEditedItem(std::nullopt);
    navigation->setCalendarManager(calendar.get());
    navigation->createItemForCurrentPage();
    EXPECT_TRUE(calendar->editedItem());

    Agent *agent = data.addAgent(std::make_unique<Agent>(QStringLiteral("a1")));
    navigation->setCurrentPage(NavigationPage::agent(agent));
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    ASSERT_TRUE(tasks->taskModalMode());
    EXPECT_TRUE(std::holds_alternative<TaskModalMode::Create>(tasks->taskModalMode()->value));
}

TEST_F(NewItemTest, NotesAreFiledInTheFocusedListAndOpened)
{
    List *list = addList(QStringLiteral("L"));
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    disable({Feature::tasks});
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    const QList<Note *> made = notesIn(QStringLiteral("L"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_FALSE(tasks->taskModalMode());
    EXPECT_EQ(navigation->currentPage(), NavigationPage::note(made.first()));

    // With a note open, the open editor is asked for a sub-page and no second note is made.
    QSignalSpy subpage(&notes.editorController(), &NoteEditor::NoteEditorController::insertSubpageRequested);
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    EXPECT_EQ(subpage.count(), 1);
    EXPECT_EQ(notesIn(QStringLiteral("L")).size(), 1);

    // From the Notes page the note belongs to no list.
    navigation->setCurrentPage(page("notes"));
    notes.createNote();
    EXPECT_EQ(notesIn(std::nullopt).size(), 1);

    // Without a notes manager nothing is made, and no task sheet opens either.
    navigation->setCurrentPage(page("notes"));
    navigation->setNotesManager(nullptr);
    navigation->createItemForCurrentPage(calendar.get(), &analytics);
    EXPECT_EQ(notesIn(std::nullopt).size(), 1);
    EXPECT_FALSE(tasks->taskModalMode());
}

} // namespace
