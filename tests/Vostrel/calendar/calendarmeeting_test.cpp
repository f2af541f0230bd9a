#include "Vostrel/calendar/calendarmanager.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class CalendarMeetingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<Platform::Settings>(path());
    }
    QString path() const { return folder.filePath(QStringLiteral("settings.json")); }
    std::unique_ptr<CalendarManager> makeManager()
    {
        auto manager = std::make_unique<CalendarManager>(*settings);
        manager->setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return opens;
        });
        return manager;
    }

    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
    QList<QUrl> opened;
    bool opens = true;
};

TEST_F(CalendarMeetingTest, PreferredProviderIsStoredAndReadBack)
{
    auto manager = makeManager();
    EXPECT_EQ(manager->meetingProvider(), MeetingProvider::googleMeet);
    QSignalSpy changed(manager.get(), &CalendarManager::meetingProviderChanged);
    manager->setMeetingProvider(MeetingProvider::zoom);
    EXPECT_EQ(changed.count(), 1);
    manager->setMeetingProvider(MeetingProvider::zoom);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings->value(QStringLiteral("preferredMeetingProvider")).toString(), QStringLiteral("zoom"));

    manager.reset();
    settings = std::make_unique<Platform::Settings>(path());
    EXPECT_EQ(makeManager()->meetingProvider(), MeetingProvider::zoom);
}

TEST_F(CalendarMeetingTest, UnknownStoredProviderKeepsTheDefault)
{
    for (const QJsonValue &stored : {QJsonValue(QStringLiteral("skype")), QJsonValue(3), QJsonValue(QString())}) {
        settings->setValue(QStringLiteral("preferredMeetingProvider"), stored);
        EXPECT_EQ(makeManager()->meetingProvider(), MeetingProvider::googleMeet) << stored.toVariant().toString().toStdString();
    }
    settings->setValue(QStringLiteral("preferredMeetingProvider"), QStringLiteral("none"));
    EXPECT_EQ(makeManager()->meetingProvider(), MeetingProvider::none);
}

TEST_F(CalendarMeetingTest, EachProviderOpensItsOwnLink)
{
    auto manager = makeManager();
    for (MeetingProvider provider : {MeetingProvider::googleMeet, MeetingProvider::zoom,
                                     MeetingProvider::microsoftTeams, MeetingProvider::faceTime}) {
        opened.clear();
        ASSERT_TRUE(manager->openNewMeeting(provider).has_value()) << toString(provider).toStdString();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first(), manager->newMeetingLink(provider));
        if (provider == MeetingProvider::faceTime)
            EXPECT_EQ(opened.first().toString(), QStringLiteral("facetime://"));
        else
            EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
    }
    // Opening a meeting never changes the preferred provider.
    EXPECT_EQ(manager->meetingProvider(), MeetingProvider::googleMeet);

    opened.clear();
    EXPECT_TRUE(manager->openNewMeeting(MeetingProvider::none).has_value());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CalendarMeetingTest, WebLinksAreSettingsButOnlyHttpsIsAccepted)
{
    auto manager = makeManager();
    const QUrl own(QStringLiteral("https://meet.example.org/start"));
    EXPECT_TRUE(manager->setNewMeetingLink(MeetingProvider::zoom, own));
    EXPECT_EQ(manager->newMeetingLink(MeetingProvider::zoom), own);
    EXPECT_NE(manager->newMeetingLink(MeetingProvider::googleMeet), own);

    for (const QString &bad : {QStringLiteral("http://zoom.us/start"), QStringLiteral("file:///bin/sh"),
                               QStringLiteral("javascript:alert(1)"), QStringLiteral("https://")}) {
        EXPECT_FALSE(manager->setNewMeetingLink(MeetingProvider::zoom, QUrl(bad))) << bad.toStdString();
        EXPECT_EQ(manager->newMeetingLink(MeetingProvider::zoom), own);
    }
    EXPECT_FALSE(manager->setNewMeetingLink(MeetingProvider::faceTime, own));
    EXPECT_EQ(manager->newMeetingLink(MeetingProvider::faceTime).toString(), QStringLiteral("facetime://"));
}

TEST_F(CalendarMeetingTest, HandEditedUnsafeLinkIsRefusedWithAReason)
{
    settings->setValue(QStringLiteral("newMeetingLink.microsoftTeams"), QStringLiteral("file:///etc/passwd"));
    auto manager = makeManager();
    const auto result = manager->openNewMeeting(MeetingProvider::microsoftTeams);
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(result.error().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CalendarMeetingTest, LinkWithoutHandlerSaysSo)
{
    opens = false;
    auto manager = makeManager();
    const auto result = manager->openNewMeeting(MeetingProvider::faceTime);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().contains(QStringLiteral("facetime"))) << result.error().toStdString();
    EXPECT_EQ(opened.size(), 1);
}

TEST(CalendarMeetingLinkTest, OnlyHttpsAndTheFixedSchemeOpen)
{
    const struct
    {
        const char *link;
        bool openable;
    } cases[] = {
        {"https://meet.google.com/new", true}, {"facetime://", true},      {"http://meet.google.com/new", false},
        {"facetime://+15550100", false},      {"facetime-audio://", false}, {"zoommtg://zoom.us/start", false},
        {"https:/nohost", false},             {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalendarManager::isOpenableMeetingLink(QUrl(QString::fromUtf8(c.link))), c.openable) << c.link;
}

} // namespace
