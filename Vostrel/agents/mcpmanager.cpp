#include "Vostrel/agents/mcpmanager.h"

#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>

namespace Vostrel {

namespace {

constexpr std::chrono::seconds authTimeout{30};

QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool sameText(const QString &a, const QString &b)
{
    return canonical(a) == canonical(b);
}

// Ascending by Unicode scalar values of the canonical forms (UTF-16 order differs above the
// surrogates).
bool textLess(const QString &a, const QString &b)
{
    const QList<uint> left = canonical(a).toUcs4();
    const QList<uint> right = canonical(b).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// A client id as the grants service takes it: upper-case hexadecimal with hyphens.
QString upperUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// One path segment: everything outside the unreserved characters is percent-encoded, so an
// id from a link can never reach another path of the service.
QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::expected<std::optional<QString>, QString> optionalText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        return std::unexpected(QStringLiteral("\"%1\" is not text").arg(key));
    return value.toString();
}

struct AgentRow
{
    QUuid oauthClientId;
    QString name;
    std::optional<QString> app;
    std::optional<QString> delivery;
};

std::expected<AgentRow, QString> agentRow(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("an agent row is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue client = object.value(QLatin1String("oauth_client_id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QUuid clientId = QUuid::fromString(client.toString());
    if (!client.isString() || clientId.isNull())
        return std::unexpected(QStringLiteral("an agent row has no client id"));
    if (!name.isString())
        return std::unexpected(QStringLiteral("an agent row has no name"));
    const auto app = optionalText(object, QLatin1String("app"));
    const auto delivery = optionalText(object, QLatin1String("delivery"));
    if (!app)
        return std::unexpected(app.error());
    if (!delivery)
        return std::unexpected(delivery.error());
    return AgentRow{clientId, name.toString(), *app, *delivery};
}

std::expected<OAuthGrant, QString> grant(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("a grant is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonObject client = object.value(QLatin1String("client")).toObject();
    OAuthGrant result;
    result.client.id = QUuid::fromString(client.value(QLatin1String("client_id")).toString());
    if (result.client.id.isNull())
        return std::unexpected(QStringLiteral("a grant has no client id"));
    result.client.name = client.value(QLatin1String("client_name")).toString();
    result.client.uri = QUrl(client.value(QLatin1String("client_uri")).toString());
    result.client.logoUri = QUrl(client.value(QLatin1String("logo_uri")).toString());
    const QJsonValue scopes = object.value(QLatin1String("scopes"));
    if (scopes.isArray()) {
        for (const QJsonValue &scope : scopes.toArray())
            result.scopes << scope.toString();
    } else if (scopes.isString()) {
        result.scopes = scopes.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    const auto grantedAt = Platform::Date::parseISO8601(object.value(QLatin1String("granted_at")).toString());
    if (!grantedAt)
        return std::unexpected(QStringLiteral("a grant has no time"));
    result.grantedAt = *grantedAt;
    return result;
}

// A failure sentence for the user from a request's error.
QString failureText(const QString &what)
{
    return QStringLiteral("%1 Please check your connection and try again.").arg(what);
}

} // namespace

// The user's OAuth requests to the backend's authentication service, with the signed-in
// session. The backend client has no general authentication call, so these go out here with
// the same key, token and time-out rules.
class MCPAuthRequests : public QObject
{
public:
    using Done = std::function<void(std::expected<QByteArray, QString>)>;

    explicit MCPAuthRequests(QObject *parent) : QObject(parent) {}

    void send(Platform::BackendClient *client, const QByteArray &verb, const QString &encodedPath,
              const QList<std::pair<QString, QString>> &query, const QByteArray &body, Done done)
    {
        if (!client || !client->isConfigured()) {
            done(std::unexpected(QStringLiteral("no backend is configured")));
            return;
        }
        const auto session = client->currentSession();
        if (!session) {
            done(std::unexpected(QStringLiteral("nobody is signed in")));
            return;
        }
        QString base = client->baseUrl().toString(QUrl::FullyEncoded);
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        QUrl url(base + QStringLiteral("/auth/v1/") + encodedPath, QUrl::StrictMode);
        if (!query.isEmpty()) {
            QStringList parts;
            for (const auto &[key, value] : query)
                parts << pathSegment(key) + QLatin1Char('=') + pathSegment(value);
            url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
        }
        if (!url.isValid()) {
            done(std::unexpected(QStringLiteral("the request address is not valid")));
            return;
        }
        QNetworkRequest request(url);
        request.setRawHeader("apikey", client->publicKey().toUtf8());
        request.setRawHeader("Authorization", "Bearer " + session->accessToken.toUtf8());
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-Vostrel-Version", client->appVersion().toUtf8());
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        auto timedOut = std::make_shared<bool>(false);
        Platform::TimerHandle timer = Platform::Clock::current().schedule(authTimeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [reply, timer, timedOut, done = std::move(done)]() mutable {
            timer.cancel();
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (*timedOut) {
                done(std::unexpected(QStringLiteral("the request timed out")));
                return;
            }
            if (status == 0) {
                done(std::unexpected(reply->errorString()));
                return;
            }
            if (status >= 400) {
                done(std::unexpected(QStringLiteral("the server refused the request (HTTP %1)").arg(status)));
                return;
            }
            done(reply->readAll());
        });
    }

private:
    QNetworkAccessManager m_network;
};

MCPManager::MCPManager(QObject *parent)
    : QObject(parent), m_openURL([](const QUrl &url) { QDesktopServices::openUrl(url); }),
      m_activityCheckedAt(Platform::Clock::current().now())
{
}

MCPManager::~MCPManager()
{
    m_staleTimer.cancel();
}

UserManager *MCPManager::userManager() const
{
    return static_cast<UserManager *>(m_userManager.data());
}

void MCPManager::setUserManager(UserManager *manager)
{
    if (m_userManager == manager)
        return;
    m_userManager = manager;
    Q_EMIT userManagerChanged();
}

DataManager *MCPManager::dataManager() const
{
    return static_cast<DataManager *>(m_dataManager.data());
}

void MCPManager::setDataManager(DataManager *manager)
{
    if (m_dataManager == manager)
        return;
    m_dataManager = manager;
    Q_EMIT dataManagerChanged();
}

void MCPManager::setToastManager(ToastManager *manager)
{
    m_toastManager = manager;
}

void MCPManager::setURLOpener(URLOpener opener)
{
    m_openURL = std::move(opener);
}

void MCPManager::setConnections(const QList<MCPConnection> &connections)
{
    if (m_connections == connections)
        return;
    m_connections = connections;
    Q_EMIT connectionsChanged();
}

void MCPManager::setPendingAuthorization(const std::optional<MCPAuthorization> &authorization)
{
    if (m_pendingAuthorization == authorization)
        return;
    m_pendingAuthorization = authorization;
    Q_EMIT pendingAuthorizationChanged();
}

// --- agents

bool MCPManager::isAgentDisabled(const QString &name) const
{
    const UserManager *users = userManager();
    const UserProfile *profile = users ? users->profile() : nullptr;
    if (!profile)
        return false;
    const QStringList &disabled = profile->preferences().disabledMCPAgents;
    return std::any_of(disabled.begin(), disabled.end(), [&](const QString &entry) { return sameText(entry, name); });
}

QList<MCPAgent> MCPManager::allAgents() const
{
    QList<MCPAgent> result;
    for (const MCPConnection &connection : m_connections)
        result << connection.agents;
    return result;
}

QList<MCPAgent> MCPManager::agents() const
{
    QList<MCPAgent> result;
    for (const MCPAgent &agent : allAgents()) {
        if (!isAgentDisabled(agent.name))
            result << agent;
    }
    return result;
}

QList<MCPConnection> MCPManager::connectionsForApp(MCPApp app) const
{
    QList<MCPConnection> result;
    for (const MCPConnection &connection : m_connections) {
        if (connection.matches(app))
            result << connection;
    }
    return result;
}

QList<MCPAgent> MCPManager::agentsForApp(MCPApp app) const
{
    QList<MCPAgent> result;
    for (const MCPAgent &agent : allAgents()) {
        if (MCPApp::matchingClientName(agent.clientName()) == app)
            result << agent;
    }
    return result;
}

QList<MCPConnection> MCPManager::otherAppConnections() const
{
    QList<MCPConnection> result;
    for (const MCPConnection &connection : m_connections) {
        const QList<MCPApp> &apps = MCPApp::allCases();
        if (std::none_of(apps.begin(), apps.end(), [&](MCPApp app) { return connection.matches(app); }))
            result << connection;
    }
    return result;
}

bool MCPManager::isAppEnabled(MCPApp app) const
{
    const QList<MCPAgent> appAgents = agentsForApp(app);
    if (appAgents.isEmpty())
        return true;
    return std::any_of(appAgents.begin(), appAgents.end(), [&](const MCPAgent &agent) { return !isAgentDisabled(agent.name); });
}

void MCPManager::setAgentEnabled(bool enabled, const QString &name)
{
    UserManager *users = userManager();
    UserProfile *profile = users ? users->profile() : nullptr;
    if (!profile)
        return;
    profile->updatePreferences([&](UserPreferences &preferences) {
        preferences.disabledMCPAgents.removeIf([&](const QString &entry) { return sameText(entry, name); });
        if (!enabled)
            preferences.disabledMCPAgents.append(name);
    });
}

std::expected<QList<MCPConnection>, QString> MCPManager::connectionsFrom(const QJsonArray &grants, const QJsonArray &rows)
{
    QList<AgentRow> agentRows;
    for (const QJsonValue &value : rows) {
        auto row = agentRow(value);
        if (!row)
            return std::unexpected(row.error());
        agentRows << *row;
    }
    QList<OAuthGrant> ordered;
    for (const QJsonValue &value : grants) {
        auto read = grant(value);
        if (!read)
            return std::unexpected(read.error());
        ordered << *read;
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const OAuthGrant &a, const OAuthGrant &b) { return a.grantedAt < b.grantedAt; });

    QSet<QString> taken;
    for (const AgentRow &row : agentRows)
        taken.insert(canonical(row.name));
    QList<MCPConnection> result;
    for (const OAuthGrant &each : ordered) {
        MCPConnection connection{each, {}};
        for (const AgentRow &row : agentRows) {
            if (row.oauthClientId != each.client.id)
                continue;
            MCPAgent agent;
            agent.name = row.name;
            agent.appName = row.app;
            if (row.delivery)
                agent.delivery = mcpAgentDeliveryFromString(*row.delivery);
            connection.agents << agent;
        }
        // A client without agents of its own is listed under its name, unless an agent or an
        // older client already has that name. Cursor registers its agents itself.
        if (MCPApp::matchingClientName(each.client.name) != MCPApp(MCPApp::cursor)) {
            const QString name = canonical(each.client.name);
            if (!taken.contains(name)) {
                taken.insert(name);
                connection.agents << MCPAgent{each.client.name, std::nullopt, std::nullopt};
            }
        }
        std::stable_sort(connection.agents.begin(), connection.agents.end(),
                         [](const MCPAgent &a, const MCPAgent &b) { return textLess(a.name, b.name); });
        result << connection;
    }
    return result;
}

// --- backend operations

void MCPManager::refreshConnections(Done done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    UserManager *users = userManager();
    if (!users || !users->backendClient()) {
        finish();
        return;
    }
    if (!m_requests)
        m_requests = new MCPAuthRequests(this);
    m_requests->send(users->backendClient(), "GET", QStringLiteral("user/oauth/grants"), {}, {},
                     [this, finish](std::expected<QByteArray, QString> reply) {
        if (!reply) {
            qCInfo(lcAgents).noquote() << "MCP grants could not be loaded:" << reply.error();
            finish();
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(*reply);
        if (!document.isArray()) {
            qCInfo(lcAgents) << "MCP grants reply is not a list";
            finish();
            return;
        }
        UserManager *users = userManager();
        if (!users || !users->backendClient()) {
            finish();
            return;
        }
        const QJsonArray grants = document.array();
        users->backendClient()->select(
            QStringLiteral("mcp_agents"), {}, this,
            [this, grants, finish](std::expected<QJsonArray, Platform::BackendError> rows) {
                if (!rows) {
                    qCInfo(lcAgents).noquote() << "MCP agents could not be loaded:" << rows.error().description();
                    finish();
                    return;
                }
                auto connections = connectionsFrom(grants, *rows);
                if (!connections)
                    qCInfo(lcAgents).noquote() << "MCP connections kept as they were:" << connections.error();
                else
                    setConnections(*connections);
                finish();
            },
            QStringLiteral("oauth_client_id,name,app,delivery"));
    });
}

void MCPManager::removeAgent(const QString &name, const MCPConnection &connection, Done done)
{
    UserManager *users = userManager();
    if (!users || !users->backendClient()) {
        if (done)
            done();
        return;
    }
    const QList<Platform::BackendFilter> filters{
        Platform::BackendFilter::eq(QStringLiteral("oauth_client_id"), connection.id().toString(QUuid::WithoutBraces)),
        Platform::BackendFilter::eq(QStringLiteral("name"), name)};
    users->backendClient()->remove(QStringLiteral("mcp_agents"), filters, this,
                                   [this, name, done](std::expected<void, Platform::BackendError> removed) {
        if (!removed) {
            // The agent is still registered: it stays listed and keeps its switch.
            tellUser(tr("Couldn't remove %1").arg(name), failureText(tr("%1 is still connected.").arg(name)));
            if (done)
                done();
            return;
        }
        setAgentEnabled(true, name);
        refreshConnections(done);
    });
}

void MCPManager::disconnectClient(const MCPConnection &connection, Done done)
{
    UserManager *users = userManager();
    if (!users || !users->backendClient()) {
        if (done)
            done();
        return;
    }
    if (!m_requests)
        m_requests = new MCPAuthRequests(this);
    const QString clientName = connection.grant.client.name;
    m_requests->send(users->backendClient(), "DELETE", QStringLiteral("user/oauth/grants"),
                     {{QStringLiteral("client_id"), upperUuid(connection.id())}}, {},
                     [this, connection, clientName, done](std::expected<QByteArray, QString> revoked) {
        if (!revoked) {
            // The client keeps its access: say so, and keep it listed with its agents.
            qCInfo(lcAgents).noquote() << "MCP grant not revoked:" << revoked.error();
            tellUser(tr("Couldn't disconnect %1").arg(clientName), failureText(tr("%1 can still use Vostrel.").arg(clientName)));
            if (done)
                done();
            return;
        }
        for (const MCPAgent &agent : connection.agents)
            setAgentEnabled(true, agent.name);
        UserManager *users = userManager();
        if (!users || !users->backendClient()) {
            if (done)
                done();
            return;
        }
        users->backendClient()->remove(
            QStringLiteral("mcp_agents"),
            {Platform::BackendFilter::eq(QStringLiteral("oauth_client_id"), connection.id().toString(QUuid::WithoutBraces))},
            this, [this, clientName, done](std::expected<void, Platform::BackendError> removed) {
                if (!removed)
                    tellUser(tr("Couldn't remove the agents of %1").arg(clientName),
                             failureText(tr("%1 was disconnected, but its agents are still listed.").arg(clientName)));
                refreshConnections(done);
            });
    });
}

void MCPManager::tellUser(const QString &title, const QString &message)
{
    qCWarning(lcAgents).noquote() << title;
    if (m_toastManager)
        m_toastManager->setToast(ToastType::failure(title, message));
}

// --- consent

bool MCPManager::handleOpenURL(const QUrl &url)
{
    if (url.scheme() != QLatin1String("vostrel") || url.host() != QLatin1String("auth-callback")
        || url.path() != QLatin1String("/oauth/consent"))
        return false;
    if (!userManager() || !url.hasQuery())
        return true;
    // Read by hand: an item written without "=" has no value, which QUrlQuery cannot tell
    // from an empty one.
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        if (name != QLatin1String("authorization_id"))
            continue;
        if (equals < 0)
            return true;
        loadAuthorization(QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
        return true;
    }
    return true;
}

void MCPManager::loadAuthorization(const QString &authorizationId, Done done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    UserManager *users = userManager();
    // "." and ".." would name another path however they are encoded.
    if (!users || authorizationId == QLatin1String(".") || authorizationId == QLatin1String("..")) {
        finish();
        return;
    }
    if (!m_requests)
        m_requests = new MCPAuthRequests(this);
    m_requests->send(users->backendClient(), "GET", QStringLiteral("oauth/authorizations/") + pathSegment(authorizationId), {}, {},
                     [this, finish](std::expected<QByteArray, QString> reply) {
        if (!reply) {
            qCInfo(lcAgents).noquote() << "MCP consent request could not be loaded:" << reply.error();
            finish();
            return;
        }
        const auto read = MCPAuthorization::fromReply(QJsonDocument::fromJson(*reply).object());
        if (!read) {
            qCInfo(lcAgents).noquote() << "MCP consent request not read:" << read.error();
        } else if (const QUrl *redirect = std::get_if<QUrl>(&*read)) {
            openRedirect(*redirect, std::nullopt);
        } else {
            setPendingAuthorization(std::get<MCPAuthorization>(*read));
        }
        finish();
    });
}

void MCPManager::answerAuthorization(const MCPAuthorization &authorization, bool approve, Done done)
{
    UserManager *users = userManager();
    if (!users || authorization.id == QLatin1String(".") || authorization.id == QLatin1String("..")) {
        if (done)
            done();
        return;
    }
    if (!m_requests)
        m_requests = new MCPAuthRequests(this);
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("action"), approve ? QStringLiteral("approve") : QStringLiteral("deny")}})
                                .toJson(QJsonDocument::Compact);
    const QUrl registered = authorization.redirectUri;
    m_requests->send(users->backendClient(), "POST",
                     QStringLiteral("oauth/authorizations/") + pathSegment(authorization.id) + QStringLiteral("/consent"), {}, body,
                     [this, registered, done](std::expected<QByteArray, QString> reply) {
        if (!reply) {
            qCInfo(lcAgents).noquote() << "MCP consent answer failed:" << reply.error();
            if (done)
                done();
            return;
        }
        const QUrl redirect(QJsonDocument::fromJson(*reply).object().value(QLatin1String("redirect_url")).toString(), QUrl::StrictMode);
        openRedirect(redirect, registered);
        refreshConnections(done);
    });
}

bool MCPManager::isOpenableRedirect(const QUrl &url, const std::optional<QUrl> &registeredRedirect)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    static const QSet<QString> never{QStringLiteral("file"), QStringLiteral("javascript"), QStringLiteral("data"),
                                     QStringLiteral("vbscript"), QStringLiteral("blob"), QStringLiteral("about"),
                                     QStringLiteral("vostrel")};
    if (never.contains(scheme))
        return false;
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return registeredRedirect && registeredRedirect->isValid() && registeredRedirect->scheme().toLower() == scheme;
}

void MCPManager::openRedirect(const QUrl &url, const std::optional<QUrl> &registeredRedirect)
{
    if (!isOpenableRedirect(url, registeredRedirect)) {
        qCWarning(lcAgents).noquote() << "refused to open an OAuth redirect with the scheme" << url.scheme().left(32);
        return;
    }
    if (m_openURL)
        m_openURL(url);
}

} // namespace Vostrel
