#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/navigation/taskordering.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/store/taskstorefixture.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

// The selection commands over a data manager with a real local store.
class TaskCommandsTest : public TaskStoreTest
{
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
        navigation = std::make_unique<NavigationManager>(*settings);
        tasks = std::make_unique<TaskManager>(*settings);
        navigation->setDataManager(&manager);
        navigation->setTaskManager(tasks.get());
        tasks->setDataManager(&manager);
        tasks->setNavigationManager(navigation.get());
    }

    void TearDown() override
    {
        tasks.reset();
        navigation.reset();
        TaskStoreTest::TearDown();
    }

    std::unique_ptr<Platform::Settings> settings;
    std::unique_ptr<NavigationManager> navigation;
    std::unique_ptr<TaskManager> tasks;
};

TEST_F(TaskCommandsTest, GroupingTasksHidesThemUntilTheTaskIsMade)
{
    List *list = addList(QStringLiteral("L"));
    Task *a = addTask(QStringLiteral("A"), list);
    Task *b = addTask(QStringLiteral("B"), list);
    b->setSubtasks({Subtask(QStringLiteral("b1")), Subtask(QStringLiteral("b2"))});
    a->linkStatus(done);
    a->setStatusId(done->id());

    tasks->groupIntoTask({a});
    EXPECT_FALSE(tasks->taskModalMode());

    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    tasks->setSelectedTasks({a});
    tasks->groupIntoTask({b, a});
    EXPECT_TRUE(tasks->selectedTasks().isEmpty());
    EXPECT_TRUE(tasks->visibleTasks(ItemCollection::list(list)).isEmpty());
    QStringList subtasks;
    for (const Subtask &subtask : tasks->subtasksForGrouping())
        subtasks.append(subtask.title() + (subtask.isCompleted() ? u"+" : u"-"));
    EXPECT_EQ(subtasks, (QStringList{"A+", "B-", "b1-", "b2-"}));

    tasks->finishGrouping();
    settle();
    EXPECT_FALSE(manager.task(a->id()));
    EXPECT_TRUE(tasks->tasksBeingGrouped().isEmpty());
    undo.undo();
    settle();
    EXPECT_TRUE(manager.task(b->id()));
}

TEST_F(TaskCommandsTest, DeletesTheSelectionBeforeTheHoveredTask)
{
    Task *selected = addTask(QStringLiteral("selected"));
    Task *hovered = addTask(QStringLiteral("hovered"));
    tasks->deleteSelectedOrHoveredTasks();
    EXPECT_EQ(manager.allTasks().size(), 2);
    tasks->setSelectedTasks({selected});
    tasks->setHoveredTask(hovered);
    tasks->deleteSelectedOrHoveredTasks();
    EXPECT_FALSE(manager.task(selected->id()));
    EXPECT_TRUE(manager.task(hovered->id()));
}

TEST_F(TaskCommandsTest, DuplicatesInShownOrderAndSaysWhenTheBatchWasCut)
{
    List *list = addList(QStringLiteral("L"));
    QList<Task *> shown;
    for (int i = 0; i < 3; ++i)
        shown.append(addTask(QStringLiteral("T%1").arg(i), list));
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    tasks->duplicateTasks({shown.at(2), shown.at(0)});
    settle();
    QStringList copies;
    for (Task *task : tasks->visibleTasks(ItemCollection::list(list))) {
        if (!shown.contains(task))
            copies.append(task->title());
    }
    EXPECT_EQ(copies, (QStringList{"T0", "T2"}));
    EXPECT_FALSE(toastTitle().contains(u"Only"));

    // More than the limit: the copies stop at 200 and the user is told so.
    QSet<Task *> many;
    for (int i = 0; i < 205; ++i)
        many.insert(addTask(QStringLiteral("M%1").arg(i), list));
    const qsizetype before = manager.allTasks().size();
    tasks->duplicateTasks(many);
    settle();
    EXPECT_EQ(manager.allTasks().size() - before, TaskManager::maxDuplicatedTasks);
    EXPECT_TRUE(toastTitle().contains(u"200 of 205")) << toastTitle().toStdString();
}

TEST_F(TaskCommandsTest, TaskCreatedToastNamesTheListOrTheInbox)
{
    List *list = addList(QStringLiteral("Groceries"));
    tasks->showTaskCreatedToast(*addTask(QStringLiteral("in list"), list));
    ASSERT_TRUE(toasts.toast());
    EXPECT_EQ(*toasts.toast(), ToastType::taskCreatedInList(ItemCollection::list(list)));
    tasks->showTaskCreatedToast(*addTask(QStringLiteral("loose")));
    EXPECT_EQ(*toasts.toast(), ToastType::taskCreatedInList(ItemCollection::inbox()));
}

namespace {
QStringList sectionTitles(const List &list)
{
    QStringList titles;
    for (const ListSection *section : list.sections())
        titles.append(section->title().isEmpty() ? QStringLiteral("_") : section->title());
    return titles;
}
} // namespace

TEST_F(TaskCommandsTest, SectionCommandsAddSectionsWhereThePageAsksAndFocusUntitledOnes)
{
    List *list = addList(QStringLiteral("L"));
    manager.createSection(*list, QStringLiteral("Existing"), std::nullopt, true);

    // Named: first in the list, no title editing asked for.
    tasks->createSection(*list, QStringLiteral("Named"));
    EXPECT_EQ(sectionTitles(*list), (QStringList{"Named", "Existing"}));
    EXPECT_FALSE(tasks->sectionTitleFocusRequest());
    tasks->createSection(*list, QString());
    EXPECT_EQ(sectionTitles(*list), (QStringList{"_", "Named", "Existing"}));
    EXPECT_EQ(tasks->sectionTitleFocusRequest(), list->sections().first()->id());
    tasks->setSectionTitleFocusRequest(std::nullopt);

    // Today is no list: the page command does nothing.
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::scheduled(DateScope::today)));
    tasks->createSectionInCurrentList();
    EXPECT_EQ(list->sections().size(), 3);
    EXPECT_FALSE(tasks->sectionTitleFocusRequest());

    // A board without a selection appends the untitled section at the end.
    settle(); // its own undo step
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    ItemCollectionDisplay board;
    board.layout = UILayout::kanban;
    tasks->setCollectionDisplay(board, ItemCollection::list(list));
    tasks->createSectionInCurrentList();
    EXPECT_EQ(sectionTitles(*list), (QStringList{"_", "Named", "Existing", "_"}));
    EXPECT_EQ(tasks->sectionTitleFocusRequest(), list->sections().last()->id());

    // Undo takes the section away again.
    undo.undo();
    settle();
    EXPECT_EQ(sectionTitles(*list), (QStringList{"_", "Named", "Existing"}));
}

TEST_F(TaskCommandsTest, NewSectionFromASelectedTaskSplitsItsSectionBelowIt)
{
    List *list = addList(QStringLiteral("L"));
    ListSection *first = manager.createSection(*list, QStringLiteral("First"), std::nullopt, true);
    QList<Task *> shown;
    for (int i = 0; i < 4; ++i) {
        Task *task = addTask(QStringLiteral("T%1").arg(i), list);
        task->setSectionId(first->id());
        shown.append(task);
    }
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    tasks->setSelectedTasks({shown.at(1)});
    tasks->createSectionInCurrentList();

    ASSERT_EQ(list->sections().size(), 2);
    const ListSection *split = list->sections().at(1);
    EXPECT_EQ(tasks->sectionTitleFocusRequest(), split->id());
    EXPECT_EQ(shown.at(0)->sectionId(), first->id());
    EXPECT_EQ(shown.at(1)->sectionId(), first->id());
    EXPECT_EQ(shown.at(2)->sectionId(), split->id());
    EXPECT_EQ(shown.at(3)->sectionId(), split->id());

    // Grouping tasks into a section: off a list page nothing happens.
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::inbox()));
    tasks->createSection(QSet<Task *>{shown.at(0)});
    EXPECT_EQ(list->sections().size(), 2);
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    tasks->createSection(QSet<Task *>{});
    EXPECT_EQ(list->sections().size(), 2);
    tasks->createSection(QSet<Task *>{shown.at(3), shown.at(0)});
    ASSERT_EQ(list->sections().size(), 3);
    EXPECT_EQ(shown.at(0)->sectionId(), shown.at(3)->sectionId());
    EXPECT_NE(shown.at(0)->sectionId(), first->id());
    EXPECT_EQ(tasks->sectionTitleFocusRequest(), shown.at(0)->sectionId());
}

TEST_F(TaskCommandsTest, ModalModesAreNamedAndComparedByRecordIds)
{
    List *a = addList(QStringLiteral("A"));
    List *b = addList(QStringLiteral("B"));
    ListSection *section = manager.createSection(*a, QStringLiteral("S"), std::nullopt, true);

    const struct
    {
        QString id;
        QString expected;
    } ids[] = {
        {ListModalMode::create().id(), u"create-root"_qs},
        {ListModalMode::create(a).id(), u"create-"_qs + a->id()},
        {ListModalMode::edit(b).id(), u"edit-"_qs + b->id()},
        {SectionModalMode::create(a).id(), u"create-section-"_qs + a->id()},
        {SectionModalMode::edit(section, a).id(), u"edit-section-"_qs + section->id()},
        {StatusModalMode::create(StatusCategory::review).id(), u"create-status-review"_qs},
        {StatusModalMode::edit(done).id(), u"edit-status-"_qs + done->id()},
    };
    for (const auto &c : ids)
        EXPECT_EQ(c.id, c.expected);

    EXPECT_EQ(ListModalMode::create(), ListModalMode::create());
    EXPECT_NE(ListModalMode::create(a), ListModalMode::edit(a));
    EXPECT_NE(SectionModalMode::create(a), SectionModalMode::create(b));
    EXPECT_NE(SectionModalMode::edit(section, a), SectionModalMode::create(a));
    EXPECT_NE(StatusModalMode::create(StatusCategory::done), StatusModalMode::create(StatusCategory::cancelled));
    EXPECT_NE(StatusModalMode::edit(done), StatusModalMode::edit(cancelled));

    // A copy of the list with the same id is the same mode: the setter stays quiet.
    List::Init init;
    init.id = a->id();
    auto twin = std::make_unique<List>(init);
    QSignalSpy sections(tasks.get(), &TaskManager::sectionModalModeChanged);
    QSignalSpy statuses(tasks.get(), &TaskManager::statusModalModeChanged);
    QSignalSpy lists(tasks.get(), &TaskManager::listModalModeChanged);
    tasks->setSectionModalMode(SectionModalMode::create(a));
    tasks->setSectionModalMode(SectionModalMode::create(twin.get()));
    tasks->setStatusModalMode(StatusModalMode::edit(done));
    tasks->setStatusModalMode(StatusModalMode::edit(done));
    tasks->setListModalMode(ListModalMode::edit(a));
    tasks->setListModalMode(ListModalMode::edit(twin.get()));
    EXPECT_EQ(sections.size(), 1);
    EXPECT_EQ(statuses.size(), 1);
    EXPECT_EQ(lists.size(), 1);
    tasks->setSectionModalMode(std::nullopt);
    tasks->setStatusModalMode(StatusModalMode::create(StatusCategory::done));
    EXPECT_EQ(sections.size(), 2);
    EXPECT_EQ(statuses.size(), 2);
    EXPECT_FALSE(tasks->sectionModalMode());
}

TEST_F(TaskCommandsTest, SortedListPagesOrderTiesAsTheListsOwnOrderWould)
{
    // Ranks repeat across sections and priorities repeat, so most of the order comes from the
    // tie-breaks: the one-pass sort of a page must match sorting the list's own order.
    List *list = addList(QStringLiteral("L"));
    QList<ListSection *> sections;
    for (int i = 0; i < 4; ++i)
        sections.append(manager.createSection(*list, QStringLiteral("S%1").arg(i), std::nullopt, true));
    QRandomGenerator random(7);
    for (int i = 0; i < 160; ++i) {
        Task *task = addTask(QStringLiteral("T%1").arg(random.bounded(12)), i % 5 == 0 ? nullptr : list);
        task->setRankInList(QStringLiteral("r%1").arg(random.bounded(6)));
        if (task->list() && random.bounded(5) > 0)
            task->setSectionId(sections.at(random.bounded(sections.size()))->id());
        if (const int priority = random.bounded(4); priority < 3)
            task->setPriority(static_cast<Priority>(priority));
    }
    const auto ids = [](const QList<Task *> &tasks) {
        QStringList out;
        for (const Task *task : tasks)
            out.append(task->id());
        return out;
    };
    for (const ItemCollection &collection : {ItemCollection::list(list), ItemCollection::inbox()}) {
        for (const TaskSort sort : {TaskSort::priority, TaskSort::title, TaskSort::creationDate, TaskSort::date}) {
            ItemCollectionDisplay display;
            display.sort = sort;
            tasks->setCollectionDisplay(display, collection);
            const QList<Task *> twoSorts = TaskOrdering::sorted(manager.tasksOfCollection(collection), sort, collection);
            const QList<Task *> shown = tasks->visibleTasks(collection);
            ASSERT_GT(shown.size(), 20);
            EXPECT_EQ(ids(shown), ids(twoSorts)) << collection.id().toStdString() << " " << int(sort);
        }
    }
}
