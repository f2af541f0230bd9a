#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

// Whether the "What's New" sheet is asked for, and the application version whose notes the
// user has last seen (kept in the setting "lastSeenChangelogVersion"). Opening the sheet marks
// the running version as seen.
class ChangelogManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char16_t *lastSeenVersionKey = u"lastSeenChangelogVersion";

    // `currentVersion` empty: the application's version, or "0.0.0" when it has none.
    explicit ChangelogManager(Platform::Settings &settings, const QString &currentVersion = {},
                              QObject *parent = nullptr);

    bool showsModal() const { return m_showsModal; }
    // Announces only a change; every assignment of true marks the running version as seen.
    void setShowsModal(bool shows);

    std::optional<QString> lastSeenVersion() const { return m_lastSeenVersion; }
    // Stored and written to the settings; none removes the setting.
    void setLastSeenVersion(const std::optional<QString> &version);
    QString currentVersion() const { return m_currentVersion; }

Q_SIGNALS:
    void showsModalChanged();
    void lastSeenVersionChanged();

private:
    Platform::Settings &m_settings;
    QString m_currentVersion;
    bool m_showsModal = false;
    std::optional<QString> m_lastSeenVersion;
};

} // namespace Vostrel
