#include "platform/backend/backendclient.h"
#include "platform/clock.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const BackendPeer::User ada{QStringLiteral("6f0c1f38-3b6a-4a58-9f3e-0d5b2a9c7e11"), QStringLiteral("ada@example.com")};

class BackendAuthTest : public ::testing::Test
{
protected:
    BackendAuthTest() : client(peer.url(), peer.apiKey()) { client.setAppVersion(QStringLiteral("2.4")); }

    template<typename T>
    T wait(std::optional<T> &slot)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return slot.has_value(); }, 10000));
        return slot.value_or(T(std::unexpected(BackendError{BackendError::Kind::Network, 0, std::nullopt, "no answer", {}, {}})));
    }

    std::expected<BackendSession, BackendError> signIn()
    {
        peer.acceptIdToken(QStringLiteral("google"), QStringLiteral("google-id-token"), ada);
        std::optional<std::expected<BackendSession, BackendError>> result;
        client.signInWithIdToken(QStringLiteral("google"), QStringLiteral("google-id-token"), QStringLiteral("google-access"),
                                 std::nullopt, &context, [&](auto r) { result = r; });
        return wait(result);
    }

    std::expected<QJsonArray, BackendError> selectTasks()
    {
        std::optional<std::expected<QJsonArray, BackendError>> result;
        client.select(QStringLiteral("tasks"), {}, &context, [&](auto r) { result = r; });
        return wait(result);
    }

    ScopedManualClock clock;
    BackendPeer peer;
    BackendClient client;
    QObject context;
};

TEST_F(BackendAuthTest, IdTokenSignInSetsTheSessionAndItsTokenReachesTheTables)
{
    QSignalSpy changed(&client, &BackendClient::sessionChanged);
    const auto session = signIn();
    ASSERT_TRUE(session) << session.error().description().toStdString();
    EXPECT_EQ(session->userId, ada.id);
    EXPECT_EQ(session->email, ada.email);
    EXPECT_FALSE(session->refreshToken.isEmpty());
    ASSERT_TRUE(session->expiresAt);
    EXPECT_NEAR(clock->now().secondsTo(*session->expiresAt), 3600, 1);
    EXPECT_EQ(client.session(), *session);
    EXPECT_EQ(changed.count(), 1);

    const auto tokenRequest = peer.requestsTo(QStringLiteral("/auth/v1/token")).last();
    EXPECT_EQ(tokenRequest.query.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("id_token"));
    const QJsonObject body = QJsonDocument::fromJson(tokenRequest.body).object();
    EXPECT_EQ(body.value("access_token").toString(), QStringLiteral("google-access"));
    EXPECT_FALSE(body.contains("nonce"));
    // Before a session the public key is the bearer.
    EXPECT_EQ(tokenRequest.headers.value("Authorization"), "Bearer " + peer.apiKey().toUtf8());

    ASSERT_TRUE(selectTasks());
    EXPECT_EQ(peer.requests().last().headers.value("Authorization"), "Bearer " + session->accessToken.toUtf8());
}

TEST_F(BackendAuthTest, EveryRouteCarriesTheVersionAndTheKey)
{
    ASSERT_TRUE(signIn());
    std::optional<std::expected<void, BackendError>> uploaded;
    client.uploadObject("files", "u/a b.png", "png", "image/png", &context, [&](auto r) { uploaded = r; });
    ASSERT_TRUE(wait(uploaded));
    std::optional<std::expected<QByteArray, BackendError>> downloaded;
    client.downloadObject("files", "u/a b.png", &context, [&](auto r) { downloaded = r; });
    EXPECT_EQ(wait(downloaded).value_or("missing"), QByteArray("png"));
    std::optional<std::expected<QByteArray, BackendError>> called;
    client.invokeFunction("triage", "{}", std::nullopt, &context, [&](auto r) { called = r; });
    ASSERT_TRUE(wait(called));
    ASSERT_TRUE(selectTasks());
    std::optional<std::expected<QJsonObject, BackendError>> user;
    client.fetchUser(&context, [&](auto r) { user = r; });
    EXPECT_EQ(wait(user).value_or(QJsonObject()).value("email").toString(), ada.email);

    ASSERT_GE(peer.requests().size(), 6);
    for (const auto &request : peer.requests()) {
        EXPECT_EQ(request.headers.value("X-Vostrel-Version"), "2.4") << request.path.constData();
        EXPECT_EQ(request.headers.value("apikey"), peer.apiKey().toUtf8()) << request.path.constData();
    }
    const auto upload = peer.requestsTo("/storage/v1/object/files/").first();
    EXPECT_EQ(upload.headers.value("x-upsert"), "true");
    EXPECT_EQ(upload.headers.value("cache-control"), "max-age=3600");
}

TEST_F(BackendAuthTest, TheTokenIsRefreshedBeforeItExpires)
{
    peer.setTokenLifetime(600);
    const auto first = signIn();
    ASSERT_TRUE(first);
    const int before = int(peer.requestsTo("/auth/v1/token").size());
    clock->advance(std::chrono::seconds(600) - BackendClient::refreshMargin - std::chrono::seconds(1));
    QTest::qWait(20);
    EXPECT_EQ(peer.requestsTo("/auth/v1/token").size(), before) << "refreshed too early";
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.session() && client.session()->accessToken != first->accessToken; }, 10000));
    const auto refresh = peer.requestsTo("/auth/v1/token").last();
    EXPECT_EQ(refresh.query.queryItemValue("grant_type"), QStringLiteral("refresh_token"));
    EXPECT_EQ(QJsonDocument::fromJson(refresh.body).object().value("refresh_token").toString(), first->refreshToken);
    EXPECT_EQ(client.session()->userId, ada.id);
    // The new session is refreshed in its turn.
    EXPECT_GE(clock->pendingTimers(), 1);
}

TEST_F(BackendAuthTest, ARequestWithAnExpiredTokenWaitsForTheRefresh)
{
    const auto first = signIn();
    ASSERT_TRUE(first);
    peer.expireAccessTokens();
    clock->setNow(first->expiresAt->addingSeconds(5)); // asleep past the expiry; the timer has not run
    const auto rows = selectTasks();
    ASSERT_TRUE(rows) << rows.error().description().toStdString();
    EXPECT_NE(client.session()->accessToken, first->accessToken);
    EXPECT_EQ(peer.requests().last().headers.value("Authorization"), "Bearer " + client.session()->accessToken.toUtf8());
}

TEST_F(BackendAuthTest, ARefusedRefreshEndsTheSessionButAnOfflineOneKeepsIt)
{
    ASSERT_TRUE(signIn());
    // Offline: the session stays and the refresh is tried again later.
    peer.failNext(503); // a 5xx is no refusal of the token
    std::optional<std::expected<BackendSession, BackendError>> refreshed;
    client.refreshSession(&context, [&](auto r) { refreshed = r; });
    EXPECT_FALSE(wait(refreshed));
    EXPECT_TRUE(client.session());

    QSignalSpy expired(&client, &BackendClient::sessionExpired);
    peer.revokeRefreshTokens();
    refreshed.reset();
    client.refreshSession(&context, [&](auto r) { refreshed = r; });
    const auto result = wait(refreshed);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, QStringLiteral("refresh_token_not_found"));
    EXPECT_FALSE(client.session());
    EXPECT_EQ(expired.count(), 1);
    EXPECT_EQ(selectTasks().error().kind, BackendError::Kind::NotSignedIn);
}

TEST_F(BackendAuthTest, AnEmailedLinkSignsInOnceThroughItsCode)
{
    std::optional<std::expected<void, BackendError>> sent;
    client.sendSignInLink(ada.email, "https://vostrel.example/sign-in", true, &context, [&](auto r) { sent = r; });
    ASSERT_TRUE(wait(sent));
    ASSERT_EQ(peer.signInLinks().size(), 1);
    const auto link = peer.signInLinks().first();
    EXPECT_EQ(link.redirectTo, QStringLiteral("https://vostrel.example/sign-in"));
    const QJsonObject body = QJsonDocument::fromJson(peer.requestsTo("/auth/v1/otp").first().body).object();
    EXPECT_TRUE(body.value("create_user").toBool());
    EXPECT_EQ(body.value("code_challenge_method").toString(), QStringLiteral("s256"));

    std::optional<std::expected<BackendSession, BackendError>> session;
    client.sessionFromURL(BackendPeer::callbackFor(link), &context, [&](auto r) { session = r; });
    const auto signedIn = wait(session);
    ASSERT_TRUE(signedIn) << signedIn.error().description().toStdString();
    EXPECT_EQ(signedIn->email, ada.email);
    EXPECT_EQ(peer.requestsTo("/auth/v1/token").last().query.queryItemValue("grant_type"), QStringLiteral("pkce"));

    // The same link a second time has no verifier left.
    session.reset();
    client.sessionFromURL(BackendPeer::callbackFor(link), &context, [&](auto r) { session = r; });
    EXPECT_FALSE(wait(session));
}

TEST_F(BackendAuthTest, CallbackUrlsThatCarryNoSessionAreErrors)
{
    struct Case
    {
        const char *url;
        BackendError::Kind kind;
        const char *message; // empty: any
    };
    const Case cases[] = {
        {"vostrel://auth-callback#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired",
         BackendError::Kind::Rest, "Email link is invalid or has expired"},
        {"vostrel://auth-callback?error=server_error", BackendError::Kind::Rest, "server_error"},
        {"vostrel://auth-callback?code=never-sent", BackendError::Kind::Rest, ""},
        {"vostrel://auth-callback", BackendError::Kind::InvalidReply, ""},
        {"vostrel://auth-callback#access_token=forged&refresh_token=r", BackendError::Kind::Rest, ""},
    };
    for (const Case &c : cases) {
        std::optional<std::expected<BackendSession, BackendError>> session;
        client.sessionFromURL(QUrl(QString::fromUtf8(c.url)), &context, [&](auto r) { session = r; });
        const auto result = wait(session);
        ASSERT_FALSE(result) << c.url;
        EXPECT_EQ(result.error().kind, c.kind) << c.url;
        if (*c.message) {
            EXPECT_EQ(result.error().message, QString::fromUtf8(c.message)) << c.url;
        }
        EXPECT_FALSE(client.session()) << c.url;
    }
}

TEST_F(BackendAuthTest, AFragmentSessionNamesItsUserFromTheBackend)
{
    const QJsonObject issued = peer.issueSession(ada);
    const QUrl url(QStringLiteral("vostrel://auth-callback#access_token=%1&refresh_token=%2&expires_in=3600&token_type=bearer")
                       .arg(issued.value("access_token").toString(), issued.value("refresh_token").toString()));
    std::optional<std::expected<BackendSession, BackendError>> session;
    client.sessionFromURL(url, &context, [&](auto r) { session = r; });
    const auto result = wait(session);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(result->userId, ada.id);
}

TEST_F(BackendAuthTest, SignOutDropsTheSessionAtOnceAndTellsTheBackend)
{
    const auto session = signIn();
    ASSERT_TRUE(session);
    std::optional<std::expected<void, BackendError>> done;
    client.signOut(&context, [&](auto r) { done = r; });
    EXPECT_FALSE(client.session());
    ASSERT_TRUE(wait(done));
    EXPECT_EQ(peer.logoutCount(), 1);
    EXPECT_EQ(peer.requestsTo("/auth/v1/logout").last().query.queryItemValue("scope"), QStringLiteral("local"));
    EXPECT_EQ(clock->pendingTimers(), 0) << "no refresh after sign-out";
}

TEST_F(BackendAuthTest, StoredSessionsRoundTrip)
{
    BackendSession session{QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("r"),
                           Date::fromSecondsSinceEpoch(1'800'000'000), QStringLiteral("e@x")};
    EXPECT_EQ(BackendSession::fromStored(session.toStored()).value(), session);
    EXPECT_FALSE(BackendSession::fromStored(QJsonObject{{"access_token", "a"}}));
}

} // namespace
