#pragma once

#include "Vostrel/records/device.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class BackendClient;
class Database;
}

namespace Vostrel {

class UserProfile;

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

// This installation's device id: made once and kept under "vostrel_device_identifier", so
// every later start (and the agents manager) names this computer the same way.
QString deviceIdentifier();

// Who is signed in, with the profile and the devices the local store holds for them.
// Main thread only.
class UserManager : public QObject
{
    Q_OBJECT
public:
    using UpsertDone = std::function<void(std::expected<void, UserManagerError>)>;

    explicit UserManager(QObject *parent = nullptr);
    ~UserManager() override;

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

    // The computer name (the host name), none when the system has none. The reader can be
    // replaced so that a renamed computer can be played.
    std::optional<QString> computerName() const;
    void setComputerNameReader(std::function<std::optional<QString>()> reader);

    // The client of the hosted backend that signs in and calls backend functions; not owned,
    // none until the application hands it over.
    Platform::BackendClient *backendClient() const;
    void setBackendClient(Platform::BackendClient *client);

    // The database the account's own rows are written to; without one, the batch save
    // manager's database is used.
    void setDatabase(Platform::Database *database);

    // Writes this computer's "devices" row: id "<user id>_<device id>", "user_id", "device_id",
    // "platform" and the given column values. Fails when nobody is signed in or there is no
    // database; `done` (optional) hears the outcome on the main thread.
    void upsertDevice(const QVariantMap &values, UpsertDone done = {});

Q_SIGNALS:
    void authUserChanged();
    void profileChanged();
    void devicesChanged();

private:
    std::optional<AuthUser> m_authUser;
    std::unique_ptr<UserProfile> m_profile;
    QHash<QString, Device> m_devices;
    QPointer<Platform::Database> m_database;
    QPointer<Platform::BackendClient> m_backendClient;
    std::function<std::optional<QString>()> m_computerNameReader;
};

} // namespace Vostrel
