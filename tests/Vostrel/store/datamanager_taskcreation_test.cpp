#include "taskstorefixture.h"

#include "Vostrel/records/listsection.h"
#include "Vostrel/store/taskplacement.h"

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class TaskCreationTest : public TaskStoreTest
{
protected:
    // Fills the cache up to `count` tasks without saving them.
    void fillCache(qsizetype count)
    {
        while (manager.allTasks().size() < count) {
            auto task = std::make_unique<Task>();
            task->setAutoSaveEnabled(false);
            task->linkStatus(todo);
            manager.addTask(std::move(task));
        }
    }
};

} // namespace

TEST_F(TaskCreationTest, ANewTaskIsCachedSavedAndCountedAndClearsTheUndoHistory)
{
    Task *earlier = addTask();
    manager.deleteTasks({earlier});
    ASSERT_TRUE(undo.canUndo());
    List *list = addList(QStringLiteral("Home"));

    NewTask values;
    values.list = list;
    values.title = QStringLiteral("Buy milk");
    values.priority = Priority::important;
    auto created = manager.createTask(values);
    ASSERT_TRUE(created.has_value());
    Task *task = *created;
    EXPECT_EQ(manager.task(task->id()), task);
    EXPECT_EQ(task->listId(), list->id());
    EXPECT_EQ(task->status(), todo);
    EXPECT_EQ(task->createdBy(), userId);
    EXPECT_EQ(task->workspaceId(), workspaceId);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(Platform::Analytics::shared().count(QStringLiteral("Task Created")), 1);
    ASSERT_EQ(played.size(), 1);
    EXPECT_TRUE(played.first().startsWith(u"tap_0"));

    settle();
    const auto stored = row(QStringLiteral("tasks"), task->id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("title")).toString(), QStringLiteral("Buy milk"));
    EXPECT_EQ(stored->value(QStringLiteral("list_id")).toString(), list->id());
    EXPECT_EQ(stored->value(QStringLiteral("status_id")).toString(), todo->id());
}

TEST_F(TaskCreationTest, ARefusedCreationShowsWhyAndPlaysNoSoundAndCountsNothing)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        qsizetype cached;
        TaskOperationError::Kind kind;
    };
    for (const Case &c : {Case{"signed out", false, 0, TaskOperationError::Kind::notSignedIn},
                          Case{"too many tasks", true, maxCachedTasks + 1, TaskOperationError::Kind::tooManyTasks}}) {
        SCOPED_TRACE(c.name);
        users.setAuthUser(c.signedIn ? std::optional(AuthUser{userId, std::nullopt}) : std::nullopt);
        fillCache(c.cached);
        played.clear();
        toasts.setToast(std::nullopt);
        Platform::Analytics::shared().clear();
        Task *anchor = manager.allTasks().isEmpty() ? addTask() : manager.allTasks().begin().value();

        NewTask values;
        values.title = QStringLiteral("Refused");
        const auto created = manager.createTask(values);
        ASSERT_FALSE(created.has_value());
        EXPECT_EQ(created.error().kind, c.kind);
        const auto copy = manager.duplicateTask(*anchor, Platform::Date::now(), false);
        EXPECT_FALSE(copy.has_value());
        const auto pasted = manager.duplicateTasks({anchor}, false, {}, std::nullopt);
        EXPECT_FALSE(pasted.has_value());

        EXPECT_TRUE(played.isEmpty());
        EXPECT_EQ(Platform::Analytics::shared().count(QStringLiteral("Task Created")), 0);
        ASSERT_TRUE(toasts.toast());
        EXPECT_EQ(toasts.toast()->kind(), ToastType::Kind::failure);
    }
}

TEST_F(TaskCreationTest, TheCapStillAllowsOneMoreAtExactlyTenThousand)
{
    fillCache(maxCachedTasks);
    NewTask values;
    EXPECT_TRUE(manager.createTask(values).has_value());
    EXPECT_FALSE(manager.createTask(values).has_value());
}

TEST_F(TaskCreationTest, ATaskCreatedFromASelectionSortsRightAfterItInListAndDay)
{
    List *list = addList(QStringLiteral("Work"));
    const Platform::Date day = Platform::sharedCalendar().fromLocal(QDate(2026, 2, 2), QTime(10, 0));
    Task *anchor = addTask(QStringLiteral("anchor"), list);
    Task *next = addTask(QStringLiteral("next"), list);
    Task *closedBetween = addTask(QStringLiteral("closed"), list);
    for (Task *task : {anchor, next, closedBetween}) {
        task->setAutoSaveEnabled(false);
        task->setDate(day);
        task->setAutoSaveEnabled(true);
    }
    anchor->setRankInList(QStringLiteral("maaa"));
    closedBetween->setRankInList(QStringLiteral("maab"));
    next->setRankInList(QStringLiteral("mccc"));
    anchor->setRankInDate(QStringLiteral("maaa"));
    next->setRankInDate(QStringLiteral("mccc"));
    manager.closeTasksNow({closedBetween}, *done);
    closedBetween->setRankInList(QStringLiteral("maab"));

    NewTask values;
    values.anchor = anchor;
    values.list = list;
    values.date = day;
    auto created = manager.createTask(values);
    ASSERT_TRUE(created.has_value());
    Task *task = *created;
    EXPECT_GT(task->rankInList(), anchor->rankInList());
    EXPECT_LT(task->rankInList(), next->rankInList());
    EXPECT_GT(task->rankInList(), closedBetween->rankInList()) << "closed tasks do not bound the place";
    EXPECT_GT(task->rankInDate(), anchor->rankInDate());
    EXPECT_LT(task->rankInDate(), next->rankInDate());
}

TEST_F(TaskCreationTest, DuplicatingOntoACalendarSlot)
{
    struct Case
    {
        const char *name;
        bool sourceTimed;
        std::optional<double> sourceDuration;
        bool targetTimed;
        std::optional<double> expectedDuration;
    };
    const Platform::Date slot = Platform::sharedCalendar().fromLocal(QDate(2026, 4, 1), QTime(15, 30));
    for (const Case &c : {Case{"all day", false, 1800.0, false, 1800.0},
                          Case{"untimed into a time slot", false, 7200.0, true, 3600.0},
                          Case{"timed without duration", true, std::nullopt, true, 900.0}}) {
        SCOPED_TRACE(c.name);
        Task *task = addTask();
        task->setAutoSaveEnabled(false);
        task->setHasTime(c.sourceTimed);
        task->setDate(slot);
        task->setDeadline(slot);
        task->setSectionId(QStringLiteral("section"));
        if (c.sourceDuration)
            task->setDuration(Task::Duration(*c.sourceDuration));
        task->setAutoSaveEnabled(true);
        auto copy = manager.duplicateTask(*task, slot, c.targetTimed);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ((*copy)->date(), c.targetTimed ? slot : Platform::sharedCalendar().startOfDay(slot));
        EXPECT_EQ((*copy)->hasTime(), c.targetTimed);
        ASSERT_EQ((*copy)->duration().has_value(), c.expectedDuration.has_value());
        if (c.expectedDuration) {
            EXPECT_DOUBLE_EQ((*copy)->duration()->count(), *c.expectedDuration);
        }
        EXPECT_FALSE((*copy)->deadline());
        EXPECT_FALSE((*copy)->sectionId());
    }
}

TEST_F(TaskCreationTest, PastingSeveralLinesMakesOneTaskPerLineAfterTheSelection)
{
    List *list = addList(QStringLiteral("Inbox list"));
    Task *selected = addTask(QStringLiteral("selected"), list);
    Task *following = addTask(QStringLiteral("following"), list);
    selected->setRankInList(QStringLiteral("maaa"));
    following->setRankInList(QStringLiteral("mzzz"));

    Task pasted;
    pasted.setAutoSaveEnabled(false);
    pasted.setTitle(QStringLiteral("one\n\ntwo\nthree"));
    auto copies = manager.duplicateTasks({&pasted}, false, {selected}, ItemCollection::list(list));
    ASSERT_TRUE(copies.has_value());
    ASSERT_EQ(copies->size(), 3);
    EXPECT_EQ(copies->at(0)->title(), QStringLiteral("one"));
    EXPECT_EQ(copies->at(2)->title(), QStringLiteral("three"));
    EXPECT_GT(copies->at(0)->rankInList(), selected->rankInList());
    EXPECT_LT(copies->at(0)->rankInList(), copies->at(1)->rankInList());
    EXPECT_LT(copies->at(1)->rankInList(), copies->at(2)->rankInList());
    EXPECT_LT(copies->at(2)->rankInList(), following->rankInList());
    for (Task *copy : *copies)
        EXPECT_EQ(copy->listId(), list->id());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(TaskCreationTest, APasteCutShortByTheLimitKeepsTheLastTasksAndSaysSo)
{
    fillCache(9950);
    QList<Task *> sources;
    std::vector<std::unique_ptr<Task>> owned;
    for (int i = 0; i < 200; ++i) {
        owned.push_back(std::make_unique<Task>());
        owned.back()->setAutoSaveEnabled(false);
        owned.back()->setTitle(QString::number(i));
        sources.append(owned.back().get());
    }
    auto copies = manager.duplicateTasks(sources, false, {}, std::nullopt);
    ASSERT_TRUE(copies.has_value());
    EXPECT_EQ(copies->size(), 51);
    EXPECT_EQ(copies->first()->title(), QStringLiteral("149"));
    EXPECT_EQ(manager.allTasks().size(), 10001);
    ASSERT_TRUE(toasts.toast());
    EXPECT_EQ(toasts.toast()->kind(), ToastType::Kind::failure);
}

TEST_F(TaskCreationTest, OrderingAgainstAReference)
{
    Task *a = addTask();
    Task *b = addTask();
    Task missing;
    EXPECT_TRUE(DataManager::isOrderedBefore(*a, *b, {a, b}));
    EXPECT_FALSE(DataManager::isOrderedBefore(*b, *a, {a, b}));
    EXPECT_TRUE(DataManager::isOrderedBefore(missing, *a, {a, b}));
    EXPECT_FALSE(DataManager::isOrderedBefore(*a, missing, {a, b}));
}

TEST_F(TaskCreationTest, DraggingOnTheTasksPageTakesTheNeighboursListAndSection)
{
    List *a = addList(QStringLiteral("A"), QStringLiteral("a"));
    List *b = addList(QStringLiteral("B"), QStringLiteral("b"));
    Task *moved = addTask(QStringLiteral("moved"), a);
    moved->setSectionId(QStringLiteral("old"));
    Task *before = addTask(QStringLiteral("before"), b);
    Task *after = addTask(QStringLiteral("after"), b);
    before->setRankInList(QStringLiteral("maaa"));
    after->setRankInList(QStringLiteral("mzzz"));

    manager.moveTasksToSection({moved}, {before, moved, after}, std::nullopt, std::nullopt, ItemCollection::tasks(),
                               false);
    EXPECT_EQ(moved->listId(), b->id());
    EXPECT_FALSE(moved->sectionId());
    EXPECT_GT(moved->rankInList(), before->rankInList());
    EXPECT_LT(moved->rankInList(), after->rankInList());
    settle();
    EXPECT_EQ(row(QStringLiteral("tasks"), moved->id())->value(QStringLiteral("list_id")).toString(), b->id());
}

TEST_F(TaskCreationTest, DroppingOnAnotherDayKeepsTheTimeOfDay)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    clock->setNow(calendar.fromLocal(QDate(2026, 5, 6), QTime(8, 0)));
    Task *dated = addTask();
    Task *deadlineOnly = addTask();
    Task *undated = addTask();
    dated->setAutoSaveEnabled(false);
    dated->setDate(calendar.fromLocal(QDate(2026, 5, 5), QTime(14, 30)));
    dated->setAutoSaveEnabled(true);
    deadlineOnly->setAutoSaveEnabled(false);
    deadlineOnly->setDeadline(calendar.fromLocal(QDate(2026, 5, 5), QTime(9, 15)));
    deadlineOnly->setAutoSaveEnabled(true);
    const Platform::Date tomorrow = calendar.fromLocal(QDate(2026, 5, 7), QTime(0, 0));

    manager.moveTasksToSection({dated, deadlineOnly, undated}, {dated, deadlineOnly, undated}, QStringLiteral("tomorrow"),
                               tomorrow, ItemCollection::scheduled(DateScope::today), false);
    EXPECT_EQ(dated->date(), calendar.fromLocal(QDate(2026, 5, 7), QTime(14, 30)));
    EXPECT_EQ(deadlineOnly->deadline(), calendar.fromLocal(QDate(2026, 5, 7), QTime(9, 15)));
    EXPECT_FALSE(undated->date());
    EXPECT_LT(dated->rankInDate(), deadlineOnly->rankInDate());
}

TEST_F(TaskCreationTest, RankAfterSkipsTheAnchorAndClosesTheGap)
{
    Task *a = addTask();
    Task *b = addTask();
    a->setRankInList(QStringLiteral("mmmm"));
    b->setRankInList(QStringLiteral("nnnn"));
    const QString between = rankAfter(QStringLiteral("mmmm"), {a, b}, &Task::rankInList);
    EXPECT_GT(between, QStringLiteral("mmmm"));
    EXPECT_LT(between, QStringLiteral("nnnn"));
    EXPECT_GT(rankAfter(QStringLiteral("nnnn"), {a, b}, &Task::rankInList), QStringLiteral("nnnn"));
}
