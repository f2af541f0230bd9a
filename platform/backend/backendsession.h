#pragma once

#include <QtCore/QString>

namespace Platform {

// The signed-in user's authentication as the backend issued it. The token is a secret.
struct BackendSession
{
    QString accessToken;
    QString userId;
    bool operator==(const BackendSession &) const = default;
};

} // namespace Platform
