#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/ui/presentation/modalalertsmodifier.h"
#include "platform/backend/backendclient.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonArray>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString claudeId = QStringLiteral("6f1c2a34-1b2c-4d5e-8f90-a1b2c3d4e5f6");
const QString cursorId = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d");
const QString otherId = QStringLiteral("11111111-2222-4333-8444-555555555555");

QJsonObject grantJson(const QString &clientId, const QString &name, const QString &grantedAt)
{
    return {{"client", QJsonObject{{"client_id", clientId}, {"client_name", name}, {"client_uri", "https://example.test"},
                                   {"logo_uri", "https://example.test/logo.png"}}},
            {"scopes", QJsonArray{"tasks"}},
            {"granted_at", grantedAt}};
}

QJsonObject rowJson(const QString &clientId, const QString &name, QJsonValue app = QJsonValue::Null,
                    QJsonValue delivery = QJsonValue::Null)
{
    return {{"oauth_client_id", clientId}, {"name", name}, {"app", app}, {"delivery", delivery}};
}

QStringList names(const QList<MCPAgent> &agents)
{
    QStringList result;
    for (const MCPAgent &agent : agents)
        result << agent.name;
    return result;
}

QStringList clientNames(const QList<MCPConnection> &connections)
{
    QStringList result;
    for (const MCPConnection &connection : connections)
        result << connection.grant.client.name;
    return result;
}

} // namespace

TEST(MCPConnectionsFromRows, ClientNamedAgentsSortingAndDeliveries)
{
    const QJsonArray grants{grantJson(otherId, "Helper", "2026-03-01T00:00:00Z"),
                            grantJson(claudeId, "Claude", "2026-01-01T00:00:00Z"),
                            grantJson(cursorId, "Cursor", "2026-02-01T00:00:00Z"),
                            grantJson(QStringLiteral("22222222-2222-4333-8444-555555555555"), "Claude",
                                      "2026-04-01T00:00:00Z")};
    const QJsonArray rows{rowJson(claudeId, "Zed", "Claude", "Webhook"), rowJson(claudeId, "Ada", QJsonValue::Null, "check"),
                          rowJson(otherId, "Claude Helper"), rowJson(cursorId, "Helper", "Cursor", "subscription")};
    const auto connections = MCPManager::connectionsFrom(grants, rows);
    ASSERT_TRUE(connections) << connections.error().toStdString();
    EXPECT_EQ(clientNames(*connections), (QStringList{"Claude", "Cursor", "Helper", "Claude"})) << "oldest grant first";
    // Sorted by name; the client-named agent joins because no row uses "Claude".
    EXPECT_EQ(names((*connections)[0].agents), (QStringList{"Ada", "Claude", "Zed"}));
    EXPECT_EQ((*connections)[0].agents[2].delivery, std::nullopt) << "\"Webhook\" is not \"webhook\"";
    EXPECT_EQ((*connections)[0].agents[0].delivery, MCPAgent::Delivery::check);
    EXPECT_EQ((*connections)[0].agents[1], (MCPAgent{"Claude", std::nullopt, std::nullopt}));
    // Cursor registers its own agents: no client-named one.
    EXPECT_EQ(names((*connections)[1].agents), (QStringList{"Helper"}));
    // A row already named "Helper" suppresses the client-named agent of the client "Helper".
    EXPECT_EQ(names((*connections)[2].agents), (QStringList{"Claude Helper"}));
    // The younger client of the same name gets no client-named agent.
    EXPECT_TRUE((*connections)[3].agents.isEmpty());

    const auto lone = MCPManager::connectionsFrom(QJsonArray{grantJson(cursorId, "Cursor", "2026-02-01T00:00:00Z")}, {});
    ASSERT_TRUE(lone);
    EXPECT_TRUE((*lone)[0].agents.isEmpty());
}

TEST(MCPConnectionsFromRows, ARowOrGrantThatDoesNotReadRefusesTheWholeReply)
{
    const QJsonArray grants{grantJson(claudeId, "Claude", "2026-01-01T00:00:00Z")};
    const QJsonValue badRows[] = {QJsonObject{{"name", "x"}}, rowJson("not-a-uuid", "x"), QJsonObject{{"oauth_client_id", claudeId}},
                                  rowJson(claudeId, "x", 3), QJsonValue("text")};
    for (const QJsonValue &bad : badRows)
        EXPECT_FALSE(MCPManager::connectionsFrom(grants, QJsonArray{rowJson(claudeId, "ok"), bad}));
    EXPECT_FALSE(MCPManager::connectionsFrom(QJsonArray{grantJson("nope", "Claude", "2026-01-01T00:00:00Z")}, {}));
    EXPECT_FALSE(MCPManager::connectionsFrom(QJsonArray{grantJson(claudeId, "Claude", "yesterday")}, {}));
}

TEST(MCPRedirects, OnlyHttpsAndTheClientsRegisteredSchemeAreOpened)
{
    const std::optional<QUrl> cursor = QUrl("cursor://anysphere.cursor-retrieval/oauth/callback");
    const std::optional<QUrl> loopback = QUrl("http://127.0.0.1:33418/callback");
    const struct
    {
        const char *url;
        std::optional<QUrl> registered;
        bool opens;
    } cases[] = {
        {"https://claude.ai/oauth/done?code=1", std::nullopt, true},
        {"https:///no-host", std::nullopt, false},
        {"http://claude.ai/oauth/done", std::nullopt, false},
        {"cursor://anysphere.cursor-retrieval/oauth/callback?code=1", std::nullopt, false},
        {"cursor://anysphere.cursor-retrieval/oauth/callback?code=1", cursor, true},
        {"http://127.0.0.1:33418/callback?code=1", loopback, true},
        {"file:///etc/passwd", QUrl("file:///tmp/x"), false},
        {"javascript:alert(1)", QUrl("javascript:void(0)"), false},
        {"vostrel://auth-callback/oauth/consent?authorization_id=x", QUrl("vostrel://x"), false},
        {"data:text/html,hi", std::nullopt, false},
        {"", cursor, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MCPManager::isOpenableRedirect(QUrl(QString::fromUtf8(c.url)), c.registered), c.opens) << c.url;
}

class MCPManagerTest : public ::testing::Test
{
protected:
    MCPManagerTest()
    {
        client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")});
        users.setBackendClient(&client);
        users.setProfile(std::make_unique<UserProfile>());
        manager.setUserManager(&users);
        manager.setToastManager(&toasts);
        manager.setURLOpener([this](const QUrl &url) { opened << url; });
    }
    ~MCPManagerTest() override
    {
        BatchSaveManager::shared().forget(users.profile());
        client.setSession(std::nullopt);
    }

    template<typename Start>
    void run(Start start)
    {
        bool finished = false;
        start([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    }
    void refresh()
    {
        run([&](MCPManager::Done done) { manager.refreshConnections(done); });
    }
    QStringList disabled() const { return users.profile()->preferences().disabledMCPAgents; }

    void seed()
    {
        peer.addOAuthGrant(grantJson(claudeId, "Claude", "2026-01-01T00:00:00Z"));
        peer.addOAuthGrant(grantJson(otherId, "Helper", "2026-02-01T00:00:00Z"));
        peer.putRow("mcp_agents", QJsonObject{{"id", "r1"}, {"oauth_client_id", claudeId}, {"name", "Ada"},
                                              {"app", "Claude"}, {"delivery", "webhook"}});
        peer.putRow("mcp_agents", QJsonObject{{"id", "r2"}, {"oauth_client_id", claudeId}, {"name", "Bea"}, {"app", "Claude"}});
        peer.putRow("mcp_agents", QJsonObject{{"id", "r3"}, {"oauth_client_id", otherId}, {"name", "Scout"}});
    }

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    UserManager users;
    ToastManager toasts;
    MCPManager manager;
    QList<QUrl> opened;
};

TEST_F(MCPManagerTest, LoadsConnectionsAndKeepsThemWhenAReloadFails)
{
    seed();
    QSignalSpy changed(&manager, &MCPManager::connectionsChanged);
    refresh();
    EXPECT_EQ(clientNames(manager.connections()), (QStringList{"Claude", "Helper"}));
    EXPECT_EQ(names(manager.allAgents()), (QStringList{"Ada", "Bea", "Claude", "Helper", "Scout"}));
    EXPECT_EQ(changed.count(), 1);
    const auto selects = peer.requestsTo("/rest/v1/mcp_agents");
    ASSERT_EQ(selects.size(), 1);
    EXPECT_EQ(selects[0].query.queryItemValue("select", QUrl::FullyDecoded), "oauth_client_id,name,app,delivery");

    refresh(); // the same answer: observers hear nothing
    EXPECT_EQ(changed.count(), 1);

    const auto before = manager.connections();
    peer.addOAuthGrant(grantJson(cursorId, "Cursor", "2026-03-01T00:00:00Z"));
    peer.failNext(500);
    refresh();
    EXPECT_EQ(manager.connections(), before);
    peer.putRow("mcp_agents", QJsonObject{{"id", "r4"}, {"name", "no client"}});
    refresh();
    EXPECT_EQ(manager.connections(), before) << "a row without its client refuses the whole read";
    EXPECT_FALSE(toasts.toast()) << "reloads fail silently";

    peer.deleteRow("mcp_agents", "r4");
    refresh();
    EXPECT_EQ(clientNames(manager.connections()), (QStringList{"Claude", "Helper", "Cursor"}));
}

TEST_F(MCPManagerTest, SwitchingAgentsWritesTheDisabledListOnceAndAppsFollow)
{
    seed();
    refresh();
    users.profile()->updatePreferences([](UserPreferences &p) { p.disabledMCPAgents = {"Bea", "Other"}; });
    manager.setAgentEnabled(false, "Bea");
    EXPECT_EQ(disabled(), (QStringList{"Other", "Bea"})) << "moved to the end, not doubled";
    manager.setAgentEnabled(true, "Nobody");
    EXPECT_EQ(disabled(), (QStringList{"Other", "Bea"}));
    EXPECT_EQ(names(manager.agents()), (QStringList{"Ada", "Claude", "Helper", "Scout"}));

    const MCPApp claude = MCPApp::claude;
    EXPECT_EQ(names(manager.agentsForApp(claude)), (QStringList{"Ada", "Bea", "Claude"}));
    EXPECT_TRUE(manager.isAppEnabled(claude));
    for (const MCPAgent &agent : manager.agentsForApp(claude))
        manager.setAgentEnabled(false, agent.name);
    EXPECT_FALSE(manager.isAppEnabled(claude));
    EXPECT_TRUE(manager.isAppEnabled(MCPApp::gemini)) << "an app without agents counts as on";
    EXPECT_EQ(clientNames(manager.connectionsForApp(claude)), (QStringList{"Claude"}));
    EXPECT_EQ(clientNames(manager.otherAppConnections()), (QStringList{"Helper"}));

    users.setProfile(nullptr);
    EXPECT_EQ(manager.agents().size(), manager.allAgents().size()) << "no profile: nobody is switched off";
}

TEST_F(MCPManagerTest, RemovingAnAgentDeletesItsRowReenablesItAndReloads)
{
    seed();
    refresh();
    manager.setAgentEnabled(false, "Bea");
    run([&](MCPManager::Done done) { manager.removeAgent("Bea", manager.connections()[0], done); });
    EXPECT_EQ(peer.rowCount("mcp_agents"), 2);
    EXPECT_FALSE(peer.row("mcp_agents", "r2"));
    EXPECT_TRUE(disabled().isEmpty());
    EXPECT_EQ(names(manager.connections()[0].agents), (QStringList{"Ada", "Claude"}));
}

TEST_F(MCPManagerTest, AFailedRemovalTellsTheUserAndKeepsTheAgentListed)
{
    seed();
    refresh();
    manager.setAgentEnabled(false, "Bea");
    const auto before = manager.connections();
    peer.failNext(503);
    run([&](MCPManager::Done done) { manager.removeAgent("Bea", manager.connections()[0], done); });
    EXPECT_EQ(peer.rowCount("mcp_agents"), 3);
    EXPECT_EQ(manager.connections(), before);
    EXPECT_EQ(disabled(), (QStringList{"Bea"})) << "still registered, so still switched off";
    ASSERT_TRUE(toasts.toast());
    EXPECT_TRUE(toasts.toast()->title().contains("Bea"));
}

TEST_F(MCPManagerTest, DisconnectingRevokesTheGrantReenablesAndDeletesItsAgents)
{
    seed();
    refresh();
    manager.setAgentEnabled(false, "Ada");
    manager.setAgentEnabled(false, "Scout");
    run([&](MCPManager::Done done) { manager.disconnectClient(manager.connections()[0], done); });
    const auto revokes = peer.requestsTo("/auth/v1/user/oauth/grants");
    ASSERT_FALSE(revokes.isEmpty());
    bool sentUpperCase = false;
    for (const auto &request : revokes)
        sentUpperCase |= request.method == "DELETE" && request.query.queryItemValue("client_id", QUrl::FullyDecoded) == claudeId.toUpper();
    EXPECT_TRUE(sentUpperCase);
    EXPECT_EQ(peer.oauthGrants().size(), 1);
    EXPECT_EQ(peer.rowCount("mcp_agents"), 1);
    EXPECT_EQ(disabled(), (QStringList{"Scout"}));
    EXPECT_EQ(clientNames(manager.connections()), (QStringList{"Helper"}));
    EXPECT_FALSE(toasts.toast());
}

TEST_F(MCPManagerTest, AFailedRevocationTellsTheUserAndKeepsTheConnectionListed)
{
    seed();
    refresh();
    manager.setAgentEnabled(false, "Ada");
    const auto before = manager.connections();
    for (int status : {500, 401}) {
        peer.failNext(status);
        run([&](MCPManager::Done done) { manager.disconnectClient(manager.connections()[0], done); });
        EXPECT_EQ(manager.connections(), before);
        EXPECT_EQ(peer.oauthGrants().size(), 2);
        EXPECT_EQ(peer.rowCount("mcp_agents"), 3) << "its agents are not deleted while it keeps access";
        EXPECT_EQ(disabled(), (QStringList{"Ada"}));
        ASSERT_TRUE(toasts.toast());
        EXPECT_TRUE(toasts.toast()->title().contains("Claude"));
        toasts.setToast(std::nullopt);
    }
    // A client that was revoked elsewhere is unknown to the service: that is a failure too.
    MCPConnection gone = before[0];
    gone.grant.client.id = QUuid::createUuid();
    run([&](MCPManager::Done done) { manager.disconnectClient(gone, done); });
    EXPECT_TRUE(toasts.toast());
    EXPECT_EQ(manager.connections(), before);
}

TEST_F(MCPManagerTest, WithoutAUserManagerNothingIsSent)
{
    seed();
    manager.setUserManager(nullptr);
    refresh();
    run([&](MCPManager::Done done) { manager.disconnectClient(MCPConnection{}, done); });
    run([&](MCPManager::Done done) { manager.removeAgent("Ada", MCPConnection{}, done); });
    EXPECT_TRUE(manager.connections().isEmpty());
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_TRUE(manager.handleOpenURL(QUrl("vostrel://auth-callback/oauth/consent?authorization_id=abc")));
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(MCPManagerTest, ConsentLinksLoadTheRequestNamedByTheirFirstItem)
{
    const QJsonObject request{{"authorization_id", "abc"},
                              {"redirect_uri", "cursor://anysphere.cursor-retrieval/oauth/callback"},
                              {"client", QJsonObject{{"client_id", cursorId}, {"client_name", "Cursor"}}},
                              {"user", QJsonObject{{"id", "u1"}, {"email", "a@b.test"}}},
                              {"scope", "tasks"}};
    peer.setAuthorizationReply("abc", request);
    const struct
    {
        const char *url;
        bool taken;
        bool loads;
    } cases[] = {
        {"vostrel://auth-callback/oauth/grant?authorization_id=abc", false, false},
        {"vostrel://auth/oauth/consent?authorization_id=abc", false, false},
        {"https://auth-callback/oauth/consent?authorization_id=abc", false, false},
        {"vostrel://auth-callback/oauth/consent", true, false},
        {"vostrel://auth-callback/oauth/consent?authorization_id&authorization_id=abc", true, false},
        {"vostrel://auth-callback/oauth/consent?other=1&authorization_id=abc&authorization_id=zzz", true, true},
    };
    for (const auto &c : cases) {
        manager.setPendingAuthorization(std::nullopt);
        peer.clearRequests();
        EXPECT_EQ(manager.handleOpenURL(QUrl(QString::fromUtf8(c.url))), c.taken) << c.url;
        if (c.loads) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return manager.pendingAuthorization().has_value(); }, 10000)) << c.url;
            EXPECT_EQ(manager.pendingAuthorization()->id, "abc");
            EXPECT_EQ(manager.pendingAuthorization()->client.name, "Cursor");
            EXPECT_EQ(manager.pendingAuthorization()->client.id, QUuid::fromString(cursorId));
        } else {
            QTest::qWait(50);
            EXPECT_TRUE(peer.requestsTo("/auth/v1/oauth").isEmpty()) << c.url;
            EXPECT_FALSE(manager.pendingAuthorization()) << c.url;
        }
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MCPManagerTest, AnAuthorizationIdIsOnePercentEncodedPathSegment)
{
    const QString hostile = QStringLiteral("a/../../user/oauth/grants?client_id=x#f %é");
    peer.setAuthorizationReply(hostile, QJsonObject{{"redirect_url", "https://client.test/done"}});
    peer.setAuthorizationReply("grants", QJsonObject{{"redirect_url", "https://wrong.test/"}});
    run([&](MCPManager::Done done) { manager.loadAuthorization(hostile, done); });
    const auto loads = peer.requestsTo("/auth/v1/oauth/authorizations/");
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0].encodedPath, "/auth/v1/oauth/authorizations/" + QUrl::toPercentEncoding(hostile));
    EXPECT_TRUE(loads[0].query.isEmpty());
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://client.test/done")})) << "an earlier approval sends the browser on";
    EXPECT_FALSE(manager.pendingAuthorization());

    // Dot segments would name another path after any decoding: never sent.
    peer.clearRequests();
    for (const char *dots : {".", ".."})
        run([&](MCPManager::Done done) { manager.loadAuthorization(QString::fromLatin1(dots), done); });
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(MCPManagerTest, ConsentAlertSendsTheAnswerOfTheButtonPressed)
{
    seed();
    QWidget window;
    window.show();
    ModalAlertsModifier alerts(&window, nullptr, nullptr, nullptr, nullptr, &manager);
    peer.setConsentRedirect("cursor://anysphere.cursor-retrieval/oauth/callback?code=9");
    QStringList answers;
    for (const char *button : {"Deny", "Allow"}) {
        MCPAuthorization request;
        request.id = QStringLiteral("req-%1").arg(QLatin1String(button));
        request.redirectUri = QUrl("cursor://anysphere.cursor-retrieval/oauth/callback");
        request.client.name = QStringLiteral("Cursor");
        peer.setAuthorizationReply(request.id, QJsonObject{});
        manager.setPendingAuthorization(request);
        QApplication::processEvents();
        QMessageBox *box = alerts.openBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Allow Cursor to use Vostrel?"));
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == QLatin1String(button))
                candidate->click();
        }
        // The alert is gone at once; the answer goes out on its own.
        EXPECT_FALSE(manager.pendingAuthorization());
        answers.append(request.id + (QLatin1String(button) == "Allow" ? QStringLiteral(" approve") : QStringLiteral(" deny")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.consentAnswers() == answers; }, 10000))
            << peer.consentAnswers().join(u',').toStdString();
    }
}

TEST_F(MCPManagerTest, LoadedRedirectsOtherThanHttpsAreNotOpened)
{
    for (const char *target : {"file:///etc/passwd", "javascript:alert(1)", "http://client.test/", "cursor://x/cb"}) {
        peer.setAuthorizationReply("r", QJsonObject{{"redirect_url", target}});
        run([&](MCPManager::Done done) { manager.loadAuthorization("r", done); });
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MCPManagerTest, AnsweringSendsTheActionOpensTheClientsRedirectAndReloads)
{
    seed();
    MCPAuthorization request;
    request.id = QStringLiteral("req/1");
    request.redirectUri = QUrl("cursor://anysphere.cursor-retrieval/oauth/callback");
    request.client.id = QUuid::fromString(cursorId);
    request.client.name = "Cursor";
    peer.setAuthorizationReply("req/1", QJsonObject{});
    peer.setConsentRedirect("cursor://anysphere.cursor-retrieval/oauth/callback?code=9");
    run([&](MCPManager::Done done) { manager.answerAuthorization(request, false, done); });
    EXPECT_EQ(peer.consentAnswers(), (QStringList{"req/1 deny"}));
    const auto posts = peer.requestsTo("/auth/v1/oauth/authorizations/");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].encodedPath, "/auth/v1/oauth/authorizations/req%2F1/consent");
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("cursor://anysphere.cursor-retrieval/oauth/callback?code=9")}));
    EXPECT_EQ(clientNames(manager.connections()), (QStringList{"Claude", "Helper"})) << "reloaded";

    // A redirect of a scheme the client did not register is not handed to the desktop.
    peer.setConsentRedirect("file:///home/user/.ssh/id_rsa");
    run([&](MCPManager::Done done) { manager.answerAuthorization(request, true, done); });
    EXPECT_EQ(peer.consentAnswers(), (QStringList{"req/1 deny", "req/1 approve"}));
    EXPECT_EQ(opened.size(), 1);

    // A failed answer opens nothing and reloads nothing.
    peer.clearRequests();
    peer.failNext(500);
    run([&](MCPManager::Done done) { manager.answerAuthorization(request, true, done); });
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(peer.requestsTo("/auth/v1/user/oauth/grants").isEmpty());
}
