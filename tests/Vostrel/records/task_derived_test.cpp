#include "support/recorddatabase.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Date;
using Vostrel::BatchSaveManager;
using Vostrel::Status;
using Vostrel::StatusCategory;
using Vostrel::Task;

namespace task_derived_test {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

class TaskDerived : public ::testing::Test
{
protected:
    void SetUp() override { BatchSaveManager::shared().flush(); }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
    }

    QSet<QString> queued(const Task &task)
    {
        QCoreApplication::sendPostedEvents();
        for (const Vostrel::PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
            if (pending.object == &task)
                return pending.fields.value_or(QSet<QString>{QStringLiteral("<all>")});
        }
        return {};
    }
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
    }
    // Status records, one per category; their own saves are not under test.
    Status &status(StatusCategory category)
    {
        auto made = std::make_unique<Status>(QStringLiteral("w"), category, Status::defaultName(category), false);
        made->setAutoSaveEnabled(false);
        statuses.push_back(std::move(made));
        return *statuses.back();
    }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    std::vector<std::unique_ptr<Status>> statuses;
    SavingTestDatabase saving{{QStringLiteral("tasks"), QStringLiteral("lists"), QStringLiteral("list_sections")}};
};

TEST_F(TaskDerived, MovingToTheLinkedStatusAgainChangesNothing)
{
    Status &todo = status(StatusCategory::notStarted);
    Task task;
    task.setStatus(todo);
    settle();
    const QString rank = task.rankInList();

    clock->advance(1s);
    task.setStatus(todo);
    EXPECT_EQ(task.status(), &todo);
    EXPECT_EQ(task.rankInList(), rank);
    EXPECT_TRUE(queued(task).isEmpty());
}

TEST_F(TaskDerived, AnUnlinkedTaskIsLinkedWithoutSavingItsUnchangedId)
{
    Status &done = status(StatusCategory::done);
    Task task;
    task.setAutoSaveEnabled(false);
    task.setStatusId(done.id());
    task.setAutoSaveEnabled(true);

    task.setStatus(done);
    EXPECT_EQ(task.status(), &done);
    EXPECT_EQ(task.closedAt(), clock->now());
    EXPECT_EQ(queued(task), QSet<QString>{QStringLiteral("closedAt")});
}

TEST_F(TaskDerived, ClosingStampsTheTimeAndReopeningGivesFreshRanks)
{
    Status &todo = status(StatusCategory::notStarted);
    Status &active = status(StatusCategory::active);
    Status &done = status(StatusCategory::done);
    Status &cancelled = status(StatusCategory::cancelled);
    Task task;
    task.setAutoSaveEnabled(false);
    task.setRankInList(QStringLiteral("oldlist"));
    task.setRankInDate(QStringLiteral("olddate"));
    task.setAutoSaveEnabled(true);
    task.setStatus(todo);
    settle();

    const Date closedTime = clock->now();
    task.setStatus(done);
    EXPECT_EQ(task.closedAt(), closedTime);
    EXPECT_EQ(task.rankInList(), QStringLiteral("oldlist"));
    EXPECT_EQ(task.rankInDate(), QStringLiteral("olddate"));
    EXPECT_EQ(queued(task), (QSet<QString>{"statusId", "closedAt"}));
    settle();

    clock->advance(1h);
    task.setStatus(cancelled);
    EXPECT_EQ(task.closedAt(), closedTime) << "done to cancelled keeps the first closing time";
    EXPECT_EQ(queued(task), QSet<QString>{"statusId"});
    settle();

    clock->advance(1h);
    task.setStatus(active);
    EXPECT_EQ(task.closedAt(), std::nullopt);
    const QString fresh = Vostrel::generateRank(clock->now()).left(12);
    EXPECT_EQ(task.rankInList().left(12), fresh);
    EXPECT_EQ(task.rankInDate().left(12), fresh);
    EXPECT_EQ(queued(task), (QSet<QString>{"statusId", "closedAt", "rankInList", "rankInDate"}));
    EXPECT_EQ(task.statusCategory(), StatusCategory::active);
}

TEST_F(TaskDerived, WithSavingOffTheStatusChangeStillHappensButNothingIsQueued)
{
    Status &done = status(StatusCategory::done);
    Task task;
    task.setAutoSaveEnabled(false);
    task.setStatus(done);
    EXPECT_EQ(task.statusId(), done.id());
    EXPECT_EQ(task.closedAt(), clock->now());
    EXPECT_TRUE(queued(task).isEmpty());
}

TEST_F(TaskDerived, CategoryWithoutAStatusObjectIsOnlyNotStartedOrDone)
{
    Task task;
    EXPECT_EQ(task.statusCategory(), StatusCategory::notStarted);
    task.setStatusId(QStringLiteral("some-review-status"));
    EXPECT_EQ(task.statusCategory(), StatusCategory::notStarted);
    task.setClosedAt(clock->now());
    EXPECT_EQ(task.statusCategory(), StatusCategory::done);
    Status &review = status(StatusCategory::review);
    task.linkStatus(&review);
    EXPECT_EQ(task.statusCategory(), StatusCategory::review);
}

TEST_F(TaskDerived, ARepeatingTaskIsActionableFromTheStartOfItsDay)
{
    const Vostrel::Recurrence daily(Vostrel::Recurrence::Frequency::daily);
    struct Case
    {
        const char *what;
        Date now;
        std::optional<Date> date;
        bool repeats;
        bool actionable;
    };
    // 23:30 in Prague is 22:30 UTC: "tomorrow at midnight" is still the same UTC day.
    const Case cases[] = {
        {"no rule, later day", local(2026, 1, 14, 23, 30), local(2026, 1, 20), false, true},
        {"rule, no date", local(2026, 1, 14, 23, 30), std::nullopt, true, true},
        {"later today", local(2026, 1, 14, 23, 30), local(2026, 1, 14, 23, 59), true, true},
        {"tomorrow at midnight", local(2026, 1, 14, 23, 30), local(2026, 1, 15), true, false},
        {"earlier day", local(2026, 1, 14, 23, 30), local(2026, 1, 2, 18), true, true},
        {"just after local midnight", local(2026, 1, 15, 0, 10), local(2026, 1, 15, 20), true, true},
        {"DST day, late evening", local(2026, 3, 29, 1, 30), local(2026, 3, 29, 23), true, true},
        {"day after the DST change", local(2026, 3, 29, 23, 30), local(2026, 3, 30), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clock->setNow(c.now);
        Task task;
        task.setAutoSaveEnabled(false);
        task.setDate(c.date);
        if (c.repeats)
            task.setRecurrence(daily);
        EXPECT_EQ(task.isActionable(), c.actionable);
    }
}

TEST_F(TaskDerived, HasPropertiesCountsOnlyContent)
{
    using AI = Vostrel::TaskAssignment::AIAssignee;
    struct Case
    {
        const char *what;
        std::function<void(Task &)> fill;
        bool has;
    };
    const Case cases[] = {
        {"title only", [](Task &) {}, false},
        {"list, section and time flag",
         [](Task &t) {
             t.setListId(QStringLiteral("l"));
             t.setSectionId(QStringLiteral("s"));
             t.setHasTime(true);
         },
         false},
        {"status and source",
         [](Task &t) {
             t.setStatusId(QStringLiteral("st"));
             t.setSource(Vostrel::TaskSource(QStringLiteral("mail")));
         },
         false},
        {"delegation time alone",
         [](Task &t) { t.setAssignment(Vostrel::TaskAssignment({}, {}, Date::now())); }, false},
        {"empty notes", [](Task &t) { t.setNotes(QString()); }, true},
        {"date", [](Task &t) { t.setDate(Date::now()); }, true},
        {"deadline", [](Task &t) { t.setDeadline(Date::now()); }, true},
        {"duration", [](Task &t) { t.setDuration(Task::Duration(0)); }, true},
        {"priority", [](Task &t) { t.setPriority(Vostrel::Priority::low); }, true},
        {"recurrence", [](Task &t) { t.setRecurrence(Vostrel::Recurrence()); }, true},
        {"location", [](Task &t) { t.setLocation(Vostrel::MapItem()); }, true},
        {"focused time", [](Task &t) { t.setFocusedDuration(Task::Duration(1)); }, true},
        {"subtask", [](Task &t) { t.setSubtasks({Vostrel::Subtask()}); }, true},
        {"attachment",
         [](Task &t) { t.setAttachments({Vostrel::Attachment(QStringLiteral("a"), QUrl(QStringLiteral("file:///a")))}); },
         true},
        {"linked note", [](Task &t) { t.setAttachedNoteIds({QStringLiteral("n")}); }, true},
        {"comment",
         [](Task &t) {
             t.setComments({Vostrel::TaskComment(QStringLiteral("c"), t.id(), QStringLiteral("hi"),
                                                 QStringLiteral("u"), std::nullopt, Date::now())});
         },
         true},
        {"person", [](Task &t) { t.setAssignment(Vostrel::TaskAssignment(QStringLiteral("u"), {}, {})); }, true},
        {"agent", [](Task &t) { t.setAssignment(Vostrel::TaskAssignment({}, AI::mcpAgent("x"), {})); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.setAutoSaveEnabled(false);
        task.setTitle(QStringLiteral("Title"));
        c.fill(task);
        EXPECT_EQ(task.hasProperties(), c.has);
    }
}

TEST_F(TaskDerived, DisplayTitleAndEffectiveDate)
{
    Task task;
    task.setAutoSaveEnabled(false);
    EXPECT_EQ(task.displayTitle(), QStringLiteral("New Task"));
    task.setTitle(QStringLiteral(" "));
    EXPECT_EQ(task.displayTitle(), QStringLiteral(" "));
    task.setTitle(QStringLiteral("Call"));
    EXPECT_EQ(task.displayTitle(), QStringLiteral("Call"));

    EXPECT_EQ(task.effectiveDate(), std::nullopt);
    task.setDeadline(local(2026, 2, 1));
    EXPECT_EQ(task.effectiveDate(), local(2026, 2, 1));
    task.setDate(local(2026, 1, 20));
    EXPECT_EQ(task.effectiveDate(), local(2026, 1, 20));
}

} // namespace task_derived_test
