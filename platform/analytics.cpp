#include "platform/analytics.h"

#include "platform/applicationpaths.h"
#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

namespace Platform {

namespace {
Q_LOGGING_CATEGORY(lcAnalytics, "vostrel.analytics")
// Kept in memory for inspection; older events are only in the log.
constexpr qsizetype keptEvents = 1000;
} // namespace

Analytics::Analytics() : m_logFilePath(ApplicationPaths::dataFolder() + QStringLiteral("/analytics.log"))
{
}

Analytics::~Analytics() = default;

void Analytics::setLogFilePath(const QString &path)
{
    if (path == m_logFilePath)
        return;
    m_file.reset();
    m_logFilePath = path;
}

Analytics &Analytics::shared()
{
    static Analytics analytics;
    return analytics;
}

void Analytics::record(const QString &name, const QMap<QString, QString> &properties)
{
    if (m_suppressed)
        return;
    Event event{name, properties, Clock::current().now()};
    if (m_events.size() >= keptEvents)
        m_events.removeFirst();
    m_events.append(event);
    if (m_logFilePath.isEmpty())
        return;

    QJsonObject props;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        props.insert(it.key(), it.value());
    const QJsonObject line{{QStringLiteral("event"), name},
                           {QStringLiteral("properties"), props},
                           {QStringLiteral("at"), event.at.iso8601String()}};
    if (!m_file) {
        QDir().mkpath(QFileInfo(m_logFilePath).absolutePath());
        m_file = std::make_unique<QFile>(m_logFilePath);
        if (!m_file->open(QIODevice::Append | QIODevice::Text)) {
            qCWarning(lcAnalytics) << "cannot open the analytics log:" << m_file->errorString();
            m_file.reset();
            return;
        }
    }
    if (m_file->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') < 0 || !m_file->flush()) {
        qCWarning(lcAnalytics) << "cannot append to the analytics log:" << m_file->errorString();
        m_file.reset();
    }
}

int Analytics::count(const QString &name) const
{
    return int(std::count_if(m_events.cbegin(), m_events.cend(), [&name](const Event &e) { return e.name == name; }));
}

} // namespace Platform
