#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskfilter.h"
#include "platform/clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

class TaskFilterTest : public ::testing::Test
{
protected:
    TaskFilterTest()
    {
        task.setAutoSaveEnabled(false);
        active.setAutoSaveEnabled(false);
        active.setId(u"s-active"_qs);
    }

    Platform::ScopedManualClock clock;
    Task task;
    Status active{u"w"_qs, StatusCategory::active, u"Doing"_qs, false};
};

} // namespace

TEST_F(TaskFilterTest, EverySetFieldMustHold)
{
    task.setPriority(Priority::important);
    task.setAssignment(TaskAssignment(u"u1"_qs, std::nullopt, std::nullopt));
    task.linkStatus(&active);

    const struct
    {
        TaskFilter filter;
        bool passes;
    } cases[] = {
        {TaskFilter{}, true},
        {TaskFilter{Priority::important, {}, {}}, true},
        {TaskFilter{Priority::critical, {}, {}}, false},
        {TaskFilter{Priority::low, {}, {}}, false},
        {TaskFilter{{}, u"u1"_qs, {}}, true},
        {TaskFilter{{}, u"U1"_qs, {}}, false},
        {TaskFilter{{}, {}, u"s-active"_qs}, true},
        {TaskFilter{{}, {}, u"s-other"_qs}, false},
        {TaskFilter{Priority::important, u"u1"_qs, u"s-active"_qs}, true},
        {TaskFilter{Priority::important, u"u1"_qs, u"s-other"_qs}, false},
        {TaskFilter{Priority::important, u"u2"_qs, u"s-active"_qs}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.filter.matches(task), c.passes)
            << QJsonDocument(c.filter.toJson().toObject()).toJson(QJsonDocument::Compact).toStdString();
}

TEST_F(TaskFilterTest, ATaskWithoutTheFilteredValueFails)
{
    // Stored status id only, no status object: the object is what counts.
    task.setStatusId(u"s-active"_qs);
    EXPECT_FALSE((TaskFilter{{}, {}, u"s-active"_qs}).matches(task));
    EXPECT_FALSE((TaskFilter{Priority::low, {}, {}}).matches(task));
    EXPECT_FALSE((TaskFilter{{}, u"u1"_qs, {}}).matches(task));
    EXPECT_TRUE(TaskFilter{}.matches(task));
}

TEST(TaskFilterCoding, WritesOnlySetFieldsAndReadsThemBack)
{
    const struct
    {
        TaskFilter filter;
        QJsonObject json;
    } cases[] = {
        {TaskFilter{}, QJsonObject{}},
        {TaskFilter{Priority::critical, {}, {}}, QJsonObject{{u"priority"_qs, 2}}},
        {TaskFilter{Priority::low, {}, {}}, QJsonObject{{u"priority"_qs, 0}}},
        {TaskFilter{{}, u"a@b.c"_qs, {}}, QJsonObject{{u"assigneeId"_qs, u"a@b.c"_qs}}},
        {TaskFilter{Priority::important, u"u1"_qs, u"s1"_qs},
         QJsonObject{{u"priority"_qs, 1}, {u"assigneeId"_qs, u"u1"_qs}, {u"statusId"_qs, u"s1"_qs}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.filter.toJson(), QJsonValue(c.json));
        const auto decoded = TaskFilter::fromJson(c.json);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.filter);
    }
}

TEST(TaskFilterCoding, NullsAndUnknownKeysReadAsAbsent)
{
    const auto decoded = TaskFilter::fromJson(QJsonObject{{u"priority"_qs, QJsonValue::Null},
                                                          {u"assigneeId"_qs, QJsonValue::Null},
                                                          {u"statusId"_qs, u"s"_qs},
                                                          {u"color"_qs, u"red"_qs}});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, (TaskFilter{{}, {}, u"s"_qs}));
}

TEST(TaskFilterCoding, ValuesOfTheWrongFormFail)
{
    const QJsonValue bad[] = {
        QJsonObject{{u"priority"_qs, 3}},
        QJsonObject{{u"priority"_qs, u"low"_qs}},
        QJsonObject{{u"priority"_qs, 1.5}},
        QJsonObject{{u"assigneeId"_qs, 7}},
        QJsonObject{{u"statusId"_qs, QJsonArray{u"s"_qs}}},
        QJsonValue(u"priority"_qs),
        QJsonArray{},
    };
    for (const QJsonValue &value : bad)
        EXPECT_FALSE(TaskFilter::fromJson(value).has_value());
}

TEST(TaskFilterEquality, ComparesAllThreeFields)
{
    const TaskFilter base{Priority::low, u"u"_qs, u"s"_qs};
    EXPECT_EQ(base, (TaskFilter{Priority::low, u"u"_qs, u"s"_qs}));
    EXPECT_NE(base, (TaskFilter{Priority::critical, u"u"_qs, u"s"_qs}));
    EXPECT_NE(base, (TaskFilter{Priority::low, std::nullopt, u"s"_qs}));
    EXPECT_NE(base, (TaskFilter{Priority::low, u"u"_qs, u"t"_qs}));
}
