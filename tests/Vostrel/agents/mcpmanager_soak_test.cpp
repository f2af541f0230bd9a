#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/backend/backendclient.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonArray>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Vostrel;

namespace {

QString clientOf(const QJsonObject &grant)
{
    return grant.value("client").toObject().value("client_id").toString();
}

} // namespace

// Random reloads, removals, disconnections and switches against the backend peer, with failed
// and dropped requests injected: a failed revocation or removal never loses the connection or
// the agent, a successful one leaves nothing behind, and the disabled list stays clean.
TEST(MCPManagerSoak, ConnectionsSurviveInjectedFaults)
{
    const unsigned seed = 20261217;
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")});
    UserManager users;
    users.setBackendClient(&client);
    users.setProfile(std::make_unique<UserProfile>());
    ToastManager toasts;
    MCPManager manager;
    manager.setUserManager(&users);
    manager.setToastManager(&toasts);
    manager.setURLOpener([](const QUrl &) {});

    int grants = 0;
    int rows = 0;
    auto addClient = [&] {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        peer.addOAuthGrant(QJsonObject{{"client", QJsonObject{{"client_id", id}, {"client_name", QStringLiteral("Client %1").arg(grants)}}},
                                       {"scopes", QJsonArray{"tasks"}},
                                       {"granted_at", QStringLiteral("2026-01-01T00:%1:00Z").arg(grants % 60, 2, 10, QLatin1Char('0'))}});
        ++grants;
        const int agents = int(random() % 3);
        for (int i = 0; i < agents; ++i) {
            peer.putRow("mcp_agents", QJsonObject{{"id", QStringLiteral("r%1").arg(rows, 4, 10, QLatin1Char('0'))},
                                                  {"oauth_client_id", id},
                                                  {"name", QStringLiteral("Agent %1").arg(rows)},
                                                  {"delivery", "webhook"}});
            ++rows;
        }
    };
    auto rowsOf = [&](const QUuid &clientId) {
        int count = 0;
        for (const QJsonObject &row : peer.rows("mcp_agents"))
            count += QUuid::fromString(row.value("oauth_client_id").toString()) == clientId;
        return count;
    };
    auto hasGrant = [&](const QUuid &clientId) {
        for (const QJsonObject &grant : peer.oauthGrants()) {
            if (QUuid::fromString(clientOf(grant)) == clientId)
                return true;
        }
        return false;
    };
    auto listed = [&](const QUuid &clientId) {
        for (const MCPConnection &connection : manager.connections()) {
            if (connection.id() == clientId)
                return true;
        }
        return false;
    };
    auto wait = [&](auto start) {
        bool finished = false;
        start([&] { finished = true; });
        return QTest::qWaitFor([&] { return finished; }, 10000);
    };
    auto injectFault = [&] { peer.failNext(chance(50) ? 500 : 503); };

    for (int i = 0; i < 4; ++i)
        addClient();
    ASSERT_TRUE(wait([&](auto done) { manager.refreshConnections(done); }));

    int failedDisconnects = 0, disconnects = 0, failedRemovals = 0, removals = 0;
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
        const bool fault = chance(35);
        const int action = int(random() % 5);
        toasts.setToast(std::nullopt);
        if (action == 0) {
            addClient();
            const auto before = manager.connections();
            if (fault)
                injectFault();
            ASSERT_TRUE(wait([&](auto done) { manager.refreshConnections(done); }));
            if (fault) {
                EXPECT_EQ(manager.connections(), before);
            } else {
                EXPECT_EQ(manager.connections().size(), peer.oauthGrants().size());
            }
            EXPECT_FALSE(toasts.toast());
        } else if (action == 1 && !manager.connections().isEmpty()) {
            const MCPConnection connection = manager.connections()[int(random() % manager.connections().size())];
            const int rowsBefore = rowsOf(connection.id());
            if (fault)
                injectFault();
            ASSERT_TRUE(wait([&](auto done) { manager.disconnectClient(connection, done); }));
            ++(fault ? failedDisconnects : disconnects);
            if (fault) {
                EXPECT_TRUE(toasts.toast());
                EXPECT_TRUE(listed(connection.id()));
                EXPECT_TRUE(hasGrant(connection.id()));
                EXPECT_EQ(rowsOf(connection.id()), rowsBefore);
            } else {
                EXPECT_FALSE(toasts.toast());
                EXPECT_FALSE(listed(connection.id()));
                EXPECT_FALSE(hasGrant(connection.id()));
                EXPECT_EQ(rowsOf(connection.id()), 0);
            }
        } else if (action == 2 && !manager.allAgents().isEmpty()) {
            const MCPConnection connection = manager.connections()[int(random() % manager.connections().size())];
            if (connection.agents.isEmpty())
                continue;
            const QString name = connection.agents[int(random() % connection.agents.size())].name;
            const int rowsBefore = rowsOf(connection.id());
            const QList<QJsonObject> stored = peer.rows("mcp_agents");
            const bool registered = std::any_of(stored.begin(), stored.end(),
                                                [&](const QJsonObject &row) { return row.value("name").toString() == name; });
            if (fault)
                injectFault();
            ASSERT_TRUE(wait([&](auto done) { manager.removeAgent(name, connection, done); }));
            ++(fault ? failedRemovals : removals);
            if (fault) {
                EXPECT_TRUE(toasts.toast());
                EXPECT_EQ(rowsOf(connection.id()), rowsBefore);
                const QList<MCPAgent> agents = manager.allAgents();
                EXPECT_TRUE(std::any_of(agents.begin(), agents.end(), [&](const MCPAgent &agent) { return agent.name == name; }));
            } else {
                EXPECT_FALSE(toasts.toast());
                EXPECT_EQ(rowsOf(connection.id()), rowsBefore - (registered ? 1 : 0));
                EXPECT_FALSE(manager.isAgentDisabled(name));
            }
        } else {
            const QList<MCPAgent> all = manager.allAgents();
            if (!all.isEmpty())
                manager.setAgentEnabled(chance(50), all[int(random() % all.size())].name);
        }
        const QStringList disabled = users.profile()->preferences().disabledMCPAgents;
        EXPECT_EQ(QSet<QString>(disabled.begin(), disabled.end()).size(), disabled.size());
        ASSERT_EQ(peer.pendingFaults(), 0) << "every injected fault met a request";
    }
    // The seed reaches every path.
    EXPECT_GT(failedDisconnects, 0);
    EXPECT_GT(disconnects, 0);
    EXPECT_GT(failedRemovals, 0);
    EXPECT_GT(removals, 0);
    BatchSaveManager::shared().forget(users.profile());
    client.setSession(std::nullopt);
}
