// Sign-in: the e-mailed link, Google's loopback flow and Apple's web flow.

#include "Vostrel/services/usermanager.h"

#include "Vostrel/services/toastmanager.h"
#include "platform/backend/backendclient.h"
#include "platform/settings.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtNetworkAuth/QOAuth2AuthorizationCodeFlow>
#include <QtNetworkAuth/QOAuthHttpServerReplyHandler>

namespace Vostrel {

Q_DECLARE_LOGGING_CATEGORY(lcUsers)

namespace {

const QString callbackScheme = QStringLiteral("vostrel");
const QString nonceAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._");

QString setting(const QString &key, const QString &fallback)
{
    const QString value = Platform::Settings::standard().value(key).toString();
    return value.isEmpty() ? fallback : value;
}

// The web site of the product; its "/sign-in" page and Apple callback hand back to the app.
QUrl website()
{
    return QUrl(setting(UserManager::websiteURLSettingKey, QStringLiteral("https://vostrel.app")));
}

QUrl websitePage(const QString &path)
{
    QUrl url = website();
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

// The value of the first item named `name`; an item without a value counts as missing.
std::optional<QString> firstItem(const QUrlQuery &query, const QString &name)
{
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == name)
            return value.isEmpty() ? std::nullopt : std::optional(value);
    }
    return std::nullopt;
}

QUrlQuery formQuery(const QUrl &url)
{
    QString query = url.query(QUrl::FullyEncoded);
    return QUrlQuery(query.replace(QLatin1Char('+'), QLatin1String("%20")));
}

// The claims of a JWT, unverified: the backend verifies the token itself; only the names are
// read here.
QJsonObject jwtClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    const QByteArray payload = QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(payload).object();
}

std::optional<QString> stringClaim(const QJsonObject &claims, const char *key)
{
    const QJsonValue value = claims.value(QLatin1String(key));
    return value.isString() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

QString UserManager::randomNonceString(int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < std::max(length, 1); ++i) {
        const quint32 byte = QRandomGenerator::system()->generate() & 0xFF;
        text += nonceAlphabet.at(int(byte % 64));
    }
    return text;
}

QString UserManager::sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void UserManager::setURLOpener(std::function<bool(const QUrl &)> opener)
{
    m_urlOpener = std::move(opener);
}

void UserManager::completeSignIn(const Platform::BackendSession &session, const std::optional<QString> &firstName,
                                 const std::optional<QString> &lastName, Done done)
{
    // The signed-in user's records carry this device's id: it is read before the user is set.
    afterDeviceIdentifierLoaded([this, user = AuthUser{session.userId, session.email}, firstName, lastName,
                                 done = std::move(done)] {
        setAuthUser(user);
        loadProfile(firstName, lastName, done);
    });
}

void UserManager::reportSignInFailure(const QString &message)
{
    qCInfo(lcUsers) << "a sign-in link did not sign in";
    Q_EMIT signInFailed(message);
    if (m_toastManager)
        m_toastManager->setToast(ToastType::failure(tr("Sign-in failed"), message));
}

// --- e-mailed link

void UserManager::sendSignInLink(const QString &email, Done done)
{
    if (!m_backendClient || !m_backendClient->isConfigured()) {
        QMetaObject::invokeMethod(this, [done] {
            done(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No backend is configured."))));
        }, Qt::QueuedConnection);
        return;
    }
    m_backendClient->sendSignInLink(email.trimmed(), websitePage(QStringLiteral("/sign-in")).toString(), true, this,
                                    [done](std::expected<void, Platform::BackendError> result) {
                                        if (!result) {
                                            done(std::unexpected(AuthenticationError::backend(result.error())));
                                            return;
                                        }
                                        done({});
                                    });
}

bool UserManager::handleAuthCallback(const QUrl &url)
{
    if (url.scheme() != callbackScheme)
        return false;
    const QUrlQuery query = formQuery(url);
    // The web page of a pending Apple sign-in comes back with its state.
    if (m_apple && firstItem(query, QStringLiteral("state"))) {
        completeAppleSignIn(url);
        return true;
    }
    if (url.host() != QLatin1String("auth-callback") || url.path() == QLatin1String("/oauth/consent"))
        return false;
    if (!m_backendClient) {
        reportSignInFailure(tr("This sign-in link cannot be used: no backend is configured."));
        return true;
    }
    m_backendClient->sessionFromURL(url, this, [this](std::expected<Platform::BackendSession, Platform::BackendError> session) {
        if (!session) {
            const Platform::BackendError &error = session.error();
            // The backend's words for an expired or used link, else a plain sentence.
            reportSignInFailure(error.kind == Platform::BackendError::Kind::Rest && !error.message.isEmpty()
                                    ? error.message
                                    : tr("This sign-in link has expired or was already used. Ask for a new one."));
            return;
        }
        completeSignIn(*session, std::nullopt, std::nullopt, [this](std::expected<void, AuthenticationError> result) {
            if (!result)
                reportSignInFailure(result.error().message);
        });
    });
    return true;
}

// --- Apple on the web

void UserManager::signInWithAppleOnWeb(Done done)
{
    const QString nonce = randomNonceString(32);
    const QString state = randomNonceString(32);
    m_currentNonce = nonce;

    QUrl url(setting(appleAuthorizationURLSettingKey, QStringLiteral("https://appleid.apple.com/auth/authorize")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), setting(appleClientIDSettingKey, QStringLiteral("com.brenvik.Vostrel.web")));
    query.addQueryItem(QStringLiteral("redirect_uri"), websitePage(QStringLiteral("/api/auth/apple/callback")).toString());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code id_token"));
    query.addQueryItem(QStringLiteral("response_mode"), QStringLiteral("form_post"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("name email"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("nonce"), sha256Hex(nonce));
    url.setQuery(query);

    // A new attempt ends the one before as if its sheet had been closed.
    if (m_apple) {
        Done previous = std::move(m_apple->done);
        m_apple->timeout.cancel();
        m_apple.reset();
        previous({});
    }
    m_apple = AppleAttempt{state, nonce, std::move(done), {}};
    m_apple->timeout = Platform::Clock::current().schedule(webSignInTimeout, this, [this] {
        finishApple(std::unexpected(AuthenticationError::tokenError(QStringLiteral("Sign in with Apple returned no callback."))));
    });
    const bool opened = m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        finishApple(std::unexpected(AuthenticationError::tokenError(QStringLiteral("Sign in with Apple returned no callback."))));
}

void UserManager::finishApple(std::expected<void, AuthenticationError> result)
{
    if (!m_apple)
        return;
    Done done = std::move(m_apple->done);
    m_apple->timeout.cancel();
    m_apple.reset();
    done(std::move(result));
}

void UserManager::completeAppleSignIn(const QUrl &callback)
{
    const AppleAttempt attempt{m_apple->state, m_apple->nonce, {}, {}};
    const QUrlQuery query = formQuery(callback);
    const std::optional<QString> state = firstItem(query, QStringLiteral("state"));
    if (!state || *state != attempt.state) {
        finishApple(std::unexpected(AuthenticationError::tokenError(QStringLiteral("Sign in with Apple returned a mismatched state."))));
        return;
    }
    const std::optional<QString> idToken = firstItem(query, QStringLiteral("id_token"));
    if (!idToken) {
        finishApple(std::unexpected(AuthenticationError::tokenError(
            firstItem(query, QStringLiteral("error")).value_or(QStringLiteral("Sign in with Apple returned no identity token.")))));
        return;
    }
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    if (const auto user = firstItem(query, QStringLiteral("user"))) {
        const QJsonObject name = QJsonDocument::fromJson(user->toUtf8()).object().value(QLatin1String("name")).toObject();
        firstName = stringClaim(name, "firstName");
        lastName = stringClaim(name, "lastName");
    }
    if (!m_backendClient) {
        finishApple(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No backend is configured."))));
        return;
    }
    // Apple saw only the nonce's digest; the backend checks the plain nonce against it.
    m_backendClient->signInWithIdToken(
        QStringLiteral("apple"), *idToken, std::nullopt, attempt.nonce, this,
        [this, firstName, lastName](std::expected<Platform::BackendSession, Platform::BackendError> session) {
            if (!session) {
                finishApple(std::unexpected(AuthenticationError::backend(session.error())));
                return;
            }
            completeSignIn(*session, firstName, lastName,
                           [this](std::expected<void, AuthenticationError> result) { finishApple(std::move(result)); });
        });
}

// --- Google

void UserManager::signInWithGoogle(Done done)
{
    auto fail = [this, &done](const QString &message) {
        QMetaObject::invokeMethod(this, [done, message] {
            done(std::unexpected(AuthenticationError::tokenError(message)));
        }, Qt::QueuedConnection);
    };
    const QString clientId = Platform::Settings::standard().value(googleClientIDSettingKey).toString();
    if (clientId.isEmpty()) {
        fail(QStringLiteral("Google sign-in is not set up: the setting \"googleClientID\" is empty."));
        return;
    }
    if (!m_backendClient) {
        fail(QStringLiteral("No backend is configured."));
        return;
    }
    if (m_google)
        m_google->deleteLater();

    auto *flow = new QOAuth2AuthorizationCodeFlow(this);
    m_google = flow;
    auto *handler = new QOAuthHttpServerReplyHandler(0, flow);
    if (!handler->isListening()) {
        flow->deleteLater();
        fail(QStringLiteral("No window available for presentation"));
        return;
    }
    flow->setReplyHandler(handler);
    flow->setClientIdentifier(clientId);
    const QString secret = Platform::Settings::standard().value(googleClientSecretSettingKey).toString();
    if (!secret.isEmpty())
        flow->setClientIdentifierSharedKey(secret);
    flow->setAuthorizationUrl(QUrl(setting(googleAuthorizationURLSettingKey, QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"))));
    flow->setAccessTokenUrl(QUrl(setting(googleTokenURLSettingKey, QStringLiteral("https://oauth2.googleapis.com/token"))));
    flow->setScope(QStringLiteral("openid email profile"));

    // Proof key for the code exchange: the verifier never leaves this process before the
    // token request.
    QByteArray random(48, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const QByteArray verifier = random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    flow->setModifyParametersFunction([verifier, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->replace(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
            parameters->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->replace(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
            // Qt hands the code on still percent-encoded; the token endpoint wants it plain.
            const QString code = parameters->value(QStringLiteral("code")).toString();
            parameters->replace(QStringLiteral("code"), QUrl::fromPercentEncoding(code.toUtf8()));
        }
    });

    auto finished = std::make_shared<bool>(false);
    auto finish = [this, flow, finished, done](std::expected<void, AuthenticationError> result) {
        if (*finished)
            return;
        *finished = true;
        flow->deleteLater();
        done(std::move(result));
    };
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [this, finish](const QUrl &url) {
        const bool opened = m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
        if (!opened)
            finish(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No window available for presentation"))));
    });
    connect(flow, &QAbstractOAuth2::error, this, [finish](const QString &error, const QString &description, const QUrl &) {
        finish(std::unexpected(AuthenticationError::tokenError(description.isEmpty() ? error : description)));
    });
    connect(flow, &QAbstractOAuth::requestFailed, this, [finish](QAbstractOAuth::Error) {
        finish(std::unexpected(AuthenticationError::tokenError(QStringLiteral("Google sign-in failed."))));
    });
    connect(flow, &QAbstractOAuth::granted, this, [this, flow, finish] {
        const QString idToken = flow->extraTokens().value(QStringLiteral("id_token")).toString();
        if (idToken.isEmpty()) {
            finish(std::unexpected(AuthenticationError::tokenError(QStringLiteral("ID token missing"))));
            return;
        }
        const QJsonObject claims = jwtClaims(idToken);
        const std::optional<QString> givenName = stringClaim(claims, "given_name");
        const std::optional<QString> familyName = stringClaim(claims, "family_name");
        if (!m_backendClient) {
            finish(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No backend is configured."))));
            return;
        }
        m_backendClient->signInWithIdToken(
            QStringLiteral("google"), idToken, flow->token(), std::nullopt, this,
            [this, givenName, familyName, finish](std::expected<Platform::BackendSession, Platform::BackendError> session) {
                if (!session) {
                    finish(std::unexpected(AuthenticationError::backend(session.error())));
                    return;
                }
                completeSignIn(*session, givenName, familyName, finish);
            });
    });
    // A browser that never comes back ends the attempt.
    Platform::Clock::current().schedule(webSignInTimeout, flow, [finish] {
        finish(std::unexpected(AuthenticationError::tokenError(QStringLiteral("Google sign-in was not completed."))));
    });
    flow->grant();
}

} // namespace Vostrel
