#include "Vostrel/navigation/collectionitem.h"
#include "Vostrel/navigation/itemdragstate.h"
#include "Vostrel/navigation/sectiondragstate.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

class DragStateTest : public ::testing::Test
{
protected:
    DragStateTest()
    {
        for (Task *t : {&first, &second})
            t->setAutoSaveEnabled(false);
        note.setAutoSaveEnabled(false);
    }

    Platform::ScopedManualClock clock;
    Task first;
    Task second;
    Note note{std::nullopt, std::nullopt, u"Note"_qs, QString()};
};

} // namespace

TEST_F(DragStateTest, DraggedTasksLeaveNotesOutAndKeepOrder)
{
    const struct
    {
        QList<CollectionItem> dragged;
        QList<Task *> tasks;
    } cases[] = {
        {{CollectionItem::note(&note), CollectionItem::task(&first), CollectionItem::task(&second)}, {&first, &second}},
        {{CollectionItem::task(&second), CollectionItem::note(&note), CollectionItem::task(&first)}, {&second, &first}},
        {{CollectionItem::note(&note), CollectionItem::note(&note)}, {}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        ItemDragState state;
        state.draggedItems = c.dragged;
        EXPECT_EQ(state.draggedTasks(), c.tasks);
    }
}

TEST_F(DragStateTest, AGoneTaskIsNoLongerDragged)
{
    ItemDragState state;
    {
        Task transient;
        transient.setAutoSaveEnabled(false);
        state.draggedItems = {CollectionItem::task(&transient), CollectionItem::task(&first)};
    }
    EXPECT_EQ(state.draggedTasks(), QList<Task *>{&first});
}

TEST_F(DragStateTest, CollectionItemsCompareByKindAndId)
{
    Task copy;
    copy.setAutoSaveEnabled(false);
    copy.setId(first.id());
    EXPECT_EQ(CollectionItem::task(&first), CollectionItem::task(&copy));
    EXPECT_EQ(qHash(CollectionItem::task(&first)), qHash(CollectionItem::task(&copy)));
    EXPECT_NE(CollectionItem::task(&first), CollectionItem::task(&second));

    Task sameIdAsNote;
    sameIdAsNote.setAutoSaveEnabled(false);
    sameIdAsNote.setId(note.id());
    EXPECT_NE(CollectionItem::task(&sameIdAsNote), CollectionItem::note(&note));
    EXPECT_EQ(CollectionItem::note(&note).notePayload(), &note);
    EXPECT_EQ(CollectionItem::note(&note).taskPayload(), nullptr);
}

TEST_F(DragStateTest, SectionDragStateKeepsWhatTheDragBeganWith)
{
    List list;
    list.setAutoSaveEnabled(false);
    auto section = std::make_unique<ListSection>(list, u"Later"_qs);
    const SectionDragState state(section.get(), &list, 2, 140.5);
    EXPECT_EQ(state.draggedSection(), section.get());
    EXPECT_EQ(state.list(), &list);
    EXPECT_EQ(state.initialIndex(), 2);
    EXPECT_DOUBLE_EQ(state.initialMouseY(), 140.5);
    section.reset();
    EXPECT_EQ(state.draggedSection(), nullptr);
}
