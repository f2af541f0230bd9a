#include "Vostrel/values/taskmodalpropertiesfromcollection.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using Platform::Date;

namespace taskmodalpropertiesfromcollection_test {

Date local(int y, int m, int d, int h = 0, int min = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(y, m, d), QTime(h, min));
}

class NewTaskDefaultsTest : public ::testing::Test
{
protected:
    NewTaskDefaultsTest()
    {
        List::Init init;
        init.id = QStringLiteral("work");
        init.title = QStringLiteral("Work");
        list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        other = std::make_unique<List>();
        other->setAutoSaveEnabled(false);
        selected.setAutoSaveEnabled(false);
        selected.setList(other.get());
    }

    Platform::ScopedManualClock clock{local(2026, 3, 4, 10, 30)};
    std::unique_ptr<List> list;
    std::unique_ptr<List> other;
    Task selected;
};

TEST_F(NewTaskDefaultsTest, ListAndDateByCollectionWithoutSelection)
{
    struct Case
    {
        const char *name;
        std::optional<ItemCollection> collection;
        List *list;
        std::optional<Date> date;
    };
    const Case cases[] = {
        {"list", ItemCollection::list(list.get()), list.get(), std::nullopt},
        {"tasks", ItemCollection::tasks(), nullptr, std::nullopt},
        {"today", ItemCollection::scheduled(DateScope::today), nullptr, local(2026, 3, 4, 10, 30)},
        {"this week", ItemCollection::scheduled(DateScope::thisWeek), nullptr, local(2026, 3, 4, 10, 30)},
        {"overdue", ItemCollection::scheduled(DateScope::overdue), nullptr, local(2026, 3, 4, 10, 30)},
        {"agenda", ItemCollection::agenda(), nullptr, local(2026, 3, 4, 10, 30)},
        {"upcoming", ItemCollection::scheduled(DateScope::upcoming), nullptr, local(2026, 3, 5, 10, 30)},
        {"inbox", ItemCollection::inbox(), nullptr, std::nullopt},
        {"completed", ItemCollection::completed(), nullptr, std::nullopt},
        {"notes", ItemCollection::notes(), nullptr, std::nullopt},
        {"no page", std::nullopt, nullptr, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TaskModalProperties values = taskModalPropertiesFromCollection(c.collection, {}, nullptr);
        EXPECT_EQ(values.list.data(), c.list);
        EXPECT_EQ(values.date, c.date);
        EXPECT_FALSE(values.hasTime);
    }
}

TEST_F(NewTaskDefaultsTest, SelectedTaskGivesItsDayAndOnTheTasksPageItsList)
{
    selected.setDate(local(2026, 3, 9, 15));
    for (const auto &collection : {ItemCollection::scheduled(DateScope::today), ItemCollection::scheduled(DateScope::upcoming),
                                   ItemCollection::agenda()}) {
        const TaskModalProperties values = taskModalPropertiesFromCollection(collection, {}, &selected);
        EXPECT_EQ(values.date, local(2026, 3, 9));
        EXPECT_EQ(values.list.data(), nullptr);
        EXPECT_FALSE(values.hasTime);
    }
    EXPECT_EQ(taskModalPropertiesFromCollection(ItemCollection::tasks(), {}, &selected).list.data(), other.get());
    // A list page keeps its own list whatever is selected; the inbox takes nothing from it.
    EXPECT_EQ(taskModalPropertiesFromCollection(ItemCollection::list(list.get()), {}, &selected).list.data(), list.get());
    const TaskModalProperties inbox = taskModalPropertiesFromCollection(ItemCollection::inbox(), {}, &selected);
    EXPECT_EQ(inbox.list.data(), nullptr);
    EXPECT_EQ(inbox.date, std::nullopt);

    selected.setDate(std::nullopt);
    selected.setDeadline(local(2026, 3, 12, 18));
    EXPECT_EQ(taskModalPropertiesFromCollection(ItemCollection::scheduled(DateScope::today), {}, &selected).date,
              local(2026, 3, 12));

    selected.setDeadline(std::nullopt);
    EXPECT_EQ(taskModalPropertiesFromCollection(ItemCollection::scheduled(DateScope::upcoming), {}, &selected).date,
              local(2026, 3, 5, 10, 30));
}

TEST_F(NewTaskDefaultsTest, KeepsTheGivenSubtasks)
{
    const QList<Subtask> subtasks{Subtask(QStringLiteral("one")), Subtask(QStringLiteral("two"), true)};
    const TaskModalProperties values = taskModalPropertiesFromCollection(ItemCollection::inbox(), subtasks, nullptr);
    EXPECT_EQ(values.subtasks, subtasks);
    EXPECT_TRUE(values.title.isEmpty());
    EXPECT_EQ(values.priority, std::nullopt);
}

} // namespace taskmodalpropertiesfromcollection_test
