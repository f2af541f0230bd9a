#include "NoteEditor/blockviews/youtubevideoid.h"

#include <QtCore/QUrlQuery>

namespace NoteEditor {

namespace {

bool isVideoID(QStringView id)
{
    if (id.size() != 11)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                        || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QString> checked(const QString &id)
{
    return isVideoID(id) ? std::optional<QString>(id) : std::nullopt;
}

} // namespace

std::optional<QString> youTubeVideoID(const QUrl &url)
{
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host().toLower();
    const QStringList path = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (host == QLatin1String("youtu.be") || host == QLatin1String("www.youtu.be")) {
        if (path.isEmpty())
            return std::nullopt;
        return checked(path.first());
    }
    const bool youTube = host == QLatin1String("youtube.com") || host.endsWith(QLatin1String(".youtube.com"))
                         || host == QLatin1String("youtube-nocookie.com")
                         || host.endsWith(QLatin1String(".youtube-nocookie.com"));
    if (!youTube || path.isEmpty())
        return std::nullopt;
    if (path.first() == QLatin1String("watch"))
        return checked(QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded));
    if ((path.first() == QLatin1String("embed") || path.first() == QLatin1String("shorts"))
        && path.size() >= 2)
        return checked(path.at(1));
    return std::nullopt;
}

} // namespace NoteEditor
