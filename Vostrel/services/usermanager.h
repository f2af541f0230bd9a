#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The backend's signed-in account as the rest of the application sees it.
struct AuthUser
{
    QString id; // lower-case UUID text
    std::optional<QString> email;

    bool operator==(const AuthUser &other) const = default;
};

// Who is signed in. The authentication flow sets the account; everyone else reads it.
class UserManager : public QObject
{
    Q_OBJECT
public:
    explicit UserManager(QObject *parent = nullptr);
    ~UserManager() override;

    std::optional<AuthUser> authUser() const { return m_authUser; }
    // The id is stored in lower case, as the application compares user ids.
    void setAuthUser(const std::optional<AuthUser> &user);

Q_SIGNALS:
    void authUserChanged();

private:
    std::optional<AuthUser> m_authUser;
};

} // namespace Vostrel
