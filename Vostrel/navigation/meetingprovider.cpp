#include "Vostrel/navigation/meetingprovider.h"

#include <QtCore/QUrl>

namespace Vostrel {

const QList<MeetingProvider> &allMeetingProviders()
{
    static const QList<MeetingProvider> providers{MeetingProvider::googleMeet, MeetingProvider::zoom,
                                                  MeetingProvider::microsoftTeams, MeetingProvider::faceTime,
                                                  MeetingProvider::none};
    return providers;
}

QString toString(MeetingProvider provider)
{
    switch (provider) {
    case MeetingProvider::googleMeet:
        return QStringLiteral("googleMeet");
    case MeetingProvider::zoom:
        return QStringLiteral("zoom");
    case MeetingProvider::microsoftTeams:
        return QStringLiteral("microsoftTeams");
    case MeetingProvider::faceTime:
        return QStringLiteral("faceTime");
    case MeetingProvider::none:
        return QStringLiteral("none");
    }
    return {};
}

std::optional<MeetingProvider> meetingProviderFromString(QStringView text)
{
    for (MeetingProvider provider : allMeetingProviders()) {
        if (toString(provider) == text)
            return provider;
    }
    return std::nullopt;
}

QStringList recognisedHosts(MeetingProvider provider)
{
    switch (provider) {
    case MeetingProvider::googleMeet:
        return {QStringLiteral("meet.google.com")};
    case MeetingProvider::zoom:
        return {QStringLiteral("zoom.us")};
    case MeetingProvider::microsoftTeams:
        return {QStringLiteral("teams.microsoft.com"), QStringLiteral("teams.live.com")};
    case MeetingProvider::faceTime:
        return {QStringLiteral("facetime.apple.com")};
    case MeetingProvider::none:
        break;
    }
    return {};
}

const QList<MeetingProvider> &meetingLinkProviders()
{
    // A function-local static: initialised once, safely, on first use from any thread.
    static const QList<MeetingProvider> providers = [] {
        QList<MeetingProvider> list = allMeetingProviders();
        list.removeAll(MeetingProvider::none);
        return list;
    }();
    return providers;
}

std::optional<MeetingProvider> meetingProviderFromURL(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!scheme.isEmpty() && scheme.toLower().startsWith(u"facetime"))
        return MeetingProvider::faceTime;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    for (MeetingProvider provider : meetingLinkProviders()) {
        for (const QString &recognised : recognisedHosts(provider)) {
            if (host == recognised || host.endsWith(u'.' + recognised))
                return provider;
        }
    }
    return std::nullopt;
}

} // namespace Vostrel
