#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskgroup.h"
#include "Vostrel/records/taskgrouping.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vostrel;
using Platform::Date;
using Kind = TaskGroup::Kind;

namespace {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

QStringList ids(const QList<TaskGroup> &groups)
{
    QStringList out;
    for (const TaskGroup &group : groups)
        out.append(group.id());
    return out;
}

WorkspaceMember member(std::optional<QString> userId, QString email, std::optional<QString> first = {},
                       std::optional<QString> last = {})
{
    WorkspaceMember m;
    m.userId = std::move(userId);
    m.email = std::move(email);
    m.firstName = std::move(first);
    m.lastName = std::move(last);
    return m;
}

// Tasks and statuses with saving off; the clock stands on Wednesday 14 January 2026, 10:00.
class TaskGroupTest : public ::testing::Test
{
protected:
    Task *task(const QString &title = {})
    {
        tasks.push_back(std::make_unique<Task>());
        Task *t = tasks.back().get();
        t->setAutoSaveEnabled(false);
        t->setTitle(title);
        return t;
    }
    Status *status(StatusCategory category, const QString &id, const QString &rank, const QString &name = {})
    {
        statuses.push_back(std::make_unique<Status>(QStringLiteral("w"), category, name.isEmpty() ? id : name, false));
        Status *s = statuses.back().get();
        s->setAutoSaveEnabled(false);
        s->setId(id);
        s->setRank(rank);
        return s;
    }
    static QStringList titles(const QList<Task *> &list)
    {
        QStringList out;
        for (const Task *t : list)
            out.append(t->title());
        return out;
    }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    std::vector<std::unique_ptr<Status>> statuses;
    std::vector<std::unique_ptr<Task>> tasks;
};

} // namespace

TEST(TaskGroupingValues, RawValuesInOrderAndCoding)
{
    const QStringList raw{u"status"_qs, u"priority"_qs, u"date"_qs, u"assignee"_qs};
    ASSERT_EQ(allTaskGroupings().size(), raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const TaskGrouping grouping = allTaskGroupings().at(i);
        EXPECT_EQ(toString(grouping), raw.at(i));
        EXPECT_EQ(taskGroupingFromString(raw.at(i)), grouping);
        EXPECT_EQ(taskGroupingToJson(grouping), QJsonValue(raw.at(i)));
        EXPECT_EQ(taskGroupingFromJson(QJsonValue(raw.at(i))), grouping);
    }
    for (const QJsonValue &bad : {QJsonValue(u"Status"_qs), QJsonValue(u"list"_qs), QJsonValue(u""_qs),
                                  QJsonValue(0), QJsonValue(QJsonValue::Null)})
        EXPECT_FALSE(taskGroupingFromJson(bad).has_value());
}

TEST_F(TaskGroupTest, IdsTitlesAndIconsOfEveryKind)
{
    Status *review = status(StatusCategory::review, u"s-review"_qs, u"m"_qs, u"QA"_qs);
    const WorkspaceMember ada = member(u"u1"_qs, u"ada@example.com"_qs, u"Ada"_qs, u"Lovelace"_qs);
    WorkspaceMember photo = member(u"u2"_qs, u"bo@example.com"_qs, u"bo"_qs);
    photo.photoURL = QUrl(u"https://example.com/bo.png"_qs);
    const WorkspaceMember invited = member(std::nullopt, u"guest@example.com"_qs);

    const struct
    {
        TaskGroup group;
        QString id;
        QString title;
        Icon icon;
    } cases[] = {
        {TaskGroup::status(review), u"status.s-review"_qs, u"QA"_qs, Icon::symbol(u"ryx.circle.dot"_qs)},
        {TaskGroup::priority(Priority::critical), u"priority.2"_qs, u"Critical"_qs, Icon::symbol(u"ryx.flag.fill"_qs)},
        {TaskGroup::priority(Priority::important), u"priority.1"_qs, u"Important"_qs, Icon::symbol(u"ryx.flag.fill"_qs)},
        {TaskGroup::priority(Priority::low), u"priority.0"_qs, u"Low"_qs, Icon::symbol(u"ryx.flag.fill"_qs)},
        {TaskGroup::of(Kind::noPriority), u"noPriority"_qs, u"No Priority"_qs, Icon::symbol(u"ryx.flag.fill"_qs)},
        {TaskGroup::of(Kind::overdue), u"overdue"_qs, u"Overdue"_qs, Icon::symbol(u"ryx.calendar.fill"_qs)},
        {TaskGroup::of(Kind::today), u"today"_qs, u"Today"_qs, Icon::symbol(u"ryx.sun.horizon.fill"_qs)},
        {TaskGroup::of(Kind::tomorrow), u"tomorrow"_qs, u"Tomorrow"_qs, Icon::symbol(u"ryx.calendar.fill"_qs)},
        {TaskGroup::of(Kind::upcoming), u"upcoming"_qs, u"Upcoming"_qs, Icon::symbol(u"ryx.calendar.grid.fill"_qs)},
        {TaskGroup::of(Kind::noDate), u"noDate"_qs, u"No Date"_qs, Icon::symbol(u"ryx.calendar.fill"_qs)},
        {TaskGroup::assignee(ada), u"assignee.u1"_qs, u"Ada Lovelace"_qs, Icon::avatar(std::nullopt, u"A"_qs)},
        {TaskGroup::assignee(photo), u"assignee.u2"_qs, u"bo"_qs,
         Icon::avatar(QUrl(u"https://example.com/bo.png"_qs), u"B"_qs)},
        {TaskGroup::assignee(invited), u"assignee.guest@example.com"_qs, u"guest@example.com"_qs,
         Icon::avatar(std::nullopt, u"G"_qs)},
        {TaskGroup::of(Kind::noAssignee), u"noAssignee"_qs, u"No Assignee"_qs, Icon::symbol(u"ryx.user.fill"_qs)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.group.id(), c.id);
        EXPECT_EQ(c.group.title(), c.title) << c.id.toStdString();
        EXPECT_TRUE(c.group.icon() == c.icon) << c.id.toStdString();
    }

    // A status group shows the status's current name.
    review->setName(u"Review"_qs);
    EXPECT_EQ(TaskGroup::status(review).title(), u"Review"_qs);
}

TEST_F(TaskGroupTest, StatusGroupSymbolFollowsTheCategory)
{
    const struct
    {
        StatusCategory category;
        QString symbol;
        bool closed;
    } cases[] = {
        {StatusCategory::notStarted, u"ryx.circle"_qs, false},
        {StatusCategory::active, u"ryx.circle.half.inset"_qs, false},
        {StatusCategory::review, u"ryx.circle.dot"_qs, false},
        {StatusCategory::done, u"ryx.checkmark.circle.fill"_qs, true},
        {StatusCategory::cancelled, u"ryx.xmark.circle.fill"_qs, true},
    };
    for (const auto &c : cases) {
        const TaskGroup group = TaskGroup::status(status(c.category, toString(c.category), u"a"_qs));
        EXPECT_TRUE(group.icon() == Icon::symbol(c.symbol)) << c.symbol.toStdString();
        EXPECT_EQ(group.isClosedStatus(), c.closed) << c.symbol.toStdString();
    }
    EXPECT_FALSE(TaskGroup::of(Kind::overdue).isClosedStatus());
}

TEST_F(TaskGroupTest, EqualityAndHashing)
{
    Status *first = status(StatusCategory::active, u"same"_qs, u"a"_qs);
    Status *copy = status(StatusCategory::active, u"same"_qs, u"z"_qs, u"Other name"_qs);
    Status *other = status(StatusCategory::active, u"other"_qs, u"a"_qs);
    const WorkspaceMember ada = member(u"u1"_qs, u"ada@example.com"_qs, u"Ada"_qs);
    WorkspaceMember renamed = ada;
    renamed.lastName = u"Byron"_qs;

    // Groups of another object of the same status are the same group.
    EXPECT_TRUE(TaskGroup::status(first) == TaskGroup::status(copy));
    EXPECT_EQ(qHash(TaskGroup::status(first)), qHash(TaskGroup::status(copy)));
    EXPECT_FALSE(TaskGroup::status(first) == TaskGroup::status(other));
    EXPECT_TRUE(TaskGroup::priority(Priority::low) == TaskGroup::priority(Priority::low));
    EXPECT_FALSE(TaskGroup::priority(Priority::low) == TaskGroup::priority(Priority::critical));
    EXPECT_FALSE(TaskGroup::priority(Priority::low) == TaskGroup::of(Kind::noPriority));
    EXPECT_TRUE(TaskGroup::assignee(ada) == TaskGroup::assignee(ada));
    EXPECT_EQ(qHash(TaskGroup::assignee(ada)), qHash(TaskGroup::assignee(ada)));
    // Members compare by every field, not only by their key.
    EXPECT_FALSE(TaskGroup::assignee(ada) == TaskGroup::assignee(renamed));
    EXPECT_TRUE(TaskGroup::of(Kind::today) == TaskGroup::of(Kind::today));
    EXPECT_FALSE(TaskGroup::of(Kind::today) == TaskGroup::of(Kind::tomorrow));
    EXPECT_NE(qHash(TaskGroup::of(Kind::today)), qHash(TaskGroup::of(Kind::tomorrow)));
}

TEST_F(TaskGroupTest, AllGroupsOfEachGroupingInDisplayOrder)
{
    const QList<Status *> given{status(StatusCategory::done, u"d"_qs, u"a"_qs),
                                status(StatusCategory::notStarted, u"n"_qs, u"b"_qs)};
    const QList<WorkspaceMember> members{member(u"u1"_qs, u"a@x"_qs), member(std::nullopt, u"b@x"_qs)};

    const struct
    {
        TaskGrouping grouping;
        QStringList ids;
    } cases[] = {
        {TaskGrouping::status, {u"status.d"_qs, u"status.n"_qs}},
        {TaskGrouping::priority, {u"priority.2"_qs, u"priority.1"_qs, u"priority.0"_qs, u"noPriority"_qs}},
        {TaskGrouping::date, {u"overdue"_qs, u"today"_qs, u"tomorrow"_qs, u"upcoming"_qs, u"noDate"_qs}},
        {TaskGrouping::assignee, {u"assignee.u1"_qs, u"assignee.b@x"_qs, u"noAssignee"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(TaskGroup::allGroups(c.grouping, given, members)), c.ids) << toString(c.grouping).toStdString();
}

TEST_F(TaskGroupTest, PriorityAndDateGroupOfATask)
{
    const struct
    {
        std::optional<Priority> priority;
        QString id;
    } priorities[] = {
        {Priority::critical, u"priority.2"_qs},
        {Priority::important, u"priority.1"_qs},
        {Priority::low, u"priority.0"_qs},
        {std::nullopt, u"noPriority"_qs},
    };
    for (const auto &c : priorities) {
        Task *t = task();
        t->setPriority(c.priority);
        EXPECT_EQ(TaskGroup::groupOf(*t, TaskGrouping::priority, {}, {})->id(), c.id);
    }

    const struct
    {
        std::optional<Date> date;
        std::optional<Date> deadline;
        QString id;
    } dates[] = {
        {local(2026, 1, 13, 23, 59), std::nullopt, u"overdue"_qs},
        {local(2025, 12, 31), std::nullopt, u"overdue"_qs},
        {local(2026, 1, 14, 0, 0), std::nullopt, u"today"_qs},
        {local(2026, 1, 14, 23, 59), std::nullopt, u"today"_qs},
        {std::nullopt, local(2026, 1, 14, 8, 0), u"today"_qs},
        {local(2026, 1, 15, 0, 0), std::nullopt, u"tomorrow"_qs},
        {local(2026, 1, 15, 23, 59), std::nullopt, u"tomorrow"_qs},
        {local(2026, 1, 16), std::nullopt, u"upcoming"_qs},
        // The date wins over the deadline.
        {local(2026, 1, 20), local(2026, 1, 10), u"upcoming"_qs},
        {std::nullopt, std::nullopt, u"noDate"_qs},
    };
    for (const auto &c : dates) {
        Task *t = task();
        t->setDate(c.date);
        t->setDeadline(c.deadline);
        EXPECT_EQ(TaskGroup::groupOf(*t, TaskGrouping::date, {}, {})->id(), c.id)
            << (c.date ? c.date->iso8601String() : c.deadline ? c.deadline->iso8601String() : QString()).toStdString();
    }
}

TEST_F(TaskGroupTest, AssigneeGroupMatchesUserIdOrInvitedEmail)
{
    const QList<WorkspaceMember> members{
        member(u"u1"_qs, u"ada@example.com"_qs, u"Ada"_qs),
        member(std::nullopt, u"guest@example.com"_qs),
        // A second entry with the same key: the first one wins.
        member(u"u1"_qs, u"ada@other.com"_qs, u"Ada2"_qs),
    };
    const struct
    {
        std::optional<QString> assigneeId;
        QString id;
        QString title;
    } cases[] = {
        {u"u1"_qs, u"assignee.u1"_qs, u"Ada"_qs},
        {u"guest@example.com"_qs, u"assignee.guest@example.com"_qs, u"guest@example.com"_qs},
        // A member with a user id is not matched by its e-mail.
        {u"ada@example.com"_qs, u"noAssignee"_qs, u"No Assignee"_qs},
        {u"nobody"_qs, u"noAssignee"_qs, u"No Assignee"_qs},
        {std::nullopt, u"noAssignee"_qs, u"No Assignee"_qs},
    };
    for (const auto &c : cases) {
        Task *t = task();
        TaskAssignment assignment;
        assignment.setAssigneeId(c.assigneeId);
        t->setAssignment(assignment);
        const std::optional<TaskGroup> group = TaskGroup::groupOf(*t, TaskGrouping::assignee, {}, members);
        ASSERT_TRUE(group.has_value());
        EXPECT_EQ(group->id(), c.id);
        EXPECT_EQ(group->title(), c.title);
    }
}

TEST_F(TaskGroupTest, StatusGroupOfATaskWithoutStatusObject)
{
    Status *todoB = status(StatusCategory::notStarted, u"todo-b"_qs, u"c"_qs);
    Status *todoA = status(StatusCategory::notStarted, u"todo-a"_qs, u"c"_qs);
    Status *laterTodo = status(StatusCategory::notStarted, u"todo-0"_qs, u"d"_qs);
    Status *done = status(StatusCategory::done, u"done"_qs, u"b"_qs);
    Status *firstDone = status(StatusCategory::done, u"done-first"_qs, u"a"_qs);
    Status *active = status(StatusCategory::active, u"active"_qs, u"a"_qs);
    const QList<Status *> all{todoB, todoA, laterTodo, done, firstDone, active};

    Task *open = task();
    // Equal ranks: the smaller id wins.
    EXPECT_EQ(TaskGroup::groupOf(*open, TaskGrouping::status, all, {})->id(), u"status.todo-a"_qs);

    Task *closed = task();
    closed->setClosedAt(local(2026, 1, 13));
    EXPECT_EQ(TaskGroup::groupOf(*closed, TaskGrouping::status, all, {})->id(), u"status.done-first"_qs);

    // A linked status object is taken as it is, even when not among the given statuses.
    Task *linked = task();
    Status *outside = status(StatusCategory::review, u"outside"_qs, u"a"_qs);
    linked->linkStatus(active);
    EXPECT_EQ(TaskGroup::groupOf(*linked, TaskGrouping::status, all, {})->id(), u"status.active"_qs);
    linked->linkStatus(outside);
    EXPECT_EQ(TaskGroup::groupOf(*linked, TaskGrouping::status, all, {})->id(), u"status.outside"_qs);

    // No status of the task's category: no group.
    EXPECT_FALSE(TaskGroup::groupOf(*open, TaskGrouping::status, {done, active}, {}).has_value());
    EXPECT_FALSE(TaskGroup::groupOf(*closed, TaskGrouping::status, {todoA}, {}).has_value());
}

TEST_F(TaskGroupTest, SectionsKeepOrderAndShowEmptyGroupsOnlyWhenAsked)
{
    Status *todo = status(StatusCategory::notStarted, u"todo"_qs, u"a"_qs);
    Status *active = status(StatusCategory::active, u"active"_qs, u"b"_qs);
    Status *done = status(StatusCategory::done, u"done"_qs, u"c"_qs);
    const QList<Status *> given{todo, active, done};

    Task *a = task(u"a"_qs);
    a->setPriority(Priority::low);
    a->setDate(local(2026, 1, 14, 12));
    Task *b = task(u"b"_qs);
    b->setPriority(Priority::critical);
    b->linkStatus(done);
    Task *c = task(u"c"_qs);
    c->setPriority(Priority::low);
    c->setDate(local(2026, 1, 10));
    Task *d = task(u"d"_qs);
    d->setDate(local(2026, 1, 14, 8));
    // Its status is not among the listed ones: it is in no section.
    Task *stray = task(u"stray"_qs);
    stray->linkStatus(status(StatusCategory::review, u"stray"_qs, u"a"_qs));
    const QList<Task *> given_tasks{a, b, c, d, stray};

    const struct
    {
        TaskGrouping grouping;
        bool showsEmpty;
        QList<std::pair<QString, QStringList>> expected;
    } cases[] = {
        {TaskGrouping::priority, false,
         {{u"priority.2"_qs, {u"b"_qs}}, {u"priority.0"_qs, {u"a"_qs, u"c"_qs}}, {u"noPriority"_qs, {u"d"_qs, u"stray"_qs}}}},
        {TaskGrouping::priority, true,
         {{u"priority.2"_qs, {u"b"_qs}},
          {u"priority.1"_qs, {}},
          {u"priority.0"_qs, {u"a"_qs, u"c"_qs}},
          {u"noPriority"_qs, {u"d"_qs, u"stray"_qs}}}},
        {TaskGrouping::status, false, {{u"status.todo"_qs, {u"a"_qs, u"c"_qs, u"d"_qs}}, {u"status.done"_qs, {u"b"_qs}}}},
        {TaskGrouping::status, true,
         {{u"status.todo"_qs, {u"a"_qs, u"c"_qs, u"d"_qs}}, {u"status.active"_qs, {}}, {u"status.done"_qs, {u"b"_qs}}}},
        // Date groups are never listed empty.
        {TaskGrouping::date, true,
         {{u"overdue"_qs, {u"c"_qs}}, {u"today"_qs, {u"a"_qs, u"d"_qs}}, {u"noDate"_qs, {u"b"_qs, u"stray"_qs}}}},
        {TaskGrouping::assignee, false, {{u"noAssignee"_qs, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"stray"_qs}}}},
    };
    for (const auto &c : cases) {
        QList<std::pair<QString, QStringList>> got;
        for (const TaskGroup::Section &section :
             TaskGroup::sections(given_tasks, {}, given, c.showsEmpty, c.grouping))
            got.append({section.first.id(), titles(section.second)});
        EXPECT_EQ(got, c.expected) << toString(c.grouping).toStdString() << " empty groups " << c.showsEmpty;
    }
}

TEST_F(TaskGroupTest, SectionsTakeATaskLinkedToAnotherObjectOfAListedStatus)
{
    Status *listed = status(StatusCategory::active, u"same"_qs, u"a"_qs);
    Status *otherObject = status(StatusCategory::active, u"same"_qs, u"a"_qs);
    Task *t = task(u"t"_qs);
    t->linkStatus(otherObject);
    const QList<TaskGroup::Section> sections = TaskGroup::sections({t}, {}, {listed}, false, TaskGrouping::status);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections.front().first.statusPayload(), listed);
    EXPECT_EQ(titles(sections.front().second), QStringList{u"t"_qs});
}

TEST_F(TaskGroupTest, HeaderColours)
{
    const QColor accent(0x12, 0x34, 0x56);
    const QColor secondary = QGuiApplication::palette().color(QPalette::PlaceholderText);
    const QColor primary = QGuiApplication::palette().color(QPalette::WindowText);
    Status *done = status(StatusCategory::done, u"done"_qs, u"a"_qs);
    Status *coloured = status(StatusCategory::notStarted, u"pink"_qs, u"a"_qs);
    coloured->setColor(ColorAsset::vividPink);

    EXPECT_EQ(TaskGroup::status(done).color(accent), accent);
    EXPECT_EQ(TaskGroup::status(coloured).color(accent), Vostrel::color(ColorAsset::vividPink));

    const QColor red = *TaskGroup::priority(Priority::critical).color(accent);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 100);
    EXPECT_EQ(TaskGroup::of(Kind::overdue).color(accent), red);
    const QColor orange = *TaskGroup::priority(Priority::important).color(accent);
    EXPECT_GT(orange.red(), 200);
    EXPECT_GT(orange.green(), 100);
    EXPECT_LT(orange.blue(), 50);

    const struct
    {
        TaskGroup group;
        QColor base;
        double opacity;
    } faded[] = {
        {TaskGroup::priority(Priority::low), primary, 0.3},
        {TaskGroup::of(Kind::noPriority), secondary, 0.25},
        {TaskGroup::of(Kind::noDate), secondary, 0.5},
        {TaskGroup::of(Kind::noAssignee), secondary, 0.5},
    };
    for (const auto &c : faded) {
        const std::optional<QColor> colour = c.group.color(accent);
        ASSERT_TRUE(colour.has_value()) << c.group.id().toStdString();
        EXPECT_EQ(colour->rgb(), c.base.rgb()) << c.group.id().toStdString();
        EXPECT_NEAR(colour->alphaF(), c.base.alphaF() * c.opacity, 0.01) << c.group.id().toStdString();
    }
    for (const TaskGroup &none : {TaskGroup::of(Kind::today), TaskGroup::of(Kind::tomorrow),
                                  TaskGroup::of(Kind::upcoming), TaskGroup::assignee(member(u"u"_qs, u"e"_qs))})
        EXPECT_FALSE(none.color(accent).has_value()) << none.id().toStdString();
}

TEST_F(TaskGroupTest, TasksByDaySplitsOverdueAndDays)
{
    Task *threeDaysAgo = task(u"old"_qs);
    threeDaysAgo->setDate(local(2026, 1, 11, 9));
    Task *deadlineYesterday = task(u"deadline"_qs);
    deadlineYesterday->setDeadline(local(2026, 1, 13, 23, 59));
    Task *undated = task(u"undated"_qs);
    Task *earlyToday = task(u"early"_qs);
    earlyToday->setDate(local(2026, 1, 14, 1));
    Task *friday1 = task(u"fri1"_qs);
    friday1->setDate(local(2026, 1, 16, 18));
    Task *friday2 = task(u"fri2"_qs);
    friday2->setDate(local(2026, 1, 16, 7));

    const auto [overdue, days] =
        groupTasksByDay({threeDaysAgo, friday1, undated, deadlineYesterday, earlyToday, friday2});
    EXPECT_EQ(titles(overdue), (QStringList{u"old"_qs, u"deadline"_qs}));
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(titles(days.value(local(2026, 1, 14))), (QStringList{u"undated"_qs, u"early"_qs}));
    EXPECT_EQ(titles(days.value(local(2026, 1, 16))), (QStringList{u"fri1"_qs, u"fri2"_qs}));
}
