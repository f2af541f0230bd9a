#pragma once

#include <QtCore/QObject>

#include <functional>

namespace Vostrel {

// The application's access to desktop notifications. One shared instance; tests install
// their own subclass with setShared() to see who asked for what.
class NotificationManager : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(bool authorized)>;

    explicit NotificationManager(QObject *parent = nullptr);
    ~NotificationManager() override;

    static NotificationManager &shared();
    // Installs `manager` (not owned) as the shared instance; nullptr restores the default.
    static void setShared(NotificationManager *manager);

    // Whether the application may show notifications. Never fails; the answer arrives later
    // on `context`'s thread, and not at all once `context` is gone. Desktop notifications
    // need no permission, so the default answer is yes.
    virtual void authorizationStatus(QObject *context, Answer answer);
};

} // namespace Vostrel
