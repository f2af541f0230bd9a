#include "platform/desktopnotifications.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

Q_LOGGING_CATEGORY(lcNotifications, "platform.notifications")

namespace Platform {

namespace {

DesktopNotifications *installed = nullptr;

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent) {}

DesktopNotifications::~DesktopNotifications()
{
    if (installed == this)
        installed = nullptr;
}

DesktopNotifications &DesktopNotifications::shared()
{
    if (installed)
        return *installed;
    static DesktopNotifications *standard = new DesktopNotifications; // lives for the process
    return *standard;
}

void DesktopNotifications::setShared(DesktopNotifications *notifications)
{
    installed = notifications;
}

void DesktopNotifications::post(const Notification &notification, std::function<void(bool)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // No session bus, so no server: a failed call on it would never report back.
        qCInfo(lcNotifications) << "no session bus; the notification was not shown";
        QTimer::singleShot(0, this, [done] {
            if (done)
                done(false);
        });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                      QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    if (notification.soundFile)
        hints.insert(QStringLiteral("sound-file"), *notification.soundFile);
    // Bodies may be read as markup by the server: the text is escaped to stay text.
    call << QStringLiteral("Vostrel") << uint(0) << QStringLiteral("vostrel") << notification.title
         << notification.body.toHtmlEscaped() << QStringList() << hints << int(-1);
    const QDBusPendingCall pending = bus.asyncCall(call);
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            qCInfo(lcNotifications).noquote() << "the notification was not shown:" << reply.error().name();
        if (done)
            done(!reply.isError());
    });
}

} // namespace Platform
