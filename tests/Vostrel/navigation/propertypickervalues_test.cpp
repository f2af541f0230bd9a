#include "Vostrel/navigation/propertypickervalues.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vostrel;
using Platform::Date;

namespace {

class PropertyPickerValuesTest : public ::testing::Test
{
protected:
    Task *task()
    {
        auto t = std::make_unique<Task>();
        t->setAutoSaveEnabled(false);
        m_tasks.push_back(std::move(t));
        return m_tasks.back().get();
    }
    List *list(const QString &id)
    {
        m_lists.push_back(std::make_unique<List>(List::Init{.id = id}));
        m_lists.back()->setAutoSaveEnabled(false);
        return m_lists.back().get();
    }
    Status *status(const QString &id)
    {
        auto s = std::make_unique<Status>(std::nullopt, StatusCategory::notStarted, QStringLiteral("S"), false);
        s->setAutoSaveEnabled(false);
        s->setId(id);
        m_statuses.push_back(std::move(s));
        return m_statuses.back().get();
    }

    const Date monday = Date::parseISO8601(u"2026-03-02T09:00:00Z").value();
    std::vector<std::unique_ptr<List>> m_lists;
    std::vector<std::unique_ptr<Status>> m_statuses;
    std::vector<std::unique_ptr<Task>> m_tasks;
};

} // namespace

TEST_F(PropertyPickerValuesTest, EmptySetGivesTheEmptyValue)
{
    const PropertyPickerValues values = PropertyPickerValues::commonValues({});
    EXPECT_EQ(values, PropertyPickerValues{});
    EXPECT_EQ(values.list, nullptr);
    EXPECT_FALSE(values.date);
    EXPECT_FALSE(values.hasTime);
    EXPECT_EQ(values.status, nullptr);
    EXPECT_EQ(values.assignment, TaskAssignment{});
}

TEST_F(PropertyPickerValuesTest, SharedValuesAreKeptAndDifferingOnesCleared)
{
    List *a = list(QStringLiteral("L1"));
    List *sameIdOtherRecord = list(QStringLiteral("L1"));
    Task *first = task();
    Task *second = task();
    first->setList(a);
    second->setList(sameIdOtherRecord);
    for (Task *t : {first, second}) {
        t->setDate(monday);
        t->setDeadline(monday);
        t->setDuration(Task::Duration(1800));
        t->setPriority(Priority::important);
        t->setRecurrence(Recurrence(Recurrence::Frequency::daily));
        t->setLocation(MapItem(MapItem::Coordinate{50.0, 14.0}, QStringLiteral("Office")));
        t->setAssignment(TaskAssignment(QStringLiteral("m1"), std::nullopt, std::nullopt));
    }
    first->setHasTime(true);
    second->setHasTime(false);

    PropertyPickerValues values = PropertyPickerValues::commonValues({first, second});
    EXPECT_EQ(values.list, a); // lists with one id count as the same, the first is taken
    EXPECT_EQ(values.date, monday);
    EXPECT_FALSE(values.hasTime);
    EXPECT_EQ(values.deadline, monday);
    EXPECT_EQ(values.duration, Task::Duration(1800));
    EXPECT_EQ(values.priority, Priority::important);
    EXPECT_EQ(values.recurrence, Recurrence(Recurrence::Frequency::daily));
    ASSERT_TRUE(values.location);
    EXPECT_EQ(values.location->name(), QStringLiteral("Office"));
    EXPECT_EQ(values.assignment.assigneeId(), QStringLiteral("m1"));

    // Each property on its own: one task differing clears just that field.
    second->setList(nullptr);
    second->setDeadline(std::nullopt);
    second->setDuration(Task::Duration(60));
    second->setPriority(std::nullopt);
    second->setRecurrence(Recurrence(Recurrence::Frequency::weekly));
    second->setLocation(MapItem(MapItem::Coordinate{50.0, 14.0}, QStringLiteral("Home")));
    second->setAssignment(TaskAssignment{});
    values = PropertyPickerValues::commonValues({first, second});
    EXPECT_EQ(values.list, nullptr);
    EXPECT_EQ(values.date, monday);
    EXPECT_FALSE(values.deadline);
    EXPECT_FALSE(values.duration);
    EXPECT_FALSE(values.priority);
    EXPECT_FALSE(values.recurrence);
    EXPECT_FALSE(values.location); // the map item's own equality, names included
    EXPECT_EQ(values.assignment, TaskAssignment{});
}

TEST_F(PropertyPickerValuesTest, StatusComesFromTheFirstTaskPendingStatusFirst)
{
    Status *done = status(QStringLiteral("done"));
    Status *doing = status(QStringLiteral("doing"));
    Status *pending = status(QStringLiteral("pending"));
    Task *first = task();
    Task *second = task();
    first->linkStatus(done);
    second->linkStatus(doing);

    EXPECT_EQ(PropertyPickerValues::commonValues({first, second}).status, done);
    EXPECT_EQ(PropertyPickerValues::commonValues({second, first}).status, doing);
    first->setPendingStatus(pending);
    EXPECT_EQ(PropertyPickerValues::commonValues({first, second}).status, pending);
}

TEST_F(PropertyPickerValuesTest, EqualityAndChangedPickerFollowTheFieldOrder)
{
    List *a = list(QStringLiteral("L1"));
    List *b = list(QStringLiteral("L1"));
    Status *s1 = status(QStringLiteral("S1"));
    Status *s1Copy = status(QStringLiteral("S1"));
    Status *s2 = status(QStringLiteral("S2"));

    PropertyPickerValues base;
    base.list = a;
    base.status = s1;
    base.location = MapItem(MapItem::Coordinate{50.0, 14.0}, QStringLiteral("Office"));

    using Edit = void (*)(PropertyPickerValues &, List *, Status *, Status *, Date);
    struct Case { const char *name; Edit edit; std::optional<PropertyPicker> expected; };
    const Case cases[] = {
        {"nothing", [](PropertyPickerValues &, List *, Status *, Status *, Date) {}, std::nullopt},
        {"other list record, same id", [](PropertyPickerValues &v, List *other, Status *, Status *, Date) { v.list = other; }, PropertyPicker::list},
        {"date", [](PropertyPickerValues &v, List *, Status *, Status *, Date d) { v.date = d; }, PropertyPicker::date},
        {"hasTime only", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.hasTime = true; }, PropertyPicker::date},
        {"deadline", [](PropertyPickerValues &v, List *, Status *, Status *, Date d) { v.deadline = d; }, PropertyPicker::deadline},
        {"duration", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.duration = PropertyPickerValues::Duration(5); }, PropertyPicker::duration},
        {"recurrence", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.recurrence = Recurrence(); }, PropertyPicker::recurrence},
        {"priority", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.priority = Priority::low; }, PropertyPicker::priority},
        {"status record with same id", [](PropertyPickerValues &v, List *, Status *same, Status *, Date) { v.status = same; }, std::nullopt},
        {"status", [](PropertyPickerValues &v, List *, Status *, Status *other, Date) { v.status = other; }, PropertyPicker::status},
        {"status cleared", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.status = nullptr; }, PropertyPicker::status},
        {"assignment", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.assignment = TaskAssignment(QStringLiteral("m"), std::nullopt, std::nullopt); }, PropertyPicker::member},
        {"location renamed", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.location->setName(QStringLiteral("Elsewhere")); }, std::nullopt},
        {"location moved", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.location->setCoordinate(MapItem::Coordinate{50.0, 14.5}); }, PropertyPicker::location},
        {"location cleared", [](PropertyPickerValues &v, List *, Status *, Status *, Date) { v.location.reset(); }, PropertyPicker::location},
        {"status and location", [](PropertyPickerValues &v, List *, Status *, Status *other, Date) { v.status = other; v.location.reset(); }, PropertyPicker::status},
    };
    for (const Case &c : cases) {
        PropertyPickerValues later = base;
        c.edit(later, b, s1Copy, s2, monday);
        EXPECT_EQ(PropertyPickerValues::changedPicker(base, later), c.expected) << c.name;
        EXPECT_EQ(base == later, !c.expected.has_value()) << c.name;
    }
}

TEST_F(PropertyPickerValuesTest, NotANumberCoordinateNeverEquals)
{
    PropertyPickerValues a;
    a.location = MapItem(MapItem::Coordinate{std::numeric_limits<double>::quiet_NaN(), 1.0}, std::nullopt);
    const PropertyPickerValues b = a;
    EXPECT_EQ(PropertyPickerValues::changedPicker(a, b), PropertyPicker::location);
}

TEST_F(PropertyPickerValuesTest, TaskSettersWriteDateAndDeadline)
{
    Task *t = task();
    setTaskDate(*t, monday);
    setTaskDeadline(*t, monday.addingSeconds(3600));
    EXPECT_EQ(t->date(), monday);
    EXPECT_EQ(t->deadline(), monday.addingSeconds(3600));
    setTaskDate(*t, std::nullopt);
    EXPECT_FALSE(t->date());
}
