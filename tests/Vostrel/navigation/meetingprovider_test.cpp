#include "Vostrel/navigation/meetingprovider.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(MeetingProvider, RawValues)
{
    const char *raws[] = {"googleMeet", "zoom", "microsoftTeams", "faceTime", "none"};
    ASSERT_EQ(allMeetingProviders().size(), 5);
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(toString(allMeetingProviders()[i]), QString::fromUtf8(raws[i]));
        EXPECT_EQ(meetingProviderFromString(QString::fromUtf8(raws[i])), allMeetingProviders()[i]);
    }
    EXPECT_FALSE(meetingProviderFromString(u"Zoom").has_value());
    EXPECT_FALSE(meetingProviderFromString(u"teams").has_value());
}

TEST(MeetingProvider, LinkProvidersLeaveOutNone)
{
    EXPECT_EQ(meetingLinkProviders(),
              (QList<MeetingProvider>{MeetingProvider::googleMeet, MeetingProvider::zoom,
                                      MeetingProvider::microsoftTeams, MeetingProvider::faceTime}));
    EXPECT_EQ(&meetingLinkProviders(), &meetingLinkProviders());
    EXPECT_TRUE(recognisedHosts(MeetingProvider::none).isEmpty());
    EXPECT_EQ(recognisedHosts(MeetingProvider::microsoftTeams).size(), 2);
    for (MeetingProvider provider : meetingLinkProviders())
        EXPECT_FALSE(recognisedHosts(provider).isEmpty());
}

TEST(MeetingProvider, RecognisesMeetingLinks)
{
    struct Case
    {
        const char *url;
        std::optional<MeetingProvider> expected;
    };
    const Case cases[] = {
        {"https://meet.google.com/abc-defg-hij", MeetingProvider::googleMeet},
        {"https://zoom.us/j/123", MeetingProvider::zoom},
        {"https://us02web.zoom.us/j/123?pwd=x", MeetingProvider::zoom},
        {"https://ZOOM.US/j/1", MeetingProvider::zoom},
        {"https://notzoom.us/j/1", std::nullopt},
        {"https://zoom.us.evil.example/j/1", std::nullopt},
        {"https://teams.microsoft.com/l/meetup-join/1", MeetingProvider::microsoftTeams},
        {"https://teams.live.com/meet/1", MeetingProvider::microsoftTeams},
        {"https://facetime.apple.com/join#v=1", MeetingProvider::faceTime},
        {"FaceTime://user@example.com", MeetingProvider::faceTime},
        {"facetime-audio://+420123", MeetingProvider::faceTime},
        {"meetings/zoom.us", std::nullopt},
        {"mailto:someone@zoom.us", std::nullopt},
        {"https://example.com/meet.google.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(meetingProviderFromURL(QUrl(QString::fromUtf8(c.url))), c.expected) << c.url;
}
