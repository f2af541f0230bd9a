#include "accountfixture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._");

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned JWT carrying the claims; the loopback backend accepts it by its text.
QString jwt(const QJsonObject &claims)
{
    return QStringLiteral("e30.") + base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + QStringLiteral(".sig");
}

// Google's token endpoint on loopback: exchanges one code for tokens when the verifier fits
// the challenge the authorization request carried.
class GoogleTokenPeer : public QAbstractHttpServer
{
public:
    GoogleTokenPeer() { port = listen(QHostAddress::LocalHost, 0); }
    quint16 port = 0;
    QString challenge;
    QString idToken;
    QUrlQuery lastRequest;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        lastRequest = QUrlQuery(QString::fromUtf8(request.body()));
        const QByteArray verifier = lastRequest.queryItemValue("code_verifier", QUrl::FullyDecoded).toLatin1();
        if (lastRequest.queryItemValue("code") != QLatin1String("google-code")
            || base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)) != challenge) {
            responder.write(QJsonDocument(QJsonObject{{"error", "invalid_grant"}}), QHttpServerResponder::StatusCode::BadRequest);
            return true;
        }
        responder.write(QJsonDocument(QJsonObject{{"access_token", "google-access"},
                                                  {"token_type", "Bearer"},
                                                  {"expires_in", 3599},
                                                  {"id_token", idToken}}),
                        QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}
};

class SignInTest : public AccountTest
{
protected:
    SignInTest()
    {
        Platform::Settings::standard().setValue(UserManager::websiteURLSettingKey, QStringLiteral("https://web.example"));
        users.setURLOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    ~SignInTest() override { Platform::Settings::standard().remove(UserManager::websiteURLSettingKey); }

    QList<QUrl> opened;
};

} // namespace

TEST(SignInNonceTest, NoncesUseTheAlphabetAndDigestsAreLowerCaseHex)
{
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        const QString nonce = UserManager::randomNonceString(32);
        ASSERT_EQ(nonce.size(), 32);
        for (QChar c : nonce) {
            ASSERT_TRUE(alphabet.contains(c)) << int(c.unicode());
            seen.insert(c);
        }
    }
    EXPECT_FALSE(seen.contains(QLatin1Char('W')));
    EXPECT_GE(seen.size(), 60) << "6,400 draws reach nearly every character";
    EXPECT_EQ(UserManager::sha256Hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST_F(SignInTest, AnEmailedLinkSignsInWhenItComesBack)
{
    peer.putRow("profiles", QJsonObject{{"id", ada.id}, {"first_name", "Ada"}});
    peer.addUser(ada);
    std::optional<std::expected<void, AuthenticationError>> sent;
    users.sendSignInLink(QStringLiteral(" ada@example.com "), [&](auto r) { sent = r; });
    ASSERT_TRUE(wait(sent));
    ASSERT_EQ(peer.signInLinks().size(), 1);
    EXPECT_EQ(peer.signInLinks().first().redirectTo, QStringLiteral("https://web.example/sign-in"));
    EXPECT_FALSE(users.authUser()) << "signed in only when the link comes back";

    QSignalSpy failed(&users, &UserManager::signInFailed);
    EXPECT_TRUE(users.handleAuthCallback(BackendPeer::callbackFor(peer.signInLinks().first())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return users.profile() != nullptr; }, 5000));
    EXPECT_EQ(users.authUser()->id, ada.id);
    EXPECT_EQ(users.profile()->firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(SignInTest, CallbackUrlsAreTakenOnlyWhenTheyAreSignInCallbacks)
{
    EXPECT_FALSE(users.handleAuthCallback(QUrl("vostrel://auth-callback/oauth/consent?x=1")));
    EXPECT_FALSE(users.handleAuthCallback(QUrl("vostrel://task/123")));
    EXPECT_FALSE(users.handleAuthCallback(QUrl("https://auth-callback/")));
    EXPECT_TRUE(users.handleAuthCallback(QUrl("vostrel://auth-callback/other#error=x")));
    EXPECT_TRUE(peer.requests().isEmpty());
}

// A failed or expired link used to do nothing at all; now the user is told, in plain text.
TEST_F(SignInTest, AFailedLinkIsShownAsPlainTextToast)
{
    QSignalSpy failed(&users, &UserManager::signInFailed);
    const QUrl expired(QStringLiteral(
        "vostrel://auth-callback#error=access_denied&error_code=otp_expired&error_description=%3Cb%3ELink%3C%2Fb%3E+expired"));
    ASSERT_TRUE(users.handleAuthCallback(expired));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, 5000));
    ASSERT_TRUE(toasts.toast().has_value());
    EXPECT_EQ(toasts.toast()->kind(), ToastType::Kind::failure);
    EXPECT_EQ(toasts.toast()->message(), QStringLiteral("<b>Link</b> expired")) << "shown as the text it is";
    EXPECT_FALSE(users.authUser());

    // A link that was not asked for in this run.
    ASSERT_TRUE(users.handleAuthCallback(QUrl("vostrel://auth-callback?code=code-9")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 2; }, 5000));
    EXPECT_FALSE(toasts.toast()->message().isEmpty());
    EXPECT_FALSE(users.authUser());
}

TEST_F(SignInTest, AppleOnTheWebSendsTheDigestAndSignsInWithThePlainNonce)
{
    std::optional<std::expected<void, AuthenticationError>> result;
    users.signInWithAppleOnWeb([&](auto r) { result = r; });
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery query(opened.first());
    QStringList names;
    for (const auto &item : query.queryItems())
        names << item.first;
    EXPECT_EQ(names, (QStringList{"client_id", "redirect_uri", "response_type", "response_mode", "scope", "state", "nonce"}));
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("https://web.example/api/auth/apple/callback"));
    EXPECT_EQ(query.queryItemValue("response_type", QUrl::FullyDecoded), QStringLiteral("code id_token"));
    const QString state = query.queryItemValue("state", QUrl::FullyDecoded);
    const QString nonce = *users.currentNonce();
    EXPECT_EQ(query.queryItemValue("nonce"), UserManager::sha256Hex(nonce));

    peer.acceptIdToken("apple", "apple-token", ada, nonce);
    peer.putRow("profiles", QJsonObject{{"id", ada.id}});
    const QString user = QString::fromUtf8(QUrl::toPercentEncoding(R"({"name":{"firstName":"Ada","lastName":"Lovelace"}})"));
    ASSERT_TRUE(users.handleAuthCallback(QUrl("vostrel://apple?state=" + state + "&state=other&id_token=apple-token&user=" + user)));
    ASSERT_TRUE(wait(result));
    EXPECT_EQ(users.authUser()->id, ada.id);
    EXPECT_EQ(users.profile()->lastName(), QStringLiteral("Lovelace"));
    EXPECT_TRUE(users.needsOnboardingSetUp());
    const QJsonObject body = QJsonDocument::fromJson(peer.requestsTo("/auth/v1/token").last().body).object();
    EXPECT_EQ(body.value("nonce").toString(), nonce) << "the plain nonce, 32 characters";
    EXPECT_EQ(body.value("provider").toString(), QStringLiteral("apple"));
}

TEST_F(SignInTest, AppleCallbacksThatCannotSignIn)
{
    const struct
    {
        const char *query; // after "vostrel://x?"; STATE is the request's state
        const char *message;
    } cases[] = {
        {"state=wrong&id_token=t", "Sign in with Apple returned a mismatched state."},
        {"state=STATE&error=user_cancelled_authorize", "user_cancelled_authorize"},
        {"state=STATE", "Sign in with Apple returned no identity token."},
        {"state=STATE&id_token=", "Sign in with Apple returned no identity token."},
    };
    for (const auto &c : cases) {
        std::optional<std::expected<void, AuthenticationError>> result;
        opened.clear();
        users.signInWithAppleOnWeb([&](auto r) { result = r; });
        const QString state = QUrlQuery(opened.first()).queryItemValue("state", QUrl::FullyDecoded);
        const QString query = QString::fromUtf8(c.query).replace(QStringLiteral("STATE"), state);
        ASSERT_TRUE(users.handleAuthCallback(QUrl("vostrel://x?" + query))) << c.query;
        const auto outcome = wait(result);
        ASSERT_FALSE(outcome) << c.query;
        EXPECT_EQ(outcome.error().message, QString::fromUtf8(c.message)) << c.query;
        EXPECT_FALSE(users.authUser()) << c.query;
    }
    // No return at all ends on the clock; a second attempt ends the first one quietly.
    std::optional<std::expected<void, AuthenticationError>> first;
    std::optional<std::expected<void, AuthenticationError>> second;
    users.signInWithAppleOnWeb([&](auto r) { first = r; });
    users.signInWithAppleOnWeb([&](auto r) { second = r; });
    EXPECT_TRUE(wait(first)) << "replaced like a closed sheet";
    clock->advance(UserManager::webSignInTimeout);
    EXPECT_EQ(wait(second).error().message, QStringLiteral("Sign in with Apple returned no callback."));
}

TEST_F(SignInTest, GoogleSignsInThroughTheLoopbackRedirectWithProofKey)
{
    GoogleTokenPeer google;
    google.idToken = jwt({{"sub", "g-1"}, {"given_name", "Ada"}, {"family_name", "Lovelace"}});
    peer.acceptIdToken("google", google.idToken, ada);
    peer.putRow("profiles", QJsonObject{{"id", ada.id}});
    Platform::Settings &settings = Platform::Settings::standard();
    settings.setValue(UserManager::googleClientIDSettingKey, QStringLiteral("client-1.apps.example"));
    settings.setValue(UserManager::googleAuthorizationURLSettingKey, QStringLiteral("https://accounts.example/auth"));
    settings.setValue(UserManager::googleTokenURLSettingKey, QStringLiteral("http://127.0.0.1:%1/token").arg(google.port));

    // The "browser": reads the authorization request and comes back to its redirect.
    QNetworkAccessManager browser;
    users.setURLOpener([&](const QUrl &url) {
        const QUrlQuery query(url);
        google.challenge = query.queryItemValue("code_challenge", QUrl::FullyDecoded);
        EXPECT_EQ(query.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        EXPECT_EQ(query.queryItemValue("client_id"), QStringLiteral("client-1.apps.example"));
        QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1"));
        redirect.setQuery("code=google-code&state=" + query.queryItemValue("state"));
        browser.get(QNetworkRequest(redirect));
        return true;
    });
    std::optional<std::expected<void, AuthenticationError>> result;
    users.signInWithGoogle([&](auto r) { result = r; });
    const auto outcome = wait(result);
    ASSERT_TRUE(outcome) << outcome.error().message.toStdString();
    EXPECT_FALSE(google.lastRequest.queryItemValue("code_verifier").isEmpty());
    EXPECT_EQ(users.authUser()->id, ada.id);
    EXPECT_EQ(users.profile()->firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(users.profile()->lastName(), QStringLiteral("Lovelace"));
    const QJsonObject body = QJsonDocument::fromJson(peer.requestsTo("/auth/v1/token").last().body).object();
    EXPECT_EQ(body.value("access_token").toString(), QStringLiteral("google-access"));
    EXPECT_FALSE(body.contains("nonce"));
    for (const QString &key : {UserManager::googleClientIDSettingKey, UserManager::googleAuthorizationURLSettingKey,
                               UserManager::googleTokenURLSettingKey})
        settings.remove(key);
}

TEST_F(SignInTest, GoogleWithoutAClientIdSaysSo)
{
    Platform::Settings::standard().remove(UserManager::googleClientIDSettingKey);
    std::optional<std::expected<void, AuthenticationError>> result;
    users.signInWithGoogle([&](auto r) { result = r; });
    EXPECT_TRUE(wait(result).error().message.contains(QStringLiteral("googleClientID")));
    EXPECT_TRUE(opened.isEmpty());
}
