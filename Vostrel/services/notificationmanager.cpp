#include "Vostrel/services/notificationmanager.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/services/usermanager.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcNotificationManager, "vostrel.services.notifications")

namespace {

NotificationManager *installedManager = nullptr;

} // namespace

NotificationManager::NotificationManager(QObject *parent) : QObject(parent) {}

NotificationManager::~NotificationManager()
{
    if (installedManager == this)
        installedManager = nullptr;
}

NotificationManager &NotificationManager::shared()
{
    if (installedManager)
        return *installedManager;
    static NotificationManager *standard = new NotificationManager; // lives for the process
    return *standard;
}

void NotificationManager::setShared(NotificationManager *manager)
{
    installedManager = manager;
}

UserManager *NotificationManager::userManager() const
{
    return m_userManager;
}

void NotificationManager::setUserManager(UserManager *manager)
{
    m_userManager = manager;
}

void NotificationManager::setUpNotifications()
{
    const UserProfile *profile = m_userManager ? m_userManager->profile() : nullptr;
    if (!profile || !profile->preferences().notificationsEnabled)
        return;
    requestAuthorization(this, [](bool) {});
}

void NotificationManager::requestAuthorization(QObject *context, Answer answer)
{
    // The notification server shows what it gets: the request is granted.
    registerForRemoteNotifications();
    if (UserProfile *profile = m_userManager ? m_userManager->profile() : nullptr) {
        if (!profile->preferences().notificationsEnabled)
            profile->updatePreferences([](UserPreferences &preferences) { preferences.notificationsEnabled = true; });
    }
    if (!context || !answer)
        return;
    QMetaObject::invokeMethod(context, [answer = std::move(answer)] { answer(true); }, Qt::QueuedConnection);
}

void NotificationManager::authorizationStatus(QObject *context, Answer answer)
{
    if (!context || !answer)
        return;
    // Freedesktop notification servers show every notification they get; there is no
    // permission to ask for.
    QMetaObject::invokeMethod(context, [answer = std::move(answer)] { answer(true); }, Qt::QueuedConnection);
}

QString NotificationManager::remoteNotificationsUnavailableReason()
{
    return QStringLiteral("Push notifications are not available on this platform.");
}

void NotificationManager::registerForRemoteNotifications()
{
    qCDebug(lcNotificationManager).noquote() << remoteNotificationsUnavailableReason();
}

void NotificationManager::savePushToken(const QString &token)
{
    if (!m_userManager || !m_userManager->authUser())
        return;
    m_userManager->upsertDevice({{QStringLiteral("push_token"), token}});
}

void NotificationManager::handleFetchedToken(const std::optional<QString> &token, const std::optional<QString> &error)
{
    if (error || !token)
        return;
    const QPointer<NotificationManager> self(this);
    QMetaObject::invokeMethod(this, [self, token] {
        if (self)
            self->savePushToken(*token);
    }, Qt::QueuedConnection);
}

QString NotificationManager::soundsFolder() const
{
    if (!m_soundsFolder.isEmpty())
        return m_soundsFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/sounds");
}

std::optional<QString> NotificationManager::installNotificationSound(const QString &name) const
{
    // Asking the sound manager registers the sound resources.
    if (!SoundManager::resourceUrl(name))
        return std::nullopt;
    QFile resource(QStringLiteral(":/sounds/") + name + QStringLiteral(".wav"));
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = resource.readAll();
    const QString folder = soundsFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString target = folder + QStringLiteral("/vostrel_") + name + QStringLiteral(".wav");
    {
        QFile existing(target);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
            return target;
    }
    if (!QDir().mkpath(folder))
        return std::nullopt;
    QFile::remove(target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.flush()) {
        out.close();
        QFile::remove(target);
        return std::nullopt;
    }
    return target;
}

} // namespace Vostrel
