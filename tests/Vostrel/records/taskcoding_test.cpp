#include "Vostrel/records/task.h"
#include "Vostrel/records/taskcoding.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vostrel;
using Platform::Date;

namespace {

const Date kCreated = Date::fromSecondsSinceReferenceDate(700'000'000.0);
const Date kDate = Date::fromSecondsSinceReferenceDate(700'100'000.5);
const Date kDeadline = Date::fromSecondsSinceReferenceDate(700'200'000.0);
const Date kClosed = Date::fromSecondsSinceReferenceDate(700'300'000.25);
const Date kDeleted = Date::fromSecondsSinceReferenceDate(700'400'000.0);
const Date kDelegated = Date::fromSecondsSinceReferenceDate(700'500'000.0);

QSet<QString> keysOf(const QJsonObject &object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// A task with every carried property set, built with saving off so nothing is queued.
std::unique_ptr<Task> fullTask()
{
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setId(QStringLiteral("6f1c2a4e-0000-4000-8000-000000000001"));
    task->setCreatedAt(kCreated);
    task->setTitle(QStringLiteral("Call the plumber"));
    task->setPriority(Priority::important);
    task->setDuration(Task::Duration(5400.7));
    task->setFocusedDuration(Task::Duration(600.2));
    task->setDate(kDate);
    task->setDeadline(kDeadline);
    task->setHasTime(true);
    task->setNotes(QStringLiteral("Ask about the boiler"));
    task->setStatusId(QStringLiteral("status-1"));
    task->setClosedAt(kClosed);
    task->setRankInDate(QStringLiteral("mmmmmmmmmmmmabc"));
    task->setRankInList(QStringLiteral("nnnnnnnnnnnnxyz"));
    task->setLocation(MapItem(MapItem::Coordinate{50.087, 14.421}, QStringLiteral("Old Town")));
    task->setRecurrence(Recurrence(Recurrence::Frequency::weekly, 2, {Recurrence::Weekday::monday}));
    task->setRecurringTaskId(QStringLiteral("previous-task"));
    task->setSubtasks({Subtask(QStringLiteral("Find the number"), true), Subtask(QStringLiteral("List questions"))});
    task->setAttachments({Attachment(QStringLiteral("plan.pdf"), QUrl(QStringLiteral("file:///tmp/plan.pdf")))});
    task->setAttachedNoteIds({QStringLiteral("note-1"), QStringLiteral("note-2")});
    task->setListId(QStringLiteral("list-1"));
    task->setSectionId(QStringLiteral("section-1"));
    task->setAssignment(TaskAssignment(QStringLiteral("user-1"), TaskAssignment::AIAssignee::agent(QStringLiteral("agent-1")),
                                       kDelegated));
    task->setSource(TaskSource(QStringLiteral("slack"), QStringLiteral("https://example.com/m/1"), true));
    task->setCreatedBy(QStringLiteral("user-1"));
    task->setWorkspaceId(QStringLiteral("workspace-1"));
    task->setUpdatedBy(QStringLiteral("user-2"));
    task->setUpdatedAt(kDeleted);
    task->setDeletedAt(kDeleted);
    return task;
}

QJsonObject encoded(const Task &task)
{
    auto object = taskToJson(task);
    EXPECT_TRUE(object.has_value()) << (object ? "" : object.error().message.toStdString());
    return object.value_or(QJsonObject());
}

QJsonObject minimalObject()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("t1")},
                       {QStringLiteral("createdAt"), kCreated.secondsSinceReferenceDate()},
                       {QStringLiteral("title"), QStringLiteral("Milk")}};
}

std::unique_ptr<Task> decoded(const QJsonObject &object)
{
    auto task = taskFromJson(object);
    EXPECT_TRUE(task.has_value()) << (task ? "" : task.error().message.toStdString());
    return task ? std::move(*task) : nullptr;
}

bool isQueued(const Task *task)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    for (const PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
        if (pending.object == task)
            return true;
    }
    return false;
}

} // namespace

TEST(TaskCoding, KeysAreTheTwentyEightPropertyNames)
{
    const QStringList &keys = taskCodingKeys();
    EXPECT_EQ(keys.size(), 28);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 28);
    EXPECT_TRUE(keys.contains(QStringLiteral("location")));
    EXPECT_FALSE(keys.contains(QStringLiteral("updatedAt")));
}

TEST(TaskCoding, EmptyTaskWritesNullsOnlyForPriorityClosingAndDeletion)
{
    Task task;
    const QJsonObject object = encoded(task);
    const QSet<QString> expected{QStringLiteral("id"),          QStringLiteral("createdAt"),
                                 QStringLiteral("title"),       QStringLiteral("priority"),
                                 QStringLiteral("hasTime"),     QStringLiteral("closedAt"),
                                 QStringLiteral("rankInDate"),  QStringLiteral("rankInList"),
                                 QStringLiteral("subtasks"),    QStringLiteral("attachments"),
                                 QStringLiteral("attachedNoteIds"), QStringLiteral("deletedAt")};
    EXPECT_EQ(keysOf(object), expected);
    for (const char *key : {"priority", "closedAt", "deletedAt"})
        EXPECT_TRUE(object.value(QLatin1String(key)).isNull()) << key;
    EXPECT_EQ(object.value(QStringLiteral("hasTime")), QJsonValue(false));
    EXPECT_EQ(object.value(QStringLiteral("subtasks")), QJsonValue(QJsonArray()));
}

TEST(TaskCoding, FullTaskWritesEveryKeyButUpdatedBy)
{
    const auto task = fullTask();
    const QJsonObject object = encoded(*task);
    QSet<QString> expected(taskCodingKeys().begin(), taskCodingKeys().end());
    expected.remove(QStringLiteral("updatedBy"));
    EXPECT_EQ(keysOf(object), expected);

    // Dates are seconds since 2001 and durations whole seconds.
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("createdAt")).toDouble(), 700'000'000.0);
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("date")).toDouble(), 700'100'000.5);
    EXPECT_EQ(object.value(QStringLiteral("duration")).toVariant().toLongLong(), 5400);
    EXPECT_EQ(object.value(QStringLiteral("focusedDuration")).toVariant().toLongLong(), 600);
    EXPECT_EQ(object.value(QStringLiteral("priority")), QJsonValue(1));
    const QJsonObject location = object.value(QStringLiteral("location")).toObject();
    EXPECT_DOUBLE_EQ(location.value(QStringLiteral("latitude")).toDouble(), 50.087);
    EXPECT_EQ(location.value(QStringLiteral("name")).toString(), QStringLiteral("Old Town"));
}

TEST(TaskCoding, AssignmentIsWrittenOnlyWhenItNamesAnAssignee)
{
    struct Case
    {
        const char *name;
        TaskAssignment assignment;
        bool written;
    };
    const Case cases[] = {
        {"empty", TaskAssignment(), false},
        {"delegation time alone", TaskAssignment(std::nullopt, std::nullopt, kDelegated), false},
        {"member", TaskAssignment(QStringLiteral("u1"), std::nullopt, std::nullopt), true},
        {"own agent", TaskAssignment(std::nullopt, TaskAssignment::AIAssignee::agent(QStringLiteral("a1")), std::nullopt), true},
        {"outside agent", TaskAssignment(std::nullopt, TaskAssignment::AIAssignee::mcpAgent(QStringLiteral("Claude")), kDelegated), true},
    };
    for (const Case &c : cases) {
        Task task;
        task.setAutoSaveEnabled(false);
        task.setAssignment(c.assignment);
        const QJsonObject object = encoded(task);
        EXPECT_EQ(object.contains(QStringLiteral("assignment")), c.written) << c.name;
        if (c.written) {
            auto back = TaskAssignment::fromJson(object.value(QStringLiteral("assignment")), Platform::JsonCoder::pasteboard());
            ASSERT_TRUE(back.has_value()) << c.name;
            EXPECT_EQ(*back, c.assignment) << c.name;
        }
    }
}

TEST(TaskCoding, PlaceThatIsNotAFiniteCoordinateCannotBeWritten)
{
    Task task;
    task.setAutoSaveEnabled(false);
    task.setLocation(MapItem(MapItem::Coordinate{std::numeric_limits<double>::quiet_NaN(), 1.0}, std::nullopt));
    const auto object = taskToJson(task);
    ASSERT_FALSE(object.has_value());
    EXPECT_TRUE(object.error().message.contains(QStringLiteral("location")));
}

TEST(TaskCoding, RoundTripKeepsWrittenPropertiesAndResetsTheRest)
{
    const auto original = fullTask();
    original->setIsProcessing(true);
    original->setCompletedDays({kDate});
    const auto back = decoded(encoded(*original));
    ASSERT_TRUE(back);

    EXPECT_EQ(*back, *original);
    EXPECT_EQ(back->id(), original->id());
    EXPECT_EQ(back->createdAt(), original->createdAt());
    EXPECT_EQ(back->title(), original->title());
    EXPECT_EQ(back->priority(), original->priority());
    EXPECT_EQ(back->date(), original->date());
    EXPECT_EQ(back->deadline(), original->deadline());
    EXPECT_EQ(back->hasTime(), original->hasTime());
    EXPECT_EQ(back->notes(), original->notes());
    EXPECT_EQ(back->statusId(), original->statusId());
    EXPECT_EQ(back->closedAt(), original->closedAt());
    EXPECT_EQ(back->rankInDate(), original->rankInDate());
    EXPECT_EQ(back->rankInList(), original->rankInList());
    EXPECT_EQ(back->location(), original->location());
    EXPECT_EQ(back->recurrence(), original->recurrence());
    EXPECT_EQ(back->recurringTaskId(), original->recurringTaskId());
    EXPECT_EQ(back->subtasks(), original->subtasks());
    EXPECT_EQ(back->attachments(), original->attachments());
    EXPECT_EQ(back->attachedNoteIds(), original->attachedNoteIds());
    EXPECT_EQ(back->listId(), original->listId());
    EXPECT_EQ(back->sectionId(), original->sectionId());
    EXPECT_EQ(back->assignment(), original->assignment());
    EXPECT_EQ(back->source(), original->source());
    EXPECT_EQ(back->createdBy(), original->createdBy());
    EXPECT_EQ(back->workspaceId(), original->workspaceId());
    EXPECT_EQ(back->deletedAt(), original->deletedAt());

    // Whole seconds only; read-only and runtime-only values start afresh.
    EXPECT_EQ(back->duration(), Task::Duration(5400));
    EXPECT_EQ(back->focusedDuration(), Task::Duration(600));
    EXPECT_EQ(back->updatedBy(), std::nullopt);
    EXPECT_EQ(back->updatedAt(), std::nullopt);
    EXPECT_FALSE(back->isProcessing());
    EXPECT_TRUE(back->completedDays().isEmpty());
    EXPECT_EQ(back->pendingStatus(), nullptr);
}

TEST(TaskCoding, DelegationTimeAloneComesBackAsAnEmptyAssignment)
{
    Task task;
    task.setAutoSaveEnabled(false);
    task.setAssignment(TaskAssignment(std::nullopt, std::nullopt, kDelegated));
    const auto back = decoded(encoded(task));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->assignment().isEmpty());
}

TEST(TaskCoding, PlaceWithoutNameIsRebuiltFromItsCoordinate)
{
    QJsonObject object = minimalObject();
    object.insert(QStringLiteral("location"), QJsonObject{{QStringLiteral("latitude"), 1.5}, {QStringLiteral("longitude"), -2.25}});
    const auto task = decoded(object);
    ASSERT_TRUE(task);
    ASSERT_TRUE(task->location().has_value());
    EXPECT_EQ(task->location()->coordinate(), (MapItem::Coordinate{1.5, -2.25}));
    EXPECT_EQ(task->location()->name(), std::nullopt);
}

TEST(TaskCoding, FractionalDurationIsReadExactly)
{
    QJsonObject object = minimalObject();
    object.insert(QStringLiteral("duration"), 90.7);
    object.insert(QStringLiteral("focusedDuration"), 12);
    const auto task = decoded(object);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->duration(), Task::Duration(90.7));
    EXPECT_EQ(task->focusedDuration(), Task::Duration(12));

    Task writer;
    writer.setAutoSaveEnabled(false);
    writer.setDuration(Task::Duration(90.7));
    EXPECT_EQ(encoded(writer).value(QStringLiteral("duration")), QJsonValue(90));
}

TEST(TaskCoding, MissingOrNullOptionalKeysGiveDefaults)
{
    for (const bool asNull : {false, true}) {
        QJsonObject object = minimalObject();
        if (asNull) {
            for (const char *key : {"priority", "duration", "date", "hasTime", "notes", "closedAt", "rankInDate",
                                    "rankInList", "location", "recurrence", "subtasks", "attachments",
                                    "attachedNoteIds", "listId", "assignment", "source", "updatedBy", "deletedAt"})
                object.insert(QLatin1String(key), QJsonValue::Null);
        }
        const auto task = decoded(object);
        ASSERT_TRUE(task) << asNull;
        EXPECT_FALSE(task->hasTime());
        EXPECT_TRUE(task->subtasks().isEmpty());
        EXPECT_TRUE(task->attachments().isEmpty());
        EXPECT_TRUE(task->attachedNoteIds().isEmpty());
        EXPECT_TRUE(task->assignment().isEmpty());
        EXPECT_EQ(task->priority(), std::nullopt);
        EXPECT_EQ(task->duration(), std::nullopt);
        EXPECT_EQ(task->date(), std::nullopt);
        EXPECT_EQ(task->closedAt(), std::nullopt);
        EXPECT_EQ(task->location(), std::nullopt);
        EXPECT_EQ(task->source(), std::nullopt);
        EXPECT_EQ(task->deletedAt(), std::nullopt);
    }
}

TEST(TaskCoding, MissingRanksAreMadeFromTheCreationTime)
{
    // Made long after the creation time, so a rank made from now would differ in its time part.
    Platform::ScopedManualClock clock(kCreated.addingSeconds(86'400.0 * 400));
    const auto task = decoded(minimalObject());
    ASSERT_TRUE(task);
    const QString timePart = generateRank(kCreated).left(12);
    for (const QString &rank : {task->rankInDate(), task->rankInList()}) {
        EXPECT_EQ(rank.size(), 15);
        EXPECT_EQ(rank.left(12), timePart);
    }
    EXPECT_NE(timePart, generateRank(Date::now()).left(12));
}

TEST(TaskCoding, UpdatedByIsReadButNotWrittenAgain)
{
    QJsonObject object = minimalObject();
    object.insert(QStringLiteral("updatedBy"), QStringLiteral("user-9"));
    object.insert(QStringLiteral("updatedAt"), 5.0); // not a key of the form
    object.insert(QStringLiteral("somethingNew"), QJsonArray{1, 2});
    const auto task = decoded(object);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->updatedBy(), QStringLiteral("user-9"));
    EXPECT_EQ(task->updatedAt(), std::nullopt);
    EXPECT_FALSE(encoded(*task).contains(QStringLiteral("updatedBy")));
}

TEST(TaskCoding, BadValuesFailTheWholeTask)
{
    struct Case
    {
        const char *name;
        const char *key;
        QJsonValue value; // undefined: remove the key
    };
    const Case cases[] = {
        {"missing id", "id", QJsonValue::Undefined},
        {"null id", "id", QJsonValue::Null},
        {"missing createdAt", "createdAt", QJsonValue::Undefined},
        {"missing title", "title", QJsonValue::Undefined},
        {"title not text", "title", 42},
        {"ISO text date", "createdAt", QStringLiteral("2023-03-08T10:00:00Z")},
        {"priority out of range", "priority", 7},
        {"priority as text", "priority", QStringLiteral("low")},
        {"duration as text", "duration", QStringLiteral("90")},
        {"hasTime as text", "hasTime", QStringLiteral("yes")},
        {"notes not text", "notes", QJsonArray{}},
        {"rank not text", "rankInList", 3},
        {"subtasks not an array", "subtasks", QJsonObject{}},
        {"subtask without title", "subtasks", QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("x")}}}},
        {"note ids not text", "attachedNoteIds", QJsonArray{1}},
        {"place without latitude", "location", QJsonObject{{QStringLiteral("longitude"), 1.0}}},
        {"assignment with two cases", "assignment",
         QJsonObject{{QStringLiteral("aiAssignee"),
                      QJsonObject{{QStringLiteral("agent"), QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}}},
                                  {QStringLiteral("mcpAgent"), QJsonObject{{QStringLiteral("name"), QStringLiteral("b")}}}}}}},
        {"source without app", "source", QJsonObject{}},
        {"deletion as text", "deletedAt", QStringLiteral("yesterday")},
    };
    for (const Case &c : cases) {
        QJsonObject object = minimalObject();
        if (c.value.isUndefined())
            object.remove(QLatin1String(c.key));
        else
            object.insert(QLatin1String(c.key), c.value);
        const auto task = taskFromJson(object);
        EXPECT_FALSE(task.has_value()) << c.name;
    }
    for (const QJsonValue &notObject : {QJsonValue(QJsonArray{}), QJsonValue(QStringLiteral("{}")), QJsonValue(QJsonValue::Null)})
        EXPECT_FALSE(taskFromJson(notObject).has_value());
}

TEST(TaskCoding, DecodingQueuesNothingAndLeavesSavingOn)
{
    QJsonObject object = encoded(*fullTask());
    object.remove(QStringLiteral("rankInList"));
    const auto task = decoded(object);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->autoSaveEnabled());
    EXPECT_FALSE(isQueued(task.get()));
    // A decoded task with a list and no stored rank still takes its rank from its age.
    EXPECT_EQ(task->rankInList().left(12), generateRank(kCreated).left(12));

    task->setTitle(QStringLiteral("Edited"));
    EXPECT_TRUE(isQueued(task.get()));
}
