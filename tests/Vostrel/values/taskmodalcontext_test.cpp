#include "Vostrel/records/list.h"
#include "Vostrel/values/taskmodalcontext.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class TaskModalContextTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
    List pageList;
    List modeList;
    QList<Subtask> grouped{Subtask(QStringLiteral("first")), Subtask(QStringLiteral("second"))};
};

TEST_F(TaskModalContextTest, EditKeepsTheContextDefaults)
{
    TaskModalContext context{ItemCollection::list(&pageList), grouped, nullptr, std::nullopt};
    const auto properties = taskModalPropertiesForMode(TaskModalMode{TaskModalMode::Edit{}}, context);

    EXPECT_EQ(properties.list, &pageList);
    ASSERT_EQ(properties.subtasks.size(), 2);
    EXPECT_EQ(properties.subtasks.at(1).title(), QStringLiteral("second"));
    EXPECT_TRUE(properties.assignment.isEmpty());
}

TEST_F(TaskModalContextTest, CreateReplacesOnlyTheDefaultsItCarries)
{
    TaskModalContext context{ItemCollection::scheduled(DateScope::today), {}, nullptr, std::nullopt};
    const auto contextOnly = taskModalPropertiesForMode(TaskModalMode{TaskModalMode::Create{}}, context);
    ASSERT_TRUE(contextOnly.date.has_value()); // Today's page dates a new task now
    EXPECT_EQ(*contextOnly.date, clock->now());

    TaskModalMode::Create create;
    create.defaultList = &modeList;
    create.priority = Priority::critical;
    const auto properties = taskModalPropertiesForMode(TaskModalMode{create}, context);

    EXPECT_EQ(properties.list, &modeList);
    EXPECT_EQ(properties.priority, Priority::critical);
    EXPECT_EQ(properties.date, contextOnly.date); // not carried by the mode: unchanged
    EXPECT_FALSE(properties.hasTime);
    EXPECT_TRUE(properties.assignment.isEmpty());
}

TEST_F(TaskModalContextTest, CreateDateAndAssigneeReplaceTheContext)
{
    TaskModalContext context{ItemCollection::scheduled(DateScope::today), {}, nullptr, std::nullopt};
    TaskModalMode::Create create;
    create.defaultDate = clock->now().addingSeconds(3 * 86400);
    create.assigneeId = QStringLiteral("user-7");
    const auto properties = taskModalPropertiesForMode(TaskModalMode{create}, context);

    EXPECT_EQ(properties.date, create.defaultDate);
    EXPECT_EQ(properties.assignment.assigneeId(), std::optional<QString>(QStringLiteral("user-7")));
    EXPECT_FALSE(properties.assignment.aiAssignee().has_value());
    EXPECT_FALSE(properties.assignment.delegatedAt().has_value());
}

TEST_F(TaskModalContextTest, ASingleGroupedBlockBecomesTheNotes)
{
    TaskModalContext context{std::nullopt, grouped, nullptr, QStringLiteral("Call the printer shop")};
    const auto properties = taskModalPropertiesForMode(TaskModalMode{TaskModalMode::Create{}}, context);

    EXPECT_EQ(properties.notes, QStringLiteral("Call the printer shop"));
    EXPECT_TRUE(properties.subtasks.isEmpty());
    EXPECT_FALSE(properties.date.has_value());
    EXPECT_EQ(properties.list, nullptr);
}

} // namespace
