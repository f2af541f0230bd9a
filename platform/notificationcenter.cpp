#include "platform/notificationcenter.h"

namespace Platform {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter *center = new NotificationCenter; // lives for the process
    return *center;
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    Q_EMIT posted(Notification{name, object, userInfo});
}

QMetaObject::Connection NotificationCenter::observe(const QString &name, QObject *context,
                                                    std::function<void(const Notification &)> handler,
                                                    QObject *sender)
{
    QPointer<QObject> wantedSender(sender);
    const bool filtersSender = sender != nullptr;
    return connect(this, &NotificationCenter::posted, context,
                   [name, wantedSender, filtersSender, handler = std::move(handler)](const Notification &n) {
                       if (!name.isEmpty() && n.name != name)
                           return;
                       if (filtersSender && (wantedSender.isNull() || n.object != wantedSender))
                           return;
                       handler(n);
                   });
}

} // namespace Platform
