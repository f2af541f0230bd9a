#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace Platform {

// Desktop notifications through the freedesktop notification server
// (org.freedesktop.Notifications on the session bus). Servers show what they are sent, so
// there is no permission to ask for. Tests install a subclass to see what was posted.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    struct Notification
    {
        QString title;
        QString body; // plain text
        std::optional<QString> soundFile; // a file the server may play
        bool operator==(const Notification &) const = default;
    };

    explicit DesktopNotifications(QObject *parent = nullptr);
    ~DesktopNotifications() override;

    static DesktopNotifications &shared();
    static void setShared(DesktopNotifications *notifications); // not owned; nullptr restores

    // Posts without waiting; `done` (optional) hears whether the server took it.
    virtual void post(const Notification &notification, std::function<void(bool shown)> done = {});
};

} // namespace Platform
