#include "Vostrel/services/feature.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(Feature, CasesRawValuesAndCoreFlags)
{
    struct Case
    {
        Feature feature;
        const char *raw;
        bool core;
    };
    const Case cases[] = {
        {Feature::agents, "agents", true},         {Feature::tasks, "tasks", true},
        {Feature::notes, "notes", true},           {Feature::calendar, "calendar", true},
        {Feature::timeTracking, "timeTracking", true}, {Feature::transcribe, "transcribe", false},
        {Feature::triage, "triage", false},
    };
    ASSERT_EQ(allFeatures().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < allFeatures().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allFeatures()[i], c.feature);
        EXPECT_EQ(toString(c.feature), QString::fromUtf8(c.raw));
        EXPECT_EQ(featureFromString(QString::fromUtf8(c.raw)), c.feature);
        EXPECT_EQ(isCore(c.feature), c.core) << c.raw;
        EXPECT_EQ(featureToJson(c.feature), QJsonValue(QString::fromUtf8(c.raw)));
        const auto decoded = featureFromJson(QJsonValue(QString::fromUtf8(c.raw)));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.feature);
    }
}

TEST(Feature, RefusesOtherTexts)
{
    for (const char *text : {"time_tracking", "TimeTracking", "Agents", "", "agents "})
        EXPECT_FALSE(featureFromString(QString::fromUtf8(text)).has_value()) << text;
    const QJsonValue wrong[] = {QJsonValue("time_tracking"), QJsonValue(1), QJsonValue(QJsonValue::Null),
                                QJsonValue(QJsonArray{"agents"})};
    for (const QJsonValue &value : wrong) {
        const auto decoded = featureFromJson(value);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_FALSE(decoded.error().message.isEmpty());
    }
}

TEST(Feature, SetsHashByRawValue)
{
    QSet<Feature> disabled{Feature::notes, Feature::triage, Feature::notes};
    EXPECT_EQ(disabled.size(), 2);
    EXPECT_TRUE(disabled.contains(Feature::triage));
    EXPECT_FALSE(disabled.contains(Feature::tasks));
}
