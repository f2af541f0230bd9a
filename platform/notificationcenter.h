#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>

namespace Platform {

struct Notification
{
    QString name;
    QPointer<QObject> object; // the sender, may be null
    QVariantMap userInfo;
};

// In-process broadcast of named notifications, delivered synchronously on the posting
// thread in the order observers were added.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter &defaultCenter();

    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    // Calls `handler` for every notification named `name` (any name when empty) whose
    // object is `sender` (any object when null). The observation ends with `context`.
    QMetaObject::Connection observe(const QString &name, QObject *context,
                                    std::function<void(const Notification &)> handler,
                                    QObject *sender = nullptr);

Q_SIGNALS:
    void posted(const Platform::Notification &notification);
};

} // namespace Platform
