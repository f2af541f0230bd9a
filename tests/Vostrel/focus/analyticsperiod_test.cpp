#include "Vostrel/focus/analyticsmanager.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class AnalyticsPeriodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
    }

    Platform::ScopedManualClock clock{Platform::Date::fromSecondsSinceEpoch(1'780'000'000)};
    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
};

TEST_F(AnalyticsPeriodTest, FirstLaunchIsDailyAndWritesNothing)
{
    AnalyticsManager manager(*settings);
    EXPECT_EQ(manager.selectedFrequency(), Frequency::daily);
    EXPECT_EQ(manager.selectedDate(), Platform::Date::now());
    EXPECT_FALSE(settings->contains(QStringLiteral("analyticsFrequency")));
    EXPECT_TRUE(manager.isShowingCurrentPeriod());
}

TEST_F(AnalyticsPeriodTest, StoredFrequencyIsReadWhenValid)
{
    const struct
    {
        QJsonValue stored;
        Frequency expected;
    } cases[] = {
        {QStringLiteral("weekly"), Frequency::weekly},
        {QStringLiteral("yearly"), Frequency::yearly},
        {QStringLiteral("hourly"), Frequency::daily},
        {QStringLiteral("Weekly"), Frequency::daily},
        {QJsonValue(2), Frequency::daily},
    };
    for (const auto &c : cases) {
        settings->setValue(QStringLiteral("analyticsFrequency"), c.stored);
        AnalyticsManager manager(*settings);
        EXPECT_EQ(manager.selectedFrequency(), c.expected) << c.stored.toVariant().toString().toStdString();
    }
}

TEST_F(AnalyticsPeriodTest, ChoosingAFrequencyStoresItAndJumpsToNow)
{
    AnalyticsManager manager(*settings);
    manager.setSelectedDate(steppedDate(Frequency::monthly, Platform::Date::now(), -3));
    EXPECT_FALSE(manager.isShowingCurrentPeriod());
    QSignalSpy frequency(&manager, &AnalyticsManager::selectedFrequencyChanged);
    QSignalSpy date(&manager, &AnalyticsManager::selectedDateChanged);

    // The same frequency again still moves back to the present.
    manager.setSelectedFrequency(Frequency::daily);
    EXPECT_EQ(frequency.count(), 0);
    EXPECT_EQ(date.count(), 1);
    EXPECT_TRUE(manager.isShowingCurrentPeriod());
    EXPECT_EQ(settings->value(QStringLiteral("analyticsFrequency")).toString(), QStringLiteral("daily"));

    manager.setSelectedFrequency(Frequency::weekly);
    EXPECT_EQ(frequency.count(), 1);
    EXPECT_EQ(settings->value(QStringLiteral("analyticsFrequency")).toString(), QStringLiteral("weekly"));
    manager.setSelectedDate(manager.selectedDate());
    EXPECT_EQ(date.count(), 1);
}

TEST_F(AnalyticsPeriodTest, CurrentPeriodFollowsTheFrequency)
{
    AnalyticsManager manager(*settings);
    const Platform::Date now = Platform::Date::now();
    const Platform::Date yesterday = steppedDate(Frequency::daily, now, -1);
    manager.setSelectedDate(yesterday);
    EXPECT_FALSE(manager.isShowingCurrentPeriod());
    manager.setSelectedFrequency(Frequency::yearly);
    manager.setSelectedDate(steppedDate(Frequency::yearly, now, -1));
    EXPECT_FALSE(manager.isShowingCurrentPeriod());
    manager.setSelectedDate(steppedDate(Frequency::yearly, now, 0));
    EXPECT_TRUE(manager.isShowingCurrentPeriod());
}

} // namespace
