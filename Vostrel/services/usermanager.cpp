#include "Vostrel/services/usermanager.h"

#include "NoteEditor/store/notestore.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/rowwrite.h"
#include "platform/analytics.h"
#include "platform/backend/backendclient.h"
#include "platform/database.h"
#include "platform/secretstore.h"
#include "platform/settings.h"
#include "platform/uuid.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSysInfo>

#include <algorithm>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcUsers, "vostrel.services.users")

namespace {

const QString deviceIdentifierKey = QStringLiteral("vostrel_device_identifier");
// The backend and the other clients know desktop installations by this platform text.
const QString devicePlatform = QStringLiteral("macos");

std::optional<QString> &deviceIdentifierOfThisRun()
{
    static std::optional<QString> identifier;
    return identifier;
}

// Whether the secret store has answered for the id in this run.
bool &deviceIdentifierLoaded()
{
    static bool loaded = false;
    return loaded;
}

// An id an earlier version kept in the settings file; read so that the device stays the same
// device, never written again: the id is a secret and lives in the secret store.
QString legacyDeviceIdentifier()
{
    return Platform::Settings::standard().value(deviceIdentifierKey).toString();
}

} // namespace

QString deviceIdentifier()
{
    // Until the secret store has answered, an earlier version's setting is read each time;
    // without one, a new id is made for this run and stored when the secret store answers.
    std::optional<QString> &identifier = deviceIdentifierOfThisRun();
    if (identifier)
        return *identifier;
    const QString legacy = legacyDeviceIdentifier();
    if (!legacy.isEmpty())
        return legacy;
    identifier = Platform::newUuidString().toUpper();
    return *identifier;
}

void loadDeviceIdentifier(Platform::SecretStore &store, QObject *context, std::function<void(QString)> done)
{
    store.read(deviceIdentifierKey, context, [&store, context, done = std::move(done)](auto stored) {
        std::optional<QString> &identifier = deviceIdentifierOfThisRun();
        const QString fromStore = stored && *stored ? QString::fromUtf8(**stored) : QString();
        // A stored id wins; otherwise the id this run already uses, an earlier version's
        // setting (migrated unchanged) or a new one goes to the store.
        if (!fromStore.isEmpty())
            identifier = fromStore;
        else if (!identifier)
            identifier = deviceIdentifier();
        if (fromStore != *identifier)
            store.write(deviceIdentifierKey, identifier->toUtf8(), context);
        deviceIdentifierLoaded() = true;
        if (done)
            done(*identifier);
    });
}

void resetDeviceIdentifierForTesting()
{
    deviceIdentifierOfThisRun().reset();
    deviceIdentifierLoaded() = false;
}

const QString UserManager::websiteURLSettingKey = QStringLiteral("productWebsiteURL");
const QString UserManager::appleAuthorizationURLSettingKey = QStringLiteral("appleAuthorizationURL");
const QString UserManager::appleClientIDSettingKey = QStringLiteral("appleClientID");
const QString UserManager::googleClientIDSettingKey = QStringLiteral("googleClientID");
const QString UserManager::googleClientSecretSettingKey = QStringLiteral("googleClientSecret");
const QString UserManager::googleAuthorizationURLSettingKey = QStringLiteral("googleAuthorizationURL");
const QString UserManager::googleTokenURLSettingKey = QStringLiteral("googleTokenURL");
const QString UserManager::sessionSecretKey = QStringLiteral("backend_session");

UserManager::UserManager(QObject *parent) : QObject(parent) {}

UserManager::~UserManager() = default;

DataManager *UserManager::dataManager() const
{
    return m_dataManager;
}

void UserManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
}

WorkspaceManager *UserManager::workspaceManager() const
{
    return m_workspaceManager;
}

void UserManager::setWorkspaceManager(WorkspaceManager *manager)
{
    m_workspaceManager = manager;
}

void UserManager::setToastManager(ToastManager *manager)
{
    m_toastManager = manager;
}

void UserManager::setAuthUser(const std::optional<AuthUser> &user)
{
    std::optional<AuthUser> normalised = user;
    if (normalised)
        normalised->id = normalised->id.toLower();
    if (m_authUser == normalised)
        return;
    m_authUser = normalised;
    Q_EMIT authUserChanged();
}

void UserManager::setProfile(std::unique_ptr<UserProfile> profile)
{
    if (profile && profile.get() == m_profile.get())
        return;
    if (!profile && !m_profile)
        return;
    std::unique_ptr<UserProfile> old = std::exchange(m_profile, std::move(profile));
    if (old)
        old.release()->deleteLater();
    Q_EMIT profileChanged();
}

void UserManager::setDevices(const QHash<QString, Device> &devices)
{
    if (m_devices == devices)
        return;
    m_devices = devices;
    Q_EMIT devicesChanged();
}

void UserManager::setNeedsNameEntry(bool needs)
{
    if (m_needsNameEntry == needs)
        return;
    m_needsNameEntry = needs;
    Q_EMIT needsNameEntryChanged();
}

void UserManager::setNeedsOnboardingSetUp(bool needs)
{
    if (m_needsOnboardingSetUp == needs)
        return;
    m_needsOnboardingSetUp = needs;
    Q_EMIT needsOnboardingSetUpChanged();
}

std::optional<QString> UserManager::computerName() const
{
    if (m_computerNameReader)
        return m_computerNameReader();
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void UserManager::setComputerNameReader(std::function<std::optional<QString>()> reader)
{
    m_computerNameReader = std::move(reader);
}

void UserManager::setDatabase(Platform::Database *database)
{
    m_database = database;
}

// --- the backend client and its session

Platform::BackendClient *UserManager::backendClient() const
{
    return m_backendClient.data();
}

void UserManager::setBackendClient(Platform::BackendClient *client)
{
    if (m_backendClient == client)
        return;
    if (m_backendClient)
        disconnect(m_backendClient, nullptr, this, nullptr);
    m_backendClient = client;
    if (!client)
        return;
    connect(client, &Platform::BackendClient::sessionChanged, this, &UserManager::persistSession);
    connect(client, &Platform::BackendClient::sessionExpired, this, [this] {
        if (m_authUser)
            signOut();
    });
}

void UserManager::setSecretStore(Platform::SecretStore *store)
{
    m_secretStore = store;
}

Platform::SecretStore &UserManager::secretStore() const
{
    return m_secretStore ? *m_secretStore : Platform::SecretStore::shared();
}

void UserManager::afterDeviceIdentifierLoaded(std::function<void()> next)
{
    if (deviceIdentifierLoaded()) {
        next();
        return;
    }
    loadDeviceIdentifier(secretStore(), this, [next = std::move(next)](const QString &) { next(); });
}

void UserManager::persistSession()
{
    Platform::SecretStore &store = secretStore();
    const std::optional<Platform::BackendSession> session = m_backendClient ? m_backendClient->session() : std::nullopt;
    if (session)
        store.write(sessionSecretKey, QJsonDocument(session->toStored()).toJson(QJsonDocument::Compact), this);
    else
        store.remove(sessionSecretKey, this);
}

void UserManager::restoreSession(std::function<void(bool)> done)
{
    // Without a backend there is no session to restore: answer at once rather than wait on a
    // keyring that may be locked behind a password prompt.
    if (!m_backendClient || !m_backendClient->isConfigured()) {
        // Still on a later turn, as the keyring would answer.
        QMetaObject::invokeMethod(this, [done = std::move(done)] {
            if (done)
                done(false);
        }, Qt::QueuedConnection);
        return;
    }
    secretStore().read(sessionSecretKey, this, [this, done = std::move(done)](auto stored) mutable {
        const auto answer = [](const std::function<void(bool)> &done, bool signedIn) {
            if (done)
                done(signedIn);
        };
        if (!m_backendClient || !m_backendClient->isConfigured() || !stored || !*stored) {
            answer(done, false);
            return;
        }
        const auto session = Platform::BackendSession::fromStored(QJsonDocument::fromJson(**stored).object());
        if (!session) {
            qCWarning(lcUsers) << "the stored session could not be read; signed out";
            answer(done, false);
            return;
        }
        // The signed-in user's records carry this device's id: it is read before the user is set.
        afterDeviceIdentifierLoaded([this, session = *session, answer, done = std::move(done)] {
            if (!m_backendClient || !m_backendClient->isConfigured()) {
                answer(done, false);
                return;
            }
            m_backendClient->setSession(session);
            handleAuthUserChange(AuthUser{session.userId, session.email});
            answer(done, true);
        });
    });
}

// --- devices

void UserManager::upsertDevice(const QVariantMap &values, UpsertDone done)
{
    auto fail = [&done](UserManagerError::Kind kind, const QString &message) {
        qCWarning(lcUsers) << "device row not written:" << message;
        if (done)
            done(std::unexpected(UserManagerError{kind, message}));
    };
    if (!m_authUser) {
        fail(UserManagerError::Kind::notAuthenticated, QStringLiteral("Nobody is signed in."));
        return;
    }
    Platform::Database *database = m_database ? m_database.data() : BatchSaveManager::shared().database();
    if (!database) {
        fail(UserManagerError::Kind::noDatabase, QStringLiteral("There is no local database."));
        return;
    }
    const QString device = deviceIdentifier();
    const QString id = m_authUser->id + u'_' + device;
    // The platform is set after the caller's values; the caller's values win over the
    // identifying columns of a new row.
    QVariantMap changes = values;
    changes.insert(QStringLiteral("platform"), devicePlatform);
    QVariantMap row{{QStringLiteral("id"), id}, {QStringLiteral("user_id"), m_authUser->id}, {QStringLiteral("device_id"), device}};
    row.insert(changes);
    const RowWrite write = RowWrite::upsert(QStringLiteral("devices"), id, changes, row);
    database->writeTransaction(
        [write](Platform::Transaction &transaction) { return BatchSaveManager::execute(transaction, write); }, this,
        [done](std::expected<void, Platform::DatabaseError> result) {
            if (result) {
                if (done)
                    done({});
                return;
            }
            qCWarning(lcUsers) << "device row not written:" << result.error().message;
            if (done)
                done(std::unexpected(UserManagerError{UserManagerError::Kind::database, result.error().message}));
        });
}

QList<Device> UserManager::macDevices() const
{
    QList<Device> macs;
    for (const Device &device : m_devices) {
        if (device.platform() == devicePlatform)
            macs << device;
    }
    std::sort(macs.begin(), macs.end(), [](const Device &a, const Device &b) {
        const QString left = a.name().value_or(QString());
        const QString right = b.name().value_or(QString());
        if (left != right)
            return left < right;
        return a.id() < b.id();
    });
    return macs;
}

QString UserManager::deviceName(const std::optional<QString> &deviceId) const
{
    if (!deviceId)
        return QStringLiteral("No Mac");
    const auto it = m_devices.constFind(*deviceId);
    if (it == m_devices.cend())
        return QStringLiteral("Another Mac");
    return it->name().value_or(QStringLiteral("Mac"));
}

QString UserManager::deviceSymbolName(const std::optional<QString> &deviceId) const
{
    if (!deviceId)
        return QStringLiteral("macbook");
    const auto it = m_devices.constFind(*deviceId);
    if (it == m_devices.cend())
        return QStringLiteral("macbook");
    return it->systemSymbolName();
}

// --- account

void UserManager::handleAuthUserChange(const std::optional<AuthUser> &user)
{
    setAuthUser(user);
    if (!user) {
        setProfile(nullptr);
        setDevices({});
    }
}

void UserManager::loadProfile(const std::optional<QString> &firstName, const std::optional<QString> &lastName, Done done)
{
    if (!m_authUser || !m_backendClient) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QString userId = m_authUser->id;
    const QPointer<UserManager> self(this);
    auto failAndSignOut = [self, done](AuthenticationError error) {
        if (self)
            self->signOut();
        done(std::unexpected(error));
    };
    m_backendClient->select(
        QStringLiteral("profiles"), {Platform::BackendFilter::eq(QStringLiteral("id"), userId)}, this,
        [this, userId, firstName, lastName, done, failAndSignOut](std::expected<QJsonArray, Platform::BackendError> rows) {
            if (!rows) {
                failAndSignOut(AuthenticationError::backend(rows.error()));
                return;
            }
            // Exactly one row: none or several is a profile that cannot be trusted.
            if (rows->size() != 1) {
                Platform::BackendError wrongCount{Platform::BackendError::Kind::InvalidReply, 406, QStringLiteral("PGRST116"),
                                                  QStringLiteral("expected one profile row, found %1").arg(rows->size()), {}, {}};
                failAndSignOut(AuthenticationError::backend(wrongCount));
                return;
            }
            auto fields = ProfileFields::fromJson(rows->first().toObject());
            if (!fields) {
                failAndSignOut(AuthenticationError::backend(
                    Platform::BackendError{Platform::BackendError::Kind::InvalidReply, 200, std::nullopt, fields.error(), {}, {}}));
                return;
            }
            if (fields->firstName) {
                applyProfile(*fields, false);
                done({});
                return;
            }
            if (!firstName || !lastName) {
                setNeedsNameEntry(true);
                done({});
                return;
            }
            const QJsonObject names{{QStringLiteral("first_name"), *firstName}, {QStringLiteral("last_name"), *lastName}};
            ProfileFields completed = *fields;
            completed.firstName = firstName;
            completed.lastName = lastName;
            m_backendClient->update(
                QStringLiteral("profiles"), names, {Platform::BackendFilter::eq(QStringLiteral("id"), userId)}, this,
                [this, completed, done, failAndSignOut](std::expected<void, Platform::BackendError> updated) {
                    if (!updated) {
                        failAndSignOut(AuthenticationError::backend(updated.error()));
                        return;
                    }
                    applyProfile(completed, true);
                    if (m_workspaceManager) {
                        if (auto made = m_workspaceManager->createPersonalWorkspace(); !made) {
                            failAndSignOut(AuthenticationError{AuthenticationError::Kind::workspace, made.error().message});
                            return;
                        }
                    }
                    done({});
                });
        },
        QStringLiteral("first_name, last_name, email, photo_url"));
}

void UserManager::applyProfile(const ProfileFields &fields, bool isNewUser)
{
    if (!m_authUser)
        return;
    auto profile = std::make_unique<UserProfile>();
    profile->setAutoSaveEnabled(false);
    profile->setId(m_authUser->id);
    profile->setFirstName(fields.firstName);
    profile->setLastName(fields.lastName);
    profile->setEmail(fields.email);
    profile->setPhotoURL(fields.photoURL);
    profile->setAutoSaveEnabled(true);
    setNeedsOnboardingSetUp(isNewUser);
    setProfile(std::move(profile));
    // There is no push service on this platform, so there is no token to hand on. The local
    // analytics log keeps no people records; it records the event.
    Platform::Analytics::shared().record(isNewUser ? QStringLiteral("Sign Up") : QStringLiteral("Sign In"));
}

void UserManager::saveName(const QString &firstName, const QString &lastName, Done done)
{
    if (!m_authUser) {
        QMetaObject::invokeMethod(this, [done] {
            done(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No authenticated user found"))));
        }, Qt::QueuedConnection);
        return;
    }
    const QPointer<UserManager> self(this);
    loadProfile(firstName, lastName, [self, done](std::expected<void, AuthenticationError> result) {
        if (result && self)
            self->setNeedsNameEntry(false);
        done(result);
    });
}

std::expected<void, AuthenticationError> UserManager::updatePhotoURL(const std::optional<QUrl> &url)
{
    if (!m_authUser)
        return std::unexpected(AuthenticationError::tokenError(QStringLiteral("No authenticated user found")));
    if (m_profile)
        m_profile->setPhotoURL(url);
    return {};
}

void UserManager::signOut()
{
    if (m_backendClient && m_backendClient->session())
        m_backendClient->signOut(this, [](std::expected<void, Platform::BackendError> result) {
            if (!result)
                qCInfo(lcUsers) << "the backend was not told of the sign-out:" << int(result.error().kind);
        });
    m_apple.reset();
    Platform::Analytics::shared().record(QStringLiteral("Sign Out"));
    // The data manager's sign-out empties every cache (notes too, so nothing of this account
    // stays on show), writes what was pending, disconnects sync and forgets the workspaces.
    if (m_dataManager) {
        m_dataManager->handleAuthChange(std::nullopt);
        if (NoteEditor::NoteStore *notes = m_dataManager->noteStore())
            notes->reload();
    }
    if (m_workspaceManager)
        m_workspaceManager->setActiveWorkspace(nullptr);
    setAuthUser(std::nullopt);
    setProfile(nullptr);
}

void UserManager::deleteAccount(Done done)
{
    if (!m_authUser || !m_backendClient) {
        QMetaObject::invokeMethod(this, [done] {
            done(std::unexpected(AuthenticationError::tokenError(QStringLiteral("No authenticated user found"))));
        }, Qt::QueuedConnection);
        return;
    }
    VostrelFunctions::invoke(QStringLiteral("delete-account"), QJsonObject(), std::chrono::seconds(150), *m_backendClient,
                             this, [this, done](VostrelFunctions::Reply reply) {
                                 if (!reply) {
                                     done(std::unexpected(AuthenticationError::function(reply.error())));
                                     return;
                                 }
                                 Platform::Analytics::shared().record(QStringLiteral("Delete Account"));
                                 signOut();
                                 done({});
                             });
}

} // namespace Vostrel
