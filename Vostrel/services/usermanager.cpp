#include "Vostrel/services/usermanager.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/rowwrite.h"
#include "platform/backend/backendclient.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/uuid.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QSysInfo>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcUsers, "vostrel.services.users")

namespace {

const QString deviceIdentifierKey = QStringLiteral("vostrel_device_identifier");
// The backend and the other clients know desktop installations by this platform text.
const QString devicePlatform = QStringLiteral("macos");

} // namespace

QString deviceIdentifier()
{
    Platform::Settings &settings = Platform::Settings::standard();
    QString identifier = settings.value(deviceIdentifierKey).toString();
    if (identifier.isEmpty()) {
        identifier = Platform::newUuidString().toLower();
        settings.setValue(deviceIdentifierKey, identifier);
    }
    return identifier;
}

UserManager::UserManager(QObject *parent) : QObject(parent) {}

UserManager::~UserManager() = default;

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
    QVariantMap changes = values;
    changes.insert(QStringLiteral("user_id"), m_authUser->id);
    changes.insert(QStringLiteral("device_id"), device);
    changes.insert(QStringLiteral("platform"), devicePlatform);
    QVariantMap row = changes;
    row.insert(QStringLiteral("id"), id);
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

Platform::BackendClient *UserManager::backendClient() const
{
    return m_backendClient.data();
}

void UserManager::setBackendClient(Platform::BackendClient *client)
{
    m_backendClient = client;
}

} // namespace Vostrel
