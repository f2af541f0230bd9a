#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace Vostrel;

namespace {

class SidebarOutlineTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        model = std::make_unique<SidebarOutlineModel>();
        model->setManagers(&data, navigation.get(), tasks.get(), &features, nullptr);
    }

    List *list(const QString &id, List *parent = nullptr)
    {
        List *made = addList(id, id);
        if (parent)
            made->setParentList(parent);
        return made;
    }

    static NavigationPage pageOf(List *list) { return NavigationPage::items(ItemCollection::list(list)); }
    QModelIndex row(List *list) const { return model->indexOfPage(pageOf(list)); }

    QStringList rootIds() const
    {
        QStringList ids;
        for (const SidebarNode &node : model->tree().rootNodes)
            ids.append(node.id);
        return ids;
    }

    std::unique_ptr<QMimeData> dragOf(List *list)
    {
        model->beginDrag({row(list)});
        return std::unique_ptr<QMimeData>(model->mimeData({row(list)}));
    }

    std::unique_ptr<SidebarOutlineModel> model;
};

TEST_F(SidebarOutlineTest, TreeShowsSectionsNestedListsAndTheEmptyState)
{
    model->reload();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(rootIds().contains(QStringLiteral("emptyState.lists")));
    EXPECT_TRUE(rootIds().contains(QStringLiteral("header.lists")));

    List *home = list(QStringLiteral("a-home"));
    List *garden = list(QStringLiteral("b-garden"), home);
    List *beds = list(QStringLiteral("c-beds"), garden);
    model->reload();
    EXPECT_FALSE(rootIds().contains(QStringLiteral("emptyState.lists")));
    ASSERT_TRUE(row(beds).isValid());
    EXPECT_EQ(model->depth(row(beds)), 2);
    EXPECT_EQ(row(beds).parent(), row(garden));
    EXPECT_FALSE(rootIds().contains(QStringLiteral("page.") + pageOf(beds).id()));

    // A collapsed section shows its header only, yet knows every page below it.
    navigation->setSectionCollapsed(SidebarSection::lists, true);
    model->reload();
    EXPECT_FALSE(row(home).isValid());
    EXPECT_TRUE(rootIds().contains(QStringLiteral("header.lists")));
    EXPECT_TRUE(model->tree().rowPageIds.contains(pageOf(beds).id()));
}

TEST_F(SidebarOutlineTest, ParentLoopsInStoredRowsDoNotHang)
{
    List *a = list(QStringLiteral("a"));
    List *b = list(QStringLiteral("b"), a);
    a->setParentList(b); // a stored cycle: neither is a root
    List *c = list(QStringLiteral("c"));
    model->reload();
    EXPECT_TRUE(row(c).isValid());
    EXPECT_FALSE(model->isDescendantList(QStringLiteral("x"), QStringLiteral("a")));
    EXPECT_TRUE(model->isDescendantList(QStringLiteral("b"), QStringLiteral("a")));
}

TEST_F(SidebarOutlineTest, ListDropZonesFollowThePointerWithinTheRow)
{
    List *first = list(QStringLiteral("a"));
    List *second = list(QStringLiteral("b"));
    List *child = list(QStringLiteral("c"), second);
    model->reload();
    auto drag = dragOf(first);
    ASSERT_TRUE(drag && drag->hasFormat(List::transferTypeIdentifier));

    const auto at = [&](List *over, double fraction, bool expanded) {
        SidebarOutlineModel::Pointer pointer;
        pointer.over = row(over);
        pointer.fraction = fraction;
        pointer.overExpanded = expanded;
        return model->resolveListDrop(pointer);
    };
    EXPECT_EQ(at(second, 0.29, true), SidebarDropTarget::insert(std::nullopt, 1));
    EXPECT_EQ(at(second, 0.3, true), SidebarDropTarget::nest(QStringLiteral("b")));
    EXPECT_EQ(at(second, 0.7, true), SidebarDropTarget::nest(QStringLiteral("b")));
    EXPECT_EQ(at(second, 0.71, true), SidebarDropTarget::insert(QStringLiteral("b"), 0));
    EXPECT_EQ(at(second, 0.71, false), SidebarDropTarget::insert(std::nullopt, 2));
    // Over its own row a dragged list only moves.
    EXPECT_EQ(at(first, 0.5, false), SidebarDropTarget::insert(std::nullopt, 1));
    EXPECT_EQ(at(first, 0.49, false), SidebarDropTarget::insert(std::nullopt, 0));
    model->endDrag();

    // A dragged parent never lands under its own sub-list.
    auto parentDrag = dragOf(second);
    EXPECT_FALSE(at(child, 0.5, false));
    EXPECT_FALSE(model->canDropMimeData(parentDrag.get(), Qt::MoveAction, -1, 0, row(child)));
    EXPECT_FALSE(model->dropMimeData(parentDrag.get(), Qt::MoveAction, -1, 0, row(child)));
    EXPECT_FALSE(data.allLists().value(QStringLiteral("b"))->parentId().has_value());
    model->endDrag();

    // Lists cannot be dropped at all while the lists section is folded.
    navigation->setSectionCollapsed(SidebarSection::lists, true);
    model->reload();
    auto folded = std::make_unique<QMimeData>();
    folded->setData(List::transferTypeIdentifier, QByteArrayLiteral("{\"id\":\"a\"}"));
    EXPECT_FALSE(model->canDropMimeData(folded.get(), Qt::MoveAction, -1, 0, QModelIndex()));
}

TEST_F(SidebarOutlineTest, DroppingAListOnAnotherNestsItAndDragsNeverRemoveRows)
{
    List *first = list(QStringLiteral("a"));
    List *second = list(QStringLiteral("b"));
    model->reload();
    const int rowsBefore = model->rowCount();
    auto drag = dragOf(first);
    EXPECT_FALSE(model->removeRows(row(first).row(), 1));
    EXPECT_EQ(model->rowCount(), rowsBefore);

    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, row(second)));
    model->endDrag();
    EXPECT_EQ(first->parentId(), std::optional<QString>(QStringLiteral("b")));
    EXPECT_EQ(row(first).parent(), row(second));

    // Broken payloads are refused and change nothing.
    for (const QByteArray &payload : {QByteArrayLiteral("not json"), QByteArrayLiteral("{\"id\":\"gone\"}"),
                                      QByteArrayLiteral("[]")}) {
        QMimeData bad;
        bad.setData(List::transferTypeIdentifier, payload);
        EXPECT_FALSE(model->dropMimeData(&bad, Qt::MoveAction, -1, 0, row(second))) << payload.constData();
    }
    EXPECT_EQ(first->parentId(), std::optional<QString>(QStringLiteral("b")));
}

TEST_F(SidebarOutlineTest, TasksDroppedOnTheSidebarStayInTheirCollectionsView)
{
    List *errands = list(QStringLiteral("errands"));
    auto made = std::make_unique<Task>();
    made->setAutoSaveEnabled(false);
    made->setTitle(QStringLiteral("Buy milk"));
    Task *task = data.addTask(std::move(made));
    model->reload();

    SidebarOutlineView view(model.get());
    view.resize(260, 700);
    view.show();
    QApplication::processEvents();
    const QModelIndex target = row(errands);
    ASSERT_TRUE(target.isValid());
    const QPoint point = view.visualRect(target).center();

    std::unique_ptr<QMimeData> payload = makeTaskMimeData({task}, TaskPasteboardText::displayTitle);
    ASSERT_TRUE(payload->hasFormat(taskTransferTypeIdentifier()));
    ASSERT_EQ(view.indexAt(point), target);
    SidebarOutlineModel::Pointer pointer;
    pointer.over = target;
    ASSERT_TRUE(model->resolveDrop(payload.get(), pointer));
    // The source view proposes a move, which would make Qt delete its row after the drop.
    QDragEnterEvent enter(point, Qt::MoveAction | Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::MoveAction | Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(view.dropTargetNodeId(), QStringLiteral("page.") + pageOf(errands).id());

    QDropEvent drop(point, Qt::MoveAction | Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(task->listId(), std::optional<QString>(QStringLiteral("errands")));
    EXPECT_TRUE(data.allTasks().contains(task->id()));
    EXPECT_TRUE(view.dropTargetNodeId().isEmpty());

    // Notes get no target on a page that does not take them.
    const QModelIndex today = model->indexOfPage(page("all"));
    ASSERT_TRUE(today.isValid());
    Note *note = addNote();
    std::unique_ptr<QMimeData> notePayload(makeNoteMimeData(*note));
    QDragMoveEvent over(view.visualRect(today).center(), Qt::MoveAction, notePayload.get(), Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &over);
    EXPECT_FALSE(over.isAccepted());
}

TEST_F(SidebarOutlineTest, ClickingARowNavigatesAndTheSelectionFollows)
{
    List *errands = list(QStringLiteral("errands"));
    model->reload();
    SidebarOutlineView view(model.get());
    view.resize(260, 700);
    view.show();
    QApplication::processEvents();
    view.activateRow(row(errands));
    ASSERT_TRUE(navigation->currentPage());
    EXPECT_EQ(*navigation->currentPage(), pageOf(errands));
    EXPECT_EQ(view.currentIndex(), row(errands));

    navigation->setCurrentPage(page("calendar"));
    QApplication::processEvents();
    EXPECT_EQ(view.currentIndex(), model->indexOfPage(page("calendar")));
    // The chevron in a parent list's icon slot folds its sub-lists without navigating, and the
    // list keeps that choice.
    List *child = list(QStringLiteral("groceries"), errands);
    model->reload();
    QApplication::processEvents();
    ASSERT_TRUE(view.isExpanded(row(errands)));
    const QPoint chevron(9 + 8 + 8, view.visualRect(row(errands)).center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, chevron);
    EXPECT_FALSE(view.isExpanded(row(errands)));
    EXPECT_FALSE(errands->isRowExpanded());
    EXPECT_EQ(*navigation->currentPage(), page("calendar"));
    model->reload();
    EXPECT_FALSE(view.isExpanded(row(errands)));
    EXPECT_FALSE(view.visualRect(row(child)).isValid());

    // Headers never take the selection.
    const QModelIndex header = model->indexOfNode(QStringLiteral("header.lists"));
    EXPECT_FALSE(model->flags(header) & Qt::ItemIsSelectable);
}

TEST_F(SidebarOutlineTest, AFocusedPageThatLeavesTheSidebarGivesWayToItsFirstPage)
{
    List *home = list(QStringLiteral("a-home"));
    List *work = list(QStringLiteral("b-work"));
    model->reload();
    navigation->setCurrentPage(pageOf(work));
    // Collapsing the section hides the row but keeps the page in the sidebar.
    navigation->setSectionCollapsed(SidebarSection::lists, true);
    model->reload();
    EXPECT_EQ(navigation->focusedPane()->page, pageOf(work));
    navigation->setSectionCollapsed(SidebarSection::lists, false);
    model->reload();

    work->setArchivedAt(Platform::Date::now());
    model->reload();
    std::optional<NavigationPage> first;
    for (const SidebarNode &node : model->tree().rootNodes) {
        if (node.kind == SidebarNode::Kind::page && node.page && !first)
            first = node.page;
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(navigation->focusedPane()->page, *first);
    EXPECT_TRUE(row(home).isValid());
}

TEST_F(SidebarOutlineTest, BadgesCountTheInboxAndTodayWhenTheTasksChange)
{
    model->reload();
    List *home = list(QStringLiteral("a-home"));
    const auto task = [&](List *in, bool today) {
        auto made = std::make_unique<Task>();
        made->setAutoSaveEnabled(false);
        made->setList(in);
        made->setListId(in ? std::optional<QString>(in->id()) : std::nullopt);
        if (today)
            made->setDate(Platform::Date::now());
        data.addTask(std::move(made));
    };
    const NavigationPage inbox = NavigationPage::items(ItemCollection::inbox());
    const NavigationPage today = NavigationPage::items(ItemCollection::scheduled(DateScope::today));
    const NavigationPage agenda = NavigationPage::items(ItemCollection::agenda());
    task(nullptr, false);
    task(nullptr, true);
    QSignalSpy repaints(model.get(), &QAbstractItemModel::dataChanged);
    task(home, false); // not in the inbox, not due
    EXPECT_EQ(repaints.count(), 0) << "unchanged counts repaint nothing";
    Q_EMIT data.allTasksChanged();
    EXPECT_EQ(model->badgeCount(inbox), 2);
    EXPECT_EQ(model->badgeCount(today), 1);
    EXPECT_EQ(model->badgeCount(agenda), 1);
    EXPECT_FALSE(model->badgeCount(pageOf(home)));
    task(nullptr, false);
    EXPECT_EQ(model->badgeCount(inbox), 3);
    EXPECT_EQ(repaints.count(), 1);
}

} // namespace
