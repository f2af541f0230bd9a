#include "Vostrel/agents/agent.h"
#include "Vostrel/calendar/datachange.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"
#include "platform/undomanager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString kUser = QStringLiteral("8D0C6A0E-3B9C-4A55-9A0E-2F4B6F1D9C11");

class DataManagerChangesTest : public ::testing::Test
{
public: // the table of refusals below arranges through the fixture
    DataManagerChangesTest()
    {
        undoManager.setGroupsByEvent(false);
        manager.setUndoManager(&undoManager);
        manager.setUserManager(&users);
        manager.setWorkspaceManager(&workspaces);
        users.setAuthUser(AuthUser{kUser, std::nullopt});
        auto *workspace = new Workspace;
        workspace->setIsPersonal(true);
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
        todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, workspace->id()));
        done = manager.addStatus(Status::makeDefault(StatusCategory::done, workspace->id()));
    }
    std::expected<void, DataChangeError> apply(DataChange &change, DataManager::DataChangeCaller *caller = nullptr)
    {
        return manager.applyChangeEvent(change, caller);
    }

    static DataChangeTask taskValues(const QString &title)
    {
        DataChangeTask values;
        values.title = title;
        return values;
    }

    Platform::ScopedManualClock clock;
    Platform::UndoManager undoManager;
    UserManager users;
    WorkspaceManager workspaces;
    DataManager manager;
    Status *todo = nullptr;
    Status *done = nullptr;
};

TEST_F(DataManagerChangesTest, CreatedTaskIsCachedStampedAndUnsyncedAtOnce)
{
    DataManager::DataChangeCaller caller;
    DataChange change(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("Buy milk")));
    ASSERT_TRUE(apply(change, &caller));
    EXPECT_TRUE(caller.suppressNextInsertedSelection);
    Task *task = manager.task(QStringLiteral("t1"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->title(), QStringLiteral("Buy milk"));
    EXPECT_EQ(task->status(), todo);
    EXPECT_EQ(task->statusId(), todo->id());
    EXPECT_FALSE(task->closedAt());
    EXPECT_EQ(task->createdBy(), kUser.toLower());
    EXPECT_EQ(task->workspaceId(), workspaces.activeWorkspace()->id());
    EXPECT_TRUE(task->autoSaveEnabled());
    // Before the event loop runs: a watcher pass now must not drop the new task.
    EXPECT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("t1")));

    ASSERT_TRUE(change.isApplied());
    change.undo()();
    EXPECT_EQ(manager.task(QStringLiteral("t1")), nullptr);
    EXPECT_TRUE(task->deletedAt());
}

TEST_F(DataManagerChangesTest, CreatedTaskInAClosedStatusIsClosed)
{
    DataChangeTask values = taskValues(QStringLiteral("Done already"));
    values.status = done;
    DataChange change(DataChangeOperation::create, QStringLiteral("t1"), values);
    ASSERT_TRUE(apply(change));
    EXPECT_TRUE(manager.task(QStringLiteral("t1"))->closedAt());
}

TEST_F(DataManagerChangesTest, CreateOnACachedIdIsRefused)
{
    DataChange first(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("One")));
    ASSERT_TRUE(apply(first));
    Task *cached = manager.task(QStringLiteral("t1"));
    DataChange second(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("Two")));
    const auto result = apply(second);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, DataChangeError::Code::alreadyExists);
    EXPECT_EQ(manager.task(QStringLiteral("t1")), cached);
    EXPECT_EQ(cached->title(), QStringLiteral("One"));
    EXPECT_FALSE(second.isApplied());
}

TEST_F(DataManagerChangesTest, CreateRefusals)
{
    struct Case
    {
        const char *name;
        std::function<void(DataManagerChangesTest &)> arrange;
        DataChangeError::Code code;
    };
    const Case cases[] = {
        {"signed out", [](DataManagerChangesTest &t) { t.users.setAuthUser(std::nullopt); },
         DataChangeError::Code::notSignedIn},
        {"over the cap",
         [](DataManagerChangesTest &t) {
             for (int i = 0; i < 10'001; ++i) {
                 auto task = std::make_unique<Task>();
                 t.manager.addTask(std::move(task));
             }
         },
         DataChangeError::Code::tooManyTasks},
    };
    for (const Case &testCase : cases) {
        DataManagerChangesTest *self = this;
        SCOPED_TRACE(testCase.name);
        testCase.arrange(*self);
        bool undoRan = false;
        undoManager.registerUndo(&manager, [&] { undoRan = true; });
        DataManager::DataChangeCaller caller;
        DataChange change(DataChangeOperation::create, QStringLiteral("new"), taskValues(QStringLiteral("T")));
        const auto result = apply(change, &caller);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, testCase.code);
        EXPECT_TRUE(caller.suppressNextInsertedSelection) << "set before any check";
        EXPECT_EQ(manager.task(QStringLiteral("new")), nullptr);
        EXPECT_TRUE(undoManager.canUndo()) << "the undo stack is left as it was";
        users.setAuthUser(AuthUser{kUser, std::nullopt});
    }
}

TEST_F(DataManagerChangesTest, ExactlyTheCapStillCreates)
{
    for (int i = 0; i < 10'000; ++i)
        manager.addTask(std::make_unique<Task>());
    ASSERT_EQ(manager.allTasks().size(), 10'000);
    DataChange change(DataChangeOperation::create, QStringLiteral("new"), taskValues(QStringLiteral("T")));
    EXPECT_TRUE(apply(change));
}

TEST_F(DataManagerChangesTest, EditAndItsUndoRestoreEveryValue)
{
    DataChange create(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("Old")));
    ASSERT_TRUE(apply(create));
    Task *task = manager.task(QStringLiteral("t1"));

    DataChangeTask values = taskValues(QStringLiteral("New"));
    values.notes = QStringLiteral("notes");
    values.hasTime = true;
    values.priority = Priority::critical;
    DataChange edit(DataChangeOperation::edit, QStringLiteral("t1"), values);
    ASSERT_TRUE(apply(edit));
    EXPECT_EQ(task->title(), QStringLiteral("New"));
    EXPECT_EQ(task->notes(), QStringLiteral("notes"));
    EXPECT_EQ(task->priority(), Priority::critical);
    EXPECT_EQ(task->status(), todo) << "values without a status leave it";

    edit.undo()();
    EXPECT_EQ(task->title(), QStringLiteral("Old"));
    EXPECT_FALSE(task->notes());
    EXPECT_FALSE(task->priority());
    EXPECT_FALSE(task->hasTime());
}

TEST_F(DataManagerChangesTest, EditWithThePendingStatusDoesNotMoveTheTask)
{
    DataChange create(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("T")));
    ASSERT_TRUE(apply(create));
    Task *task = manager.task(QStringLiteral("t1"));
    task->setPendingStatus(done);
    DataChangeTask values = taskValues(QStringLiteral("T"));
    values.status = done;
    DataChange edit(DataChangeOperation::edit, QStringLiteral("t1"), values);
    ASSERT_TRUE(apply(edit));
    EXPECT_EQ(task->status(), todo);
    EXPECT_EQ(task->pendingStatus(), done);

    task->setPendingStatus(nullptr);
    DataChange move(DataChangeOperation::edit, QStringLiteral("t1"), values);
    ASSERT_TRUE(apply(move));
    EXPECT_EQ(task->status(), done);
    EXPECT_TRUE(task->closedAt());
}

TEST_F(DataManagerChangesTest, MissingRecordsFail)
{
    const DataChange::Item items[] = {taskValues(QStringLiteral("T")), DataChangeList{}, DataChangeFocusSegment{}};
    for (const DataChange::Item &item : items) {
        for (DataChangeOperation operation : {DataChangeOperation::edit, DataChangeOperation::delete_}) {
            DataChange change(operation, QStringLiteral("missing"), item);
            DataManager::DataChangeCaller caller;
            caller.dataManager = &manager;
            const auto result = apply(change, &caller);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code, DataChangeError::Code::notFound);
            EXPECT_FALSE(change.isApplied());
        }
    }
}

TEST_F(DataManagerChangesTest, DeleteAndRestoreATask)
{
    DataChange create(DataChangeOperation::create, QStringLiteral("t1"), taskValues(QStringLiteral("T")));
    ASSERT_TRUE(apply(create));
    Task *task = manager.task(QStringLiteral("t1"));
    DataChange remove(DataChangeOperation::delete_, QStringLiteral("t1"), taskValues(QString()));
    ASSERT_TRUE(apply(remove));
    EXPECT_EQ(manager.task(QStringLiteral("t1")), nullptr);
    remove.undo()();
    EXPECT_EQ(manager.task(QStringLiteral("t1")), task) << "the same object comes back";
    EXPECT_FALSE(task->deletedAt());
}

TEST_F(DataManagerChangesTest, ListCreateEditDeleteWithUndo)
{
    DataChangeList values{QStringLiteral("Trips"), ColorAsset::primary, std::nullopt, std::nullopt, nullptr};
    DataChange create(DataChangeOperation::create, QStringLiteral("l1"), values);
    ASSERT_TRUE(apply(create));
    List *list = manager.list(QStringLiteral("l1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->createdBy(), kUser.toLower());
    EXPECT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("l1")));

    DataChangeList renamed = values;
    renamed.title = QStringLiteral("Holidays");
    DataChange edit(DataChangeOperation::edit, QStringLiteral("l1"), renamed);
    ASSERT_TRUE(apply(edit));
    EXPECT_EQ(list->title(), QStringLiteral("Holidays"));
    edit.undo()();
    EXPECT_EQ(list->title(), QStringLiteral("Trips"));

    DataChange task(DataChangeOperation::create, QStringLiteral("t1"), [&] {
        DataChangeTask v = taskValues(QStringLiteral("Pack"));
        v.list = list;
        return v;
    }());
    ASSERT_TRUE(apply(task));

    DataChange withoutCaller(DataChangeOperation::delete_, QStringLiteral("l1"), values);
    const auto refused = apply(withoutCaller);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, DataChangeError::Code::noTaskManager);
    EXPECT_EQ(manager.list(QStringLiteral("l1")), list) << "nothing deleted";

    DataManager::DataChangeCaller caller;
    caller.dataManager = &manager;
    DataChange remove(DataChangeOperation::delete_, QStringLiteral("l1"), values);
    ASSERT_TRUE(apply(remove, &caller));
    EXPECT_EQ(manager.list(QStringLiteral("l1")), nullptr);
    EXPECT_EQ(manager.task(QStringLiteral("t1")), nullptr) << "the list's tasks go with it";
    remove.undo()();
    EXPECT_EQ(manager.list(QStringLiteral("l1")), list);
    ASSERT_NE(manager.task(QStringLiteral("t1")), nullptr);
    EXPECT_EQ(manager.task(QStringLiteral("t1"))->list(), list);
}

TEST_F(DataManagerChangesTest, SegmentWithATitleFocusesANewTask)
{
    const Platform::Date start = Platform::Date::now();
    DataChange create(DataChangeOperation::create, QStringLiteral("s1"),
                      DataChangeFocusSegment{std::nullopt, QStringLiteral("Write report"), start, start.addingSeconds(600)});
    ASSERT_TRUE(apply(create));
    FocusSegment *segment = manager.segment(QStringLiteral("s1"));
    ASSERT_NE(segment, nullptr);
    ASSERT_TRUE(segment->focusedItem());
    Task *task = segment->focusedItem()->taskPayload();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->title(), QStringLiteral("Write report"));
    EXPECT_EQ(task->list(), nullptr);

    create.undo()();
    EXPECT_TRUE(segment->deletedAt());
    EXPECT_EQ(manager.task(task->id()), task) << "the task made for it stays";

    DataChange untitled(DataChangeOperation::create, QStringLiteral("s2"),
                        DataChangeFocusSegment{std::nullopt, QString(), start, std::nullopt});
    const qsizetype tasks = manager.allTasks().size();
    ASSERT_TRUE(apply(untitled));
    EXPECT_FALSE(manager.segment(QStringLiteral("s2"))->focusedItem());
    EXPECT_EQ(manager.allTasks().size(), tasks);
}

TEST_F(DataManagerChangesTest, NotesAndEventsAreRefused)
{
    DataChange note(DataChangeOperation::edit, QStringLiteral("n"), DataChangeNote{QStringLiteral("N"), std::nullopt});
    ASSERT_FALSE(apply(note));
    EXPECT_EQ(apply(note).error().code, DataChangeError::Code::unsupported);
    DataChange event(DataChangeOperation::create, QStringLiteral("e"), DataChangeEvent{});
    EXPECT_FALSE(apply(event));
}

// --- default content

TEST_F(DataManagerChangesTest, DefaultContentIsMadeOnce)
{
    List *list = manager.createDefaultContent();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), QStringLiteral("Getting Started"));
    EXPECT_EQ(list->notes(), QStringLiteral("A few steps to get to know Vostrel. Check them off as you go."));
    ASSERT_EQ(list->sections().size(), 2);
    EXPECT_EQ(list->sections()[0]->title(), QStringLiteral("Basics ⚡"));
    EXPECT_EQ(list->sections()[1]->title(), QStringLiteral("Advanced 👀"));
    EXPECT_EQ(manager.tasksForList(list->id()).size(), 12);
    EXPECT_EQ(manager.createDefaultContent(), list);
    EXPECT_EQ(manager.tasksForList(list->id()).size(), 12);
}

TEST_F(DataManagerChangesTest, LookalikeListsAreNotTheGettingStartedList)
{
    struct Case
    {
        const char *name;
        std::function<void(List &)> spoil;
    };
    const Case cases[] = {
        {"deleted", [](List &l) { l.setDeletedAt(Platform::Date::now()); }},
        {"archived", [](List &l) { l.setArchivedAt(Platform::Date::now()); }},
        {"nested", [](List &l) { l.setParentId(QStringLiteral("parent")); }},
        {"other title", [](List &l) { l.setTitle(QStringLiteral("Getting started")); }},
        {"other workspace", [](List &l) { l.setWorkspaceId(QStringLiteral("elsewhere")); }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        List *made = manager.createDefaultContent();
        ASSERT_NE(made, nullptr);
        testCase.spoil(*made);
        List *again = manager.createDefaultContent();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, made);
        manager.deleteList(*again);
    }
}

TEST_F(DataManagerChangesTest, NoDefaultContentWhenSignedOut)
{
    users.setAuthUser(std::nullopt);
    EXPECT_EQ(manager.createDefaultContent(), nullptr);
    EXPECT_TRUE(manager.allLists().isEmpty());
}

TEST_F(DataManagerChangesTest, DefaultAgentSharedOnlyInTeamWorkspaces)
{
    FeatureManager features;
    UserProfile profile;
    UserPreferences preferences = profile.preferences();
    preferences.disabledFeatures.insert(Feature::agents);
    profile.setPreferences(preferences);
    features.setProfile(&profile);
    manager.setFeatureManager(&features);

    // With the agents feature off the agent is saved but offered nowhere.
    const auto queuedAgents = [] {
        QList<Agent *> agents;
        for (const PendingSave &save : BatchSaveManager::shared().pendingSaves()) {
            if (auto *agent = dynamic_cast<Agent *>(save.object))
                agents.append(agent);
        }
        return agents;
    };
    manager.createDefaultAgent();
    EXPECT_TRUE(manager.agents().isEmpty());
    ASSERT_EQ(queuedAgents().size(), 1);
    Agent *personal = queuedAgents().first();
    EXPECT_EQ(personal->name(), QStringLiteral("Tumbly"));
    EXPECT_FALSE(personal->isShared());
    EXPECT_EQ(personal->avatar().color, ColorAsset::deepPeriwinkle);

    workspaces.activeWorkspace()->setIsPersonal(false);
    manager.createDefaultAgent();
    ASSERT_EQ(queuedAgents().size(), 2);
    int shared = 0;
    for (Agent *agent : queuedAgents())
        shared += agent->isShared() ? 1 : 0;
    EXPECT_EQ(shared, 1);
}

} // namespace
