#pragma once

#include "Vostrel/records/device.h"
#include "Vostrel/services/authenticationerror.h"
#include "Vostrel/services/profilefields.h"
#include "platform/clock.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QOAuth2AuthorizationCodeFlow;

namespace Platform {
class BackendClient;
struct BackendSession;
class Database;
class SecretStore;
}

namespace Vostrel {

class DataManager;
class ToastManager;
class UserProfile;
class WorkspaceManager;

// The backend's signed-in account as the rest of the application sees it.
struct AuthUser
{
    QString id; // lower-case UUID text
    std::optional<QString> email;

    bool operator==(const AuthUser &other) const = default;
};

// Why a write of the account's own rows did not happen.
struct UserManagerError
{
    enum class Kind { notAuthenticated, noDatabase, database };
    Kind kind;
    QString message;

    bool operator==(const UserManagerError &) const = default;
};

// This installation's device id. Once loadDeviceIdentifier has answered it is fixed for the
// run; before, it is the one an earlier version kept under the setting
// "vostrel_device_identifier", or else one made for this run (upper-case UUID text).
QString deviceIdentifier();
// Reads the id from the secret store: a stored id wins; otherwise the id this run uses (an
// earlier version's setting, or a new one) is written to the store. `done` gets the id. The
// user manager runs it once a session signs in, before the session's user is set, so that
// nothing touches the keyring while nobody is signed in.
void loadDeviceIdentifier(Platform::SecretStore &store, QObject *context, std::function<void(QString)> done = {});
// Forgets the id of this run (tests).
void resetDeviceIdentifierForTesting();

// Who is signed in, the profile and devices the local store holds for them, and the account
// operations: sign-in (e-mailed link, Google, Apple on the web), the profile after sign-in,
// the onboarding name, sign-out and account deletion. It holds the one backend client (not
// owned) and keeps the client's session in the secret store. Main thread only.
class UserManager : public QObject
{
    Q_OBJECT
public:
    using UpsertDone = std::function<void(std::expected<void, UserManagerError>)>;
    using Done = std::function<void(std::expected<void, AuthenticationError>)>;

    // Settings read by the sign-in flows.
    static const QString websiteURLSettingKey;        // "productWebsiteURL"
    static const QString appleAuthorizationURLSettingKey; // "appleAuthorizationURL"
    static const QString appleClientIDSettingKey;     // "appleClientID"
    static const QString googleClientIDSettingKey;    // "googleClientID"
    static const QString googleClientSecretSettingKey; // "googleClientSecret"
    static const QString googleAuthorizationURLSettingKey; // "googleAuthorizationURL"
    static const QString googleTokenURLSettingKey;    // "googleTokenURL"
    // The secret store entry of the backend session.
    static const QString sessionSecretKey;             // "backend_session"
    // How long a web sign-in waits for the browser to come back.
    static constexpr std::chrono::minutes webSignInTimeout{10};

    explicit UserManager(QObject *parent = nullptr);
    ~UserManager() override;

    // --- other managers (weak; set by the application after creating them all)
    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    WorkspaceManager *workspaceManager() const;
    void setWorkspaceManager(WorkspaceManager *manager);
    // Where failures that nobody waits for are shown (a sign-in link that failed).
    void setToastManager(ToastManager *manager);

    std::optional<AuthUser> authUser() const { return m_authUser; }
    // The id is stored in lower case, as the application compares user ids.
    void setAuthUser(const std::optional<AuthUser> &user);

    // The signed-in user's profile; null until loaded. The manager owns it.
    UserProfile *profile() const { return m_profile.get(); }
    // Replaces the profile object (the old one is deleted later, so views holding it survive
    // the current event).
    void setProfile(std::unique_ptr<UserProfile> profile);

    // The user's devices keyed by device id.
    QHash<QString, Device> devices() const { return m_devices; }
    void setDevices(const QHash<QString, Device> &devices);

    bool needsNameEntry() const { return m_needsNameEntry; }
    void setNeedsNameEntry(bool needs);
    bool needsOnboardingSetUp() const { return m_needsOnboardingSetUp; }
    void setNeedsOnboardingSetUp(bool needs);
    // The raw nonce of the latest Apple sign-in attempt.
    std::optional<QString> currentNonce() const { return m_currentNonce; }

    // The computer name (the host name), none when the system has none. The reader can be
    // replaced so that a renamed computer can be played.
    std::optional<QString> computerName() const;
    void setComputerNameReader(std::function<std::optional<QString>()> reader);

    // The client of the hosted backend; not owned, none until the application hands it over.
    // Its session is written to the secret store whenever it changes, and a session the
    // backend ends signs the user out.
    Platform::BackendClient *backendClient() const;
    void setBackendClient(Platform::BackendClient *client);
    // Where the session is kept; the shared store unless set.
    void setSecretStore(Platform::SecretStore *store);
    // At start: the stored session becomes the client's and its user authUser (refreshed
    // first when it has expired). `done` tells whether somebody is signed in.
    void restoreSession(std::function<void(bool signedIn)> done = {});

    // The database the account's own rows are written to; without one, the batch save
    // manager's database is used.
    void setDatabase(Platform::Database *database);

    // --- devices

    // Writes this computer's "devices" row: id "<user id>_<device id>" with "id", "user_id"
    // and "device_id", then the given columns (which win on the same key) and "platform"
    // "macos". Fails when nobody is signed in or there is no database; `done` (optional)
    // hears the outcome on the main thread.
    void upsertDevice(const QVariantMap &values, UpsertDone done = {});
    // The user's desktop devices by name (plain text order, none as ""), then id.
    QList<Device> macDevices() const;
    // "No Mac" without an id, the device's name ("Mac" without one), else "Another Mac".
    QString deviceName(const std::optional<QString> &deviceId) const;
    // The symbol of the device's model; "macbook" when unknown.
    QString deviceSymbolName(const std::optional<QString> &deviceId) const;

    // --- account

    // The auth state changed: sets authUser; signed out also forgets profile and devices.
    void handleAuthUserChange(const std::optional<AuthUser> &user);
    // Reads the user's "profiles" row; completes a profile without a first name from the
    // given names (then the personal workspace is made), or asks for the name. A failure
    // after the first step signs out before it is reported.
    void loadProfile(const std::optional<QString> &firstName, const std::optional<QString> &lastName, Done done);
    void applyProfile(const ProfileFields &fields, bool isNewUser);
    void saveName(const QString &firstName, const QString &lastName, Done done);
    std::expected<void, AuthenticationError> updatePhotoURL(const std::optional<QUrl> &url);
    // Ends the session here (the backend is told without waiting), empties every cache of
    // the data manager, notes and the note store included, disconnects sync and clears the
    // active workspace.
    void signOut();
    // "delete-account", then sign-out. A refusal leaves the account signed in.
    void deleteAccount(Done done);

    // --- sign-in

    // E-mails a sign-in link leading to the web site's "/sign-in", creating the user if new.
    void sendSignInLink(const QString &email, Done done);
    // Opens the browser at the Apple authorization page; completes when the web site sends
    // the browser back to a "vostrel:" URL with the state and the identity token (see
    // handleAuthCallback). Another attempt, or no return within webSignInTimeout, ends this
    // one: normally, and with "Sign in with Apple returned no callback." respectively.
    void signInWithAppleOnWeb(Done done);
    // Google's authorization code flow with PKCE and a loopback redirect on 127.0.0.1, the
    // client id (and secret, if any) from the settings; the ID token then signs in here.
    void signInWithGoogle(Done done);
    // Every "vostrel:" URL the application is asked to open goes here first. Takes (returns
    // true for) the return of a pending Apple sign-in and "vostrel://auth-callback" URLs other
    // than "/oauth/consent"; ignores the rest. A sign-in link that fails is shown as a toast.
    bool handleAuthCallback(const QUrl &url);
    // Opens a URL in the browser; replaced by tests.
    void setURLOpener(std::function<bool(const QUrl &)> opener);

    // 32 characters of the nonce alphabet, from the system's secure generator.
    static QString randomNonceString(int length);
    static QString sha256Hex(const QString &text);

Q_SIGNALS:
    void authUserChanged();
    void profileChanged();
    void devicesChanged();
    void needsNameEntryChanged();
    void needsOnboardingSetUpChanged();
    // A sign-in that nobody waits for (an e-mailed link) failed; the text is plain.
    void signInFailed(const QString &message);

private:
    void completeSignIn(const Platform::BackendSession &session, const std::optional<QString> &firstName,
                        const std::optional<QString> &lastName, Done done);
    void completeAppleSignIn(const QUrl &callback);
    void finishApple(std::expected<void, AuthenticationError> result);
    void persistSession();
    void reportSignInFailure(const QString &message);
    Platform::SecretStore &secretStore() const;
    // Runs `next` once this installation's device id has been read from the secret store
    // (at once when it was read earlier in this run).
    void afterDeviceIdentifierLoaded(std::function<void()> next);

    std::optional<AuthUser> m_authUser;
    std::unique_ptr<UserProfile> m_profile;
    QHash<QString, Device> m_devices;
    bool m_needsNameEntry = false;
    bool m_needsOnboardingSetUp = false;
    std::optional<QString> m_currentNonce;
    QPointer<DataManager> m_dataManager;
    QPointer<WorkspaceManager> m_workspaceManager;
    QPointer<ToastManager> m_toastManager;
    QPointer<Platform::Database> m_database;
    QPointer<Platform::BackendClient> m_backendClient;
    QPointer<Platform::SecretStore> m_secretStore;
    std::function<std::optional<QString>()> m_computerNameReader;
    std::function<bool(const QUrl &)> m_urlOpener;

    struct AppleAttempt
    {
        QString state;
        QString nonce;
        Done done;
        Platform::TimerHandle timeout;
    };
    std::optional<AppleAttempt> m_apple;
    QPointer<QOAuth2AuthorizationCodeFlow> m_google;
};

} // namespace Vostrel
