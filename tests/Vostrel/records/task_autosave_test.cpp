#include "support/recorddatabase.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/notificationmanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Date;
using Vostrel::BatchSaveManager;
using Vostrel::Task;
using Vostrel::TaskAssignment;

namespace {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

// Records every permission request instead of asking the desktop.
class PermissionRecorder : public Vostrel::NotificationManager
{
public:
    void authorizationStatus(QObject *, Answer answer) override
    {
        ++requests;
        if (answer)
            answer(true);
    }
    int requests = 0;
};

const QUuid fixedId = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));

QString timePart(const QString &rank)
{
    return rank.left(12);
}

} // namespace

class TaskAutosave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BatchSaveManager::shared().flush(); // nothing left over from other suites
        Vostrel::NotificationManager::setShared(&permissions);
        Platform::NotificationCenter::defaultCenter().observe(
            Task::delegationChangedNotification, &observerContext,
            [this](const Platform::Notification &n) { delegationPosts.append(n.object.data()); });
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
        Vostrel::NotificationManager::setShared(nullptr);
    }

    // Runs the posted save jobs and returns what the manager holds for `task`; "<none>" when
    // nothing is queued, "<all>" for a whole-record save.
    QSet<QString> queued(const Task &task)
    {
        QCoreApplication::sendPostedEvents();
        for (const Vostrel::PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
            if (pending.object == &task)
                return pending.fields.value_or(QSet<QString>{QStringLiteral("<all>")});
        }
        return {QStringLiteral("<none>")};
    }
    static QSet<QString> fields(std::initializer_list<const char *> names)
    {
        QSet<QString> set;
        for (const char *name : names)
            set.insert(QString::fromLatin1(name));
        return set;
    }
    int delegationPostsFor(const Task &task) const { return int(delegationPosts.count(&task)); }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    PermissionRecorder permissions;
    SavingTestDatabase saving{{QStringLiteral("tasks"), QStringLiteral("lists"), QStringLiteral("list_sections")}};
    QObject observerContext;
    QList<QObject *> delegationPosts;
};

TEST_F(TaskAutosave, NewTaskHasInitialValuesAndQueuesNothing)
{
    Task task;
    EXPECT_TRUE(task.autoSaveEnabled());
    EXPECT_EQ(task.id(), task.id().toLower());
    EXPECT_EQ(task.id().size(), 36);
    EXPECT_EQ(task.createdAt(), clock->now());
    EXPECT_TRUE(task.title().isEmpty());
    EXPECT_TRUE(task.assignment().isEmpty());
    EXPECT_TRUE(task.rankInList().isEmpty());
    EXPECT_NE(Task().id(), task.id());
    EXPECT_EQ(queued(task), fields({"<none>"}));
}

TEST_F(TaskAutosave, TitleEditWaitsTwoSecondsAfterTheLastKeystroke)
{
    Task task;
    QSignalSpy changed(&task, &Task::titleChanged);
    task.setTitle(QStringLiteral("Buy"));
    // The hand-off runs later, never inside the setter.
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty());
    EXPECT_EQ(queued(task), fields({"title"}));

    clock->advance(1500ms);
    task.setTitle(QStringLiteral("Buy milk"));
    EXPECT_EQ(queued(task), fields({"title"}));
    clock->advance(1999ms);
    EXPECT_EQ(queued(task), fields({"title"})) << "the second keystroke restarted the wait";
    clock->advance(1ms);
    EXPECT_EQ(queued(task), fields({"<none>"})) << "flushed 2 s after the last edit";
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TaskAutosave, EqualTitleNotifiesNothingAndQueuesNothing)
{
    Task task;
    task.setTitle(QStringLiteral("Caf\u00e9"));
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();

    QSignalSpy changed(&task, &Task::titleChanged);
    task.setTitle(QStringLiteral("Caf\u00e9"));
    task.setTitle(QStringLiteral("Cafe\u0301")); // the same text, decomposed
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(queued(task), fields({"<none>"}));
}

TEST_F(TaskAutosave, EachSavedFieldQueuesItsOwnName)
{
    struct Case
    {
        const char *name;
        std::function<void(Task &)> edit;
        std::chrono::milliseconds delay;
    };
    const Case cases[] = {
        {"priority", [](Task &t) { t.setPriority(Vostrel::Priority::low); }, 500ms},
        {"duration", [](Task &t) { t.setDuration(Task::Duration(90.5)); }, 500ms},
        {"focusedDuration", [](Task &t) { t.setFocusedDuration(Task::Duration(60)); }, 500ms},
        {"sectionId", [](Task &t) { t.setSectionId(QStringLiteral("s")); }, 500ms},
        {"deadline", [](Task &t) { t.setDeadline(local(2026, 2, 1)); }, 500ms},
        {"hasTime", [](Task &t) { t.setHasTime(true); }, 500ms},
        {"notes", [](Task &t) { t.setNotes(QString()); }, 2000ms},
        {"location", [](Task &t) { t.setLocation(Vostrel::MapItem({{1, 2}}, std::nullopt)); }, 500ms},
        {"statusId", [](Task &t) { t.setStatusId(QStringLiteral("st")); }, 500ms},
        {"closedAt", [](Task &t) { t.setClosedAt(local(2026, 1, 14)); }, 500ms},
        {"rankInDate", [](Task &t) { t.setRankInDate(QStringLiteral("m")); }, 500ms},
        {"rankInList", [](Task &t) { t.setRankInList(QStringLiteral("m")); }, 500ms},
        {"recurringTaskId", [](Task &t) { t.setRecurringTaskId(QStringLiteral("r")); }, 500ms},
        {"subtasks", [](Task &t) { t.setSubtasks({Vostrel::Subtask(fixedId, false, QStringLiteral("a"))}); }, 500ms},
        {"attachments",
         [](Task &t) { t.setAttachments({Vostrel::Attachment(fixedId, QStringLiteral("a.pdf"), QUrl("file:///a.pdf"))}); },
         500ms},
        {"attachedNoteIds", [](Task &t) { t.setAttachedNoteIds({QStringLiteral("n")}); }, 500ms},
        {"source", [](Task &t) { t.setSource(Vostrel::TaskSource(QStringLiteral("mail"))); }, 500ms},
        {"assignment", [](Task &t) { t.setAssignment(TaskAssignment(QStringLiteral("u"), {}, {})); }, 500ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Task task;
        c.edit(task);
        EXPECT_EQ(queued(task), fields({c.name}));
        clock->advance(c.delay - 1ms);
        EXPECT_EQ(queued(task), fields({c.name}));
        clock->advance(1ms);
        EXPECT_EQ(queued(task), fields({"<none>"}));
        // Setting the same value again is silent.
        c.edit(task);
        EXPECT_EQ(queued(task), fields({"<none>"}));
    }
}

TEST_F(TaskAutosave, UnsavedFieldsNotifyButQueueNothing)
{
    Task task;
    QSignalSpy createdBy(&task, &Task::createdByChanged);
    QSignalSpy processing(&task, &Task::isProcessingChanged);
    QSignalSpy updatedAt(&task, &Task::updatedAtChanged);
    task.setCreatedBy(QStringLiteral("u1"));
    task.setWorkspaceId(QStringLiteral("w1"));
    task.setUpdatedBy(QStringLiteral("u2"));
    task.setUpdatedAt(clock->now());
    task.setCreatedAt(local(2020, 1, 1));
    task.setIsProcessing(true);
    task.setCompletedDays({local(2026, 1, 13)});
    EXPECT_EQ(queued(task), fields({"<none>"}));
    EXPECT_EQ(createdBy.count(), 1);
    EXPECT_EQ(processing.count(), 1);
    EXPECT_EQ(updatedAt.count(), 1);
}

TEST_F(TaskAutosave, ClearingTheDateOfATimedTaskClearsTheTimeAndReranks)
{
    Task task;
    task.setDate(local(2026, 1, 14, 9, 0));
    task.setHasTime(true);
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();
    const QString rank = task.rankInDate();

    clock->advance(1ms);
    task.setDate(std::nullopt);
    EXPECT_FALSE(task.hasTime());
    EXPECT_NE(task.rankInDate(), rank);
    EXPECT_EQ(timePart(task.rankInDate()), timePart(Vostrel::generateRank(clock->now())));
    EXPECT_EQ(queued(task), fields({"hasTime", "rankInDate", "date"}));
}

TEST_F(TaskAutosave, ANewDayReranksButAnotherTimeOfTheSameDayDoesNot)
{
    struct Case
    {
        const char *what;
        Date from;
        Date to;
        bool reranks;
    };
    // Prague days: 00:30 and 23:30 of 14 January lie on different UTC days, 23:30 on the 14th
    // and 00:30 on the 15th on the same UTC day.
    const Case cases[] = {
        {"09:00 to 17:00", local(2026, 1, 14, 9), local(2026, 1, 14, 17), false},
        {"local day, two UTC days", local(2026, 1, 14, 0, 30), local(2026, 1, 14, 23, 30), false},
        {"to the next day", local(2026, 1, 14, 9), local(2026, 1, 15, 9), true},
        {"over midnight, one UTC day", local(2026, 1, 14, 23, 30), local(2026, 1, 15, 0, 30), true},
        {"over a DST change", local(2026, 3, 28, 12), local(2026, 3, 29, 12), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.setDate(c.from);
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
        const QString rank = task.rankInDate();
        clock->advance(1ms);

        task.setDate(c.to);
        EXPECT_EQ(task.rankInDate() != rank, c.reranks);
        EXPECT_EQ(queued(task), c.reranks ? fields({"rankInDate", "date"}) : fields({"date"}));
    }
}

TEST_F(TaskAutosave, EveryNewDateAsksForNotificationPermission)
{
    Task task;
    task.setDate(local(2026, 1, 15)); // from none
    EXPECT_EQ(permissions.requests, 1);
    task.setDate(local(2026, 1, 16)); // from another date
    EXPECT_EQ(permissions.requests, 2);
    task.setDate(local(2026, 1, 16)); // unchanged
    EXPECT_EQ(permissions.requests, 2);
    task.setDate(std::nullopt);
    EXPECT_EQ(permissions.requests, 2);
}

TEST_F(TaskAutosave, RecurrenceGivesAnUndatedTaskTodayAndRemovingItClearsTheDate)
{
    const Vostrel::Recurrence daily(Vostrel::Recurrence::Frequency::daily);
    const Vostrel::Recurrence weekly(Vostrel::Recurrence::Frequency::weekly);

    Task undated;
    undated.setRecurrence(daily);
    EXPECT_EQ(undated.date(), local(2026, 1, 14));
    EXPECT_EQ(queued(undated), fields({"rankInDate", "date", "recurrence"}));
    EXPECT_EQ(permissions.requests, 1);

    Task dated;
    dated.setDate(local(2026, 2, 3, 8));
    dated.setHasTime(true);
    dated.setRecurrence(daily);
    EXPECT_EQ(dated.date(), local(2026, 2, 3, 8));
    dated.setRecurrence(weekly);
    EXPECT_EQ(dated.date(), local(2026, 2, 3, 8));

    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();
    dated.setRecurrence(std::nullopt);
    EXPECT_EQ(dated.date(), std::nullopt);
    EXPECT_FALSE(dated.hasTime());
    EXPECT_EQ(queued(dated), fields({"hasTime", "rankInDate", "date", "recurrence"}));
}

TEST_F(TaskAutosave, AnotherListGivesAFreshRankThatSortsFirstASectionDoesNot)
{
    Task task;
    task.setRankInList(Vostrel::generateRank(clock->now()));
    const QString before = task.rankInList();
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();

    clock->advance(1ms);
    task.setListId(QStringLiteral("list-a"));
    EXPECT_LT(task.rankInList(), before);
    EXPECT_EQ(queued(task), fields({"rankInList", "listId"}));
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();

    const QString inList = task.rankInList();
    task.setSectionId(QStringLiteral("section"));
    EXPECT_EQ(task.rankInList(), inList);
    EXPECT_EQ(queued(task), fields({"sectionId"}));
}

TEST_F(TaskAutosave, SettingTheListObjectSetsItsId)
{
    Vostrel::List::Init init;
    init.id = QStringLiteral("list-1");
    Vostrel::List list(init);
    Task task;
    QSignalSpy listChanged(&task, &Task::listChanged);

    task.setList(&list);
    EXPECT_EQ(task.listId(), QStringLiteral("list-1"));
    EXPECT_EQ(queued(task), fields({"rankInList", "listId"}));
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();

    const QString rank = task.rankInList();
    task.setList(&list);
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(task.rankInList(), rank);
    EXPECT_EQ(queued(task), fields({"<none>"}));

    clock->advance(1ms);
    task.setList(nullptr);
    EXPECT_EQ(task.listId(), std::nullopt);
    EXPECT_NE(task.rankInList(), rank);
    EXPECT_EQ(queued(task), fields({"rankInList", "listId"}));
}

TEST_F(TaskAutosave, WithSavingOffOnlyTheConsistencyStepsRun)
{
    Vostrel::List::Init init;
    init.id = QStringLiteral("list-1");
    Vostrel::List list(init);
    Task task;
    task.setAutoSaveEnabled(false);
    task.setHasTime(true);

    task.setTitle(QStringLiteral("quiet"));
    task.setRecurrence(Vostrel::Recurrence(Vostrel::Recurrence::Frequency::daily));
    EXPECT_EQ(task.date(), std::nullopt) << "no default date";
    task.setDate(std::nullopt);
    EXPECT_FALSE(task.hasTime()) << "a missing date still clears the time";
    task.setList(&list);
    EXPECT_EQ(task.listId(), QStringLiteral("list-1")) << "the list still sets its id";
    task.setDate(local(2026, 1, 20));
    task.setAssignment(TaskAssignment({}, TaskAssignment::AIAssignee::agent(QStringLiteral("a")), {}));
    task.setDeletedAt(clock->now());

    EXPECT_TRUE(task.rankInList().isEmpty());
    EXPECT_TRUE(task.rankInDate().isEmpty());
    EXPECT_EQ(permissions.requests, 0);
    EXPECT_EQ(delegationPostsFor(task), 0);
    EXPECT_EQ(queued(task), fields({"<none>"}));
}

TEST_F(TaskAutosave, OnlyAChangeOfTheOwnAgentAnnouncesDelegation)
{
    using AI = TaskAssignment::AIAssignee;
    const Date when = local(2026, 1, 14, 9);
    struct Case
    {
        const char *what;
        TaskAssignment from;
        TaskAssignment to;
        int posts;
    };
    const Case cases[] = {
        {"assign an own agent", {}, {{}, AI::agent("a1"), {}}, 1},
        {"remove the own agent", {{}, AI::agent("a1"), {}}, {}, 1},
        {"move between own agents", {{}, AI::agent("a1"), {}}, {{}, AI::agent("a2"), {}}, 1},
        {"own agent to outside agent", {{}, AI::agent("a1"), {}}, {{}, AI::mcpAgent("a1"), {}}, 1},
        {"delegation time only", {{}, AI::agent("a1"), {}}, {{}, AI::agent("a1"), when}, 0},
        {"outside agent to an undelegated task", {}, {{}, AI::mcpAgent("claude"), {}}, 0},
        {"between outside agents", {{}, AI::mcpAgent("x"), {}}, {{}, AI::mcpAgent("y"), {}}, 0},
        {"person only", {}, {QStringLiteral("u1"), {}, {}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delegationPosts.clear(); // each task may reuse the last one's address
        Task task;
        task.setAutoSaveEnabled(false);
        task.setAssignment(c.from);
        task.setAutoSaveEnabled(true);

        task.setAssignment(c.to);
        EXPECT_EQ(delegationPostsFor(task), c.posts);
        EXPECT_EQ(queued(task), fields({"assignment"}));
        task.setAssignment(c.to);
        EXPECT_EQ(delegationPostsFor(task), c.posts) << "an equal assignment is silent";
        BatchSaveManager::shared().flush();
    }
}

TEST_F(TaskAutosave, DeletingAndRestoringEachAnnounceDelegationOnce)
{
    Task task;
    task.setDeletedAt(clock->now());
    EXPECT_EQ(delegationPostsFor(task), 1);
    EXPECT_EQ(queued(task), fields({"deletedAt"}));
    task.setDeletedAt(clock->now());
    EXPECT_EQ(delegationPostsFor(task), 1);
    task.setDeletedAt(std::nullopt);
    EXPECT_EQ(delegationPostsFor(task), 2);
}

TEST_F(TaskAutosave, CopyingAnEqualFreshTaskNotifiesAndQueuesNothing)
{
    for (bool saving : {true, false}) {
        SCOPED_TRACE(saving);
        Task task;
        task.setTitle(QStringLiteral("Same"));
        task.setDate(local(2026, 1, 20, 8));
        task.setHasTime(true);
        task.setRecurrence(Vostrel::Recurrence(Vostrel::Recurrence::Frequency::weekly));
        task.setListId(QStringLiteral("l"));
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
        task.setAutoSaveEnabled(saving);

        Task fresh;
        fresh.setAutoSaveEnabled(false);
        fresh.setId(task.id());
        fresh.updateValues(task);
        fresh.setId(task.id());

        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject *meta = task.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(&task, meta->method(i)));
        }
        task.updateValues(fresh);
        for (const auto &spy : spies)
            EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
        EXPECT_EQ(queued(task), fields({"<none>"}));
        EXPECT_EQ(task.autoSaveEnabled(), saving);
    }
}

TEST_F(TaskAutosave, CopyingAFreshTaskTakesItsValuesWithoutSideEffects)
{
    Task task;
    task.setTitle(QStringLiteral("Old"));
    task.setAssignment(TaskAssignment({}, TaskAssignment::AIAssignee::agent(QStringLiteral("a1")), {}));
    task.setListId(QStringLiteral("old-list"));
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().flush();
    const int postsBefore = delegationPostsFor(task);
    const int permissionsBefore = permissions.requests;

    Task fresh;
    fresh.setAutoSaveEnabled(false);
    fresh.setTitle(QStringLiteral("New"));
    fresh.setListId(QStringLiteral("new-list"));
    fresh.setRankInList(QStringLiteral("kept"));
    fresh.setRecurrence(Vostrel::Recurrence(Vostrel::Recurrence::Frequency::daily));
    fresh.setHasTime(true); // copied after the (absent) date, so it wins
    fresh.setDeletedAt(clock->now());
    fresh.setUpdatedBy(QStringLiteral("someone"));

    const QString id = task.id();
    task.updateValues(fresh);
    EXPECT_EQ(task.id(), id);
    EXPECT_EQ(task.title(), QStringLiteral("New"));
    EXPECT_EQ(task.listId(), QStringLiteral("new-list"));
    EXPECT_EQ(task.rankInList(), QStringLiteral("kept"));
    EXPECT_EQ(task.date(), std::nullopt) << "no default date from the copied rule";
    EXPECT_TRUE(task.hasTime());
    EXPECT_TRUE(task.assignment().isEmpty());
    EXPECT_EQ(task.deletedAt(), clock->now());
    EXPECT_EQ(task.updatedBy(), QStringLiteral("someone"));
    EXPECT_EQ(delegationPostsFor(task), postsBefore);
    EXPECT_EQ(permissions.requests, permissionsBefore);
    EXPECT_EQ(queued(task), fields({"<none>"}));
    EXPECT_TRUE(task.autoSaveEnabled());
}

TEST_F(TaskAutosave, TasksAreEqualAndHashAlikeByIdAlone)
{
    Task a;
    Task b;
    a.setTitle(QStringLiteral("one"));
    b.setTitle(QStringLiteral("two"));
    EXPECT_FALSE(a == b);
    b.setId(a.id());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST_F(TaskAutosave, NotificationManagerDefaultAnswersYesLaterAndOnlyToALiveContext)
{
    Vostrel::NotificationManager::setShared(nullptr);
    auto context = std::make_unique<QObject>();
    int answers = 0;
    bool authorized = false;
    Vostrel::NotificationManager::shared().authorizationStatus(context.get(), [&](bool yes) {
        ++answers;
        authorized = yes;
    });
    EXPECT_EQ(answers, 0) << "answered asynchronously";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(authorized);

    Vostrel::NotificationManager::shared().authorizationStatus(context.get(), [&](bool) { ++answers; });
    context.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers, 1);
}
