#pragma once

#include "platform/date.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

namespace Vostrel {

// One OAuth grant as the backend's authentication service reports it: the client the user
// let in, the scopes it was granted and when.
struct OAuthGrant
{
    struct Client
    {
        QUuid id;
        QString name;
        QUrl uri;
        QUrl logoUri;
        bool operator==(const Client &) const = default;
    };

    Client client;
    QStringList scopes;
    Platform::Date grantedAt;

    bool operator==(const OAuthGrant &) const = default;
};

inline size_t qHash(const OAuthGrant &grant, size_t seed = 0) noexcept
{
    return qHashMulti(seed, grant.client.id, grant.client.name, grant.client.uri.toString(),
                      grant.client.logoUri.toString(), grant.scopes, grant.grantedAt);
}

} // namespace Vostrel
