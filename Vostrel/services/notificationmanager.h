#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace Vostrel {

class UserManager;

// The application's owner of notification permission, of the push token and of the
// notification sounds. On this platform desktop notifications need no permission (the
// freedesktop server shows what it gets) and there is no push service: registration answers
// "not available" and no token ever arrives. One shared instance; tests install their own
// subclass with setShared() to see who asked for what.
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

    UserManager *userManager() const;
    void setUserManager(UserManager *manager);

    // With the user's "notificationsEnabled" preference on, asks for permission.
    void setUpNotifications();
    // Grants at once here; a grant registers for remote notifications and turns the
    // preference on (keeping the others). The answer arrives later on `context`'s thread.
    virtual void requestAuthorization(QObject *context, Answer answer);
    // Whether the application may show notifications. Never fails; the answer arrives later
    // on `context`'s thread, and not at all once `context` is gone.
    virtual void authorizationStatus(QObject *context, Answer answer);
    // There is no push service on this platform.
    static QString remoteNotificationsUnavailableReason();
    void registerForRemoteNotifications();
    // Writes the token into this computer's device row while somebody is signed in.
    void savePushToken(const QString &token);
    // The answer of a token request: a token without error is saved.
    void handleFetchedToken(const std::optional<QString> &token, const std::optional<QString> &error);

    // Copies the resource sound ":/sounds/<name>.wav" to the user's sounds folder
    // ($XDG_DATA_HOME/sounds/vostrel_<name>.wav) unless the same file is there, and returns
    // the file to play; none (the server's default sound) when that fails.
    std::optional<QString> installNotificationSound(const QString &name) const;
    // The folder of installed sounds; tests redirect it.
    void setSoundsFolder(const QString &folder) { m_soundsFolder = folder; }
    QString soundsFolder() const;

private:
    QPointer<UserManager> m_userManager;
    QString m_soundsFolder;
};

} // namespace Vostrel
