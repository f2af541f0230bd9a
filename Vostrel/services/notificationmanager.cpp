#include "Vostrel/services/notificationmanager.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

namespace Vostrel {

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

void NotificationManager::authorizationStatus(QObject *context, Answer answer)
{
    if (!context || !answer)
        return;
    // Freedesktop notification servers show every notification they get; there is no
    // permission to ask for, and remote registration is not available on this platform.
    QMetaObject::invokeMethod(
        context, [answer = std::move(answer)] { answer(true); }, Qt::QueuedConnection);
}

} // namespace Vostrel
