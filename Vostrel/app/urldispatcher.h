#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class QUrl;

namespace Vostrel {

// Where the links the application is asked to open go. Other modules register a handler for
// a host of the "vostrel" scheme (the account's sign-in callback, say); links no handler
// takes, and note package files, go to the fallback (the navigation manager).
class UrlDispatcher : public QObject
{
    Q_OBJECT
public:
    // Returns whether it took the link.
    using Handler = std::function<bool(const QUrl &)>;

    explicit UrlDispatcher(QObject *parent = nullptr);

    // One handler per host (compared in lower case); a later one replaces an earlier one.
    void registerHostHandler(const QString &host, Handler handler);
    void unregisterHostHandler(const QString &host);
    void setFallback(std::function<void(const QUrl &)> fallback);

    // A host handler first, then the fallback.
    void open(const QUrl &url);
    // Command-line arguments: "vostrel:" links and note package files; others are ignored.
    void openArguments(const QStringList &arguments);

Q_SIGNALS:
    // Before a link is handled; the window comes to the front on it.
    void aboutToOpen(const QUrl &url);

private:
    QHash<QString, Handler> m_handlers;
    std::function<void(const QUrl &)> m_fallback;
};

} // namespace Vostrel
