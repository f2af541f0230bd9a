#include "Vostrel/app/urldispatcher.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrl>

Q_LOGGING_CATEGORY(lcUrlDispatcher, "vostrel.app.urls")

namespace Vostrel {

UrlDispatcher::UrlDispatcher(QObject *parent) : QObject(parent) {}

void UrlDispatcher::registerHostHandler(const QString &host, Handler handler)
{
    m_handlers.insert(host.toLower(), std::move(handler));
}

void UrlDispatcher::unregisterHostHandler(const QString &host)
{
    m_handlers.remove(host.toLower());
}

void UrlDispatcher::setFallback(std::function<void(const QUrl &)> fallback)
{
    m_fallback = std::move(fallback);
}

void UrlDispatcher::open(const QUrl &url)
{
    if (!url.isValid())
        return;
    Q_EMIT aboutToOpen(url);
    if (url.scheme() == QLatin1String("vostrel")) {
        const auto handler = m_handlers.constFind(url.host(QUrl::FullyEncoded).toLower());
        if (handler != m_handlers.cend() && (*handler)(url))
            return;
    }
    if (m_fallback)
        m_fallback(url);
}

void UrlDispatcher::openArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("vostrel:"), Qt::CaseInsensitive)) {
            open(QUrl(argument, QUrl::StrictMode));
        } else if (argument.endsWith(QLatin1String(".vostrelnote")) || argument.endsWith(QLatin1String(".vostrelnote/"))) {
            open(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
        } else if (!argument.startsWith(u'-')) {
            qCInfo(lcUrlDispatcher) << "Ignored an argument that is no Vostrel link";
        }
    }
}

} // namespace Vostrel
