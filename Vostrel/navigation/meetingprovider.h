#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QUrl;

namespace Vostrel {

// The video-call service of a calendar event.
enum class MeetingProvider { googleMeet, zoom, microsoftTeams, faceTime, none };

const QList<MeetingProvider> &allMeetingProviders();
QString toString(MeetingProvider provider);
std::optional<MeetingProvider> meetingProviderFromString(QStringView text);

// The hosts of each provider's meeting links, in matching order; empty for none.
QStringList recognisedHosts(MeetingProvider provider);
// Every provider but none, in declaration order; made once.
const QList<MeetingProvider> &meetingLinkProviders();
// The provider of a meeting link: a "facetime..." scheme, or a host equal to a recognised
// host or below it (after a full stop). None when nothing matches; never `none`.
std::optional<MeetingProvider> meetingProviderFromURL(const QUrl &url);

inline size_t qHash(MeetingProvider provider, size_t seed = 0) noexcept
{
    return ::qHash(toString(provider), seed);
}

} // namespace Vostrel
