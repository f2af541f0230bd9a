#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <expected>
#include <variant>

namespace Vostrel {

// A consent request of the backend's OAuth server: which client asks, for whom, for what.
struct MCPAuthorization
{
    QString id;
    QUrl redirectUri; // the client's registered redirect address
    struct Client
    {
        QUuid id;
        QString name;
        QUrl uri;
        QUrl logoUri;
        bool operator==(const Client &) const = default;
    } client;
    struct User
    {
        QString id;
        QString email;
        bool operator==(const User &) const = default;
    } user;
    QString scope;

    bool operator==(const MCPAuthorization &) const = default;

    // A reply of the OAuth server: a request to show, or (for a client approved before) only
    // the address to send the browser to. Anything else is refused with a reason.
    using Reply = std::variant<MCPAuthorization, QUrl>;
    static std::expected<Reply, QString> fromReply(const QJsonObject &object);
};

} // namespace Vostrel
