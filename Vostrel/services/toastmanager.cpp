#include "Vostrel/services/toastmanager.h"

namespace Vostrel {

ToastManager::ToastManager(QObject *parent) : QObject(parent)
{
}

void ToastManager::setToast(const std::optional<ToastType> &toast)
{
    if (!toast && !m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

} // namespace Vostrel
