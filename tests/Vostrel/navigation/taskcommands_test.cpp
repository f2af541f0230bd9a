#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/store/taskstorefixture.h"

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
