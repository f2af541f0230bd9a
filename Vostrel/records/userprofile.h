#pragma once

#include "Vostrel/records/userpreferences.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

// The signed-in user's profile and synchronised preferences. Changes of the preferences or
// the photo save themselves (to "user_settings" and "profiles", both keyed by the user's id).
class UserProfile : public QObject, public AutoSaveRecord
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)

public:
    // Defaults: a random id (replaced by the user's), created now, default preferences.
    explicit UserProfile(QObject *parent = nullptr);
    ~UserProfile() override;


    QString id() const override { return m_id; }
    void setId(const QString &id);
    Platform::Date createdAt() const { return m_createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);

    const UserPreferences &preferences() const { return m_preferences; }
    void setPreferences(const UserPreferences &preferences);
    // Changes one preference through setPreferences: p.updatePreferences([](auto &p) { ... }).
    template<typename Edit>
    void updatePreferences(Edit &&edit)
    {
        UserPreferences copy = m_preferences;
        edit(copy);
        setPreferences(copy);
    }

    std::optional<QString> firstName() const { return m_firstName; }
    void setFirstName(const std::optional<QString> &firstName);
    std::optional<QString> lastName() const { return m_lastName; }
    void setLastName(const std::optional<QString> &lastName);
    std::optional<QString> email() const { return m_email; }
    void setEmail(const std::optional<QString> &email);
    std::optional<QUrl> photoURL() const { return m_photoURL; }
    void setPhotoURL(const std::optional<QUrl> &photoURL);

    // First and last name joined by a space, or "Anonymous" when neither is set.
    QString fullName() const;

    // Copies a fresh profile into this one without queuing saves; id and createdAt stay.
    void updateValues(const UserProfile &other);

    // Upserts of the "profiles" row (names, photo) and the "user_settings" row (preferences),
    // so a missing row is created rather than the change lost.
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;
    // Column values written to each row (without "id").
    QVariantMap profileColumns() const;
    QVariantMap settingsColumns() const;

    // A profile from a row of the profile query (profiles joined with user_settings).
    static std::expected<std::unique_ptr<UserProfile>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void idChanged();
    void createdAtChanged();
    void preferencesChanged();
    void firstNameChanged();
    void lastNameChanged();
    void emailChanged();
    void photoURLChanged();

private:

    QString m_id;
    Platform::Date m_createdAt;
    UserPreferences m_preferences;
    std::optional<QString> m_firstName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_email;
    std::optional<QUrl> m_photoURL;
};

// Profiles are the same profile when their ids are equal (they are not hashed).
inline bool operator==(const UserProfile &a, const UserProfile &b) { return a.id() == b.id(); }

} // namespace Vostrel
