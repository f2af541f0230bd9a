#include "Vostrel/values/taskmodalproperties.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Vostrel;
using Platform::Date;

namespace {

Date local(int y, int m, int d, int h = 0, int min = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(y, m, d), QTime(h, min));
}

std::unique_ptr<Status> makeStatus(const QString &id)
{
    auto status = std::make_unique<Status>(std::nullopt, StatusCategory::notStarted, QStringLiteral("S"), false);
    status->setAutoSaveEnabled(false);
    status->setId(id);
    return status;
}

std::unique_ptr<List> makeList(const QString &id)
{
    auto list = std::make_unique<List>(List::Init{.id = id});
    list->setAutoSaveEnabled(false);
    return list;
}

} // namespace

TEST(TaskModalProperties, FromTaskCopiesValuesAndPrefersThePendingStatus)
{
    auto stored = makeStatus(QStringLiteral("todo"));
    auto pending = makeStatus(QStringLiteral("done"));
    auto list = makeList(QStringLiteral("L"));
    Task task;
    task.setAutoSaveEnabled(false);
    task.setTitle(QStringLiteral("Write"));
    task.setList(list.get());
    task.setDate(local(2026, 3, 4, 15));
    task.setHasTime(true);
    task.setPriority(Priority::critical);
    task.setSubtasks({Subtask(QStringLiteral("a"))});
    task.linkStatus(stored.get());

    TaskModalProperties values(task);
    EXPECT_EQ(values.title, QStringLiteral("Write"));
    EXPECT_EQ(values.notes, QString()); // no notes reads as empty text
    EXPECT_EQ(values.status, stored.get());
    EXPECT_EQ(values.list, list.get());
    EXPECT_EQ(values.date, local(2026, 3, 4, 15));
    EXPECT_TRUE(values.hasTime);
    EXPECT_EQ(values.priority, Priority::critical);
    EXPECT_EQ(values.subtasks, task.subtasks());

    task.setPendingStatus(pending.get());
    task.setNotes(QStringLiteral("n"));
    TaskModalProperties withPending(task);
    EXPECT_EQ(withPending.status, pending.get());
    EXPECT_EQ(withPending.notes, QStringLiteral("n"));
    EXPECT_FALSE(withPending == values);
}

TEST(TaskModalProperties, RepeatRuleMovesAndClearsTheDate)
{
    // Wednesday 4 March 2026, mid-morning.
    Platform::ScopedManualClock clock(local(2026, 3, 4, 10, 30));
    TaskModalProperties values;
    values.hasTime = true;

    const Recurrence mondaysAndFridays(Recurrence::Frequency::weekly, 1,
                                       {Recurrence::Weekday::monday, Recurrence::Weekday::friday});
    values.setRecurrence(mondaysAndFridays);
    EXPECT_EQ(values.date, local(2026, 3, 6));
    EXPECT_TRUE(values.hasTime); // untouched

    // Assigning the same rule again still resets a hand-edited date.
    values.date = local(2026, 3, 20);
    values.setRecurrence(mondaysAndFridays);
    EXPECT_EQ(values.date, local(2026, 3, 6));

    // A rule due today gives today.
    values.setRecurrence(Recurrence(Recurrence::Frequency::daily));
    EXPECT_EQ(values.date, local(2026, 3, 4));

    values.setRecurrence(std::nullopt);
    EXPECT_FALSE(values.date);

    // Clearing an absent rule leaves the date alone.
    values.date = local(2026, 3, 9);
    values.setRecurrence(std::nullopt);
    EXPECT_EQ(values.date, local(2026, 3, 9));
}

TEST(TaskModalProperties, HasNoExtraContent)
{
    EXPECT_TRUE(TaskModalProperties().hasNoExtraContent());
    const std::function<void(TaskModalProperties &)> edits[] = {
        [](TaskModalProperties &v) { v.subtasks = {Subtask(QStringLiteral("s"))}; },
        [](TaskModalProperties &v) { v.attachments = {Attachment(QStringLiteral("a"), QUrl(QStringLiteral("file:///a")))}; },
        [](TaskModalProperties &v) { v.attachedNoteIds = {QStringLiteral("n")}; },
        [](TaskModalProperties &v) { v.setRecurrence(Recurrence(Recurrence::Frequency::daily)); },
        [](TaskModalProperties &v) { v.location = MapItem(MapItem::Coordinate{1, 2}, std::nullopt); },
    };
    for (const auto &edit : edits) {
        TaskModalProperties values;
        edit(values);
        EXPECT_FALSE(values.hasNoExtraContent());
    }
    TaskModalProperties plain;
    plain.title = QStringLiteral("t");
    plain.deadline = Date::now();
    EXPECT_TRUE(plain.hasNoExtraContent());
}

TEST(TaskModalProperties, MatchesDefaults)
{
    Platform::ScopedManualClock clock(local(2026, 3, 4, 10, 30));
    auto list = makeList(QStringLiteral("L"));
    auto sameIdList = makeList(QStringLiteral("L"));
    auto otherList = makeList(QStringLiteral("M"));
    auto status = makeStatus(QStringLiteral("S"));
    const Subtask subtask(QStringLiteral("s"));

    TaskModalProperties defaults;
    defaults.list = list.get();
    defaults.date = local(2026, 3, 4, 10, 30);
    defaults.priority = Priority::low;
    defaults.notes = QStringLiteral("grouped");
    defaults.subtasks = {subtask};
    defaults.deadline = local(2026, 3, 9);
    defaults.duration = TaskModalProperties::Duration(60);
    defaults.location = MapItem(MapItem::Coordinate{1, 2}, std::nullopt);

    struct Case { const char *name; std::function<void(TaskModalProperties &)> edit; bool matches; };
    const Case cases[] = {
        {"unchanged", [](TaskModalProperties &) {}, true},
        {"same day later", [](TaskModalProperties &v) { v.date = local(2026, 3, 4, 23, 59); }, true},
        {"date cleared", [](TaskModalProperties &v) { v.date.reset(); }, true},
        {"other list record, same id", [&](TaskModalProperties &v) { v.list = sameIdList.get(); }, true},
        {"status changed", [&](TaskModalProperties &v) { v.status = status.get(); }, true},
        {"assignment changed", [](TaskModalProperties &v) { v.assignment.setAssigneeId(QStringLiteral("m")); }, true},
        {"title", [](TaskModalProperties &v) { v.title = QStringLiteral("x"); }, false},
        {"notes", [](TaskModalProperties &v) { v.notes.clear(); }, false},
        {"next day", [](TaskModalProperties &v) { v.date = local(2026, 3, 5); }, false},
        {"hasTime", [](TaskModalProperties &v) { v.hasTime = true; }, false},
        {"other list", [&](TaskModalProperties &v) { v.list = otherList.get(); }, false},
        {"no list", [](TaskModalProperties &v) { v.list = nullptr; }, false},
        {"priority", [](TaskModalProperties &v) { v.priority = Priority::important; }, false},
        {"subtask renamed", [](TaskModalProperties &v) { v.subtasks.first().setTitle(QStringLiteral("t")); }, false},
        {"attachment", [](TaskModalProperties &v) { v.attachments = {Attachment(QStringLiteral("a"), QUrl(QStringLiteral("file:///a")))}; }, false},
        {"attached note", [](TaskModalProperties &v) { v.attachedNoteIds = {QStringLiteral("n")}; }, false},
    };
    for (const Case &c : cases) {
        TaskModalProperties values = defaults;
        // The defaults' own deadline, duration and location never count as nothing new.
        values.deadline.reset();
        values.duration.reset();
        values.location.reset();
        c.edit(values);
        EXPECT_EQ(values.matchesDefaults(defaults), c.matches) << c.name;
    }

    // Holding the same deadline, duration, location or rule as the defaults still fails.
    EXPECT_FALSE(defaults.matchesDefaults(defaults));
    TaskModalProperties withRule;
    withRule.setRecurrence(Recurrence(Recurrence::Frequency::daily));
    TaskModalProperties ruleDefaults = withRule;
    EXPECT_FALSE(withRule.matchesDefaults(ruleDefaults));

    // A date against defaults without one does not match.
    TaskModalProperties undated;
    TaskModalProperties dated;
    dated.date = local(2026, 3, 4);
    EXPECT_FALSE(dated.matchesDefaults(undated));
    EXPECT_TRUE(undated.matchesDefaults(undated));
}

TEST(TaskModalProperties, EqualityComparesRecordsById)
{
    auto a = makeList(QStringLiteral("L"));
    auto b = makeList(QStringLiteral("L"));
    auto s1 = makeStatus(QStringLiteral("S"));
    auto s2 = makeStatus(QStringLiteral("S"));
    auto s3 = makeStatus(QStringLiteral("T"));

    TaskModalProperties base;
    base.list = a.get();
    base.status = s1.get();
    base.location = MapItem(MapItem::Coordinate{1, 2}, QStringLiteral("Here"));

    struct Case { const char *name; std::function<void(TaskModalProperties &)> edit; bool equal; };
    const Case cases[] = {
        {"other list record, same id", [&](TaskModalProperties &v) { v.list = b.get(); }, true},
        {"other status record, same id", [&](TaskModalProperties &v) { v.status = s2.get(); }, true},
        {"status with other id", [&](TaskModalProperties &v) { v.status = s3.get(); }, false},
        {"no status", [](TaskModalProperties &v) { v.status = nullptr; }, false},
        {"location renamed", [](TaskModalProperties &v) { v.location->setName(QStringLiteral("There")); }, false},
        {"title", [](TaskModalProperties &v) { v.title = QStringLiteral("t"); }, false},
        {"notes", [](TaskModalProperties &v) { v.notes = QStringLiteral("n"); }, false},
        {"hasTime", [](TaskModalProperties &v) { v.hasTime = true; }, false},
        {"deadline", [](TaskModalProperties &v) { v.deadline = Date::fromSecondsSinceEpoch(0); }, false},
        {"duration", [](TaskModalProperties &v) { v.duration = TaskModalProperties::Duration(1); }, false},
        {"priority", [](TaskModalProperties &v) { v.priority = Priority::low; }, false},
        {"assignment", [](TaskModalProperties &v) { v.assignment.setAssigneeId(QStringLiteral("m")); }, false},
        {"attached note", [](TaskModalProperties &v) { v.attachedNoteIds = {QStringLiteral("n")}; }, false},
        {"subtask", [](TaskModalProperties &v) { v.subtasks = {Subtask(QStringLiteral("s"))}; }, false},
    };
    for (const Case &c : cases) {
        TaskModalProperties changed = base;
        c.edit(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
    }
}
