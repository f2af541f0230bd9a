#include "Vostrel/services/usermanager.h"

namespace Vostrel {

UserManager::UserManager(QObject *parent) : QObject(parent) {}

UserManager::~UserManager() = default;

void UserManager::setAuthUser(const std::optional<AuthUser> &user)
{
    std::optional<AuthUser> normalised = user;
    if (normalised)
        normalised->id = normalised->id.toLower();
    if (m_authUser == normalised)
        return;
    m_authUser = normalised;
    Q_EMIT authUserChanged();
}

} // namespace Vostrel
