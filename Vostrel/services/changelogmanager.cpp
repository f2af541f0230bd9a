#include "Vostrel/services/changelogmanager.h"

#include "platform/settings.h"

#include <QtCore/QCoreApplication>

namespace Vostrel {

ChangelogManager::ChangelogManager(Platform::Settings &settings, const QString &currentVersion, QObject *parent)
    : QObject(parent), m_settings(settings), m_currentVersion(currentVersion)
{
    if (m_currentVersion.isEmpty())
        m_currentVersion = QCoreApplication::applicationVersion();
    if (m_currentVersion.isEmpty())
        m_currentVersion = QStringLiteral("0.0.0");
    const QJsonValue stored = m_settings.value(QString::fromUtf16(lastSeenVersionKey));
    if (stored.isString())
        m_lastSeenVersion = stored.toString();
}

void ChangelogManager::setShowsModal(bool shows)
{
    const bool changed = m_showsModal != shows;
    m_showsModal = shows;
    if (shows)
        setLastSeenVersion(m_currentVersion);
    if (changed)
        Q_EMIT showsModalChanged();
}

void ChangelogManager::setLastSeenVersion(const std::optional<QString> &version)
{
    if (m_lastSeenVersion == version)
        return;
    m_lastSeenVersion = version;
    if (version)
        m_settings.setValue(QString::fromUtf16(lastSeenVersionKey), *version);
    else
        m_settings.remove(QString::fromUtf16(lastSeenVersionKey));
    Q_EMIT lastSeenVersionChanged();
}

} // namespace Vostrel
