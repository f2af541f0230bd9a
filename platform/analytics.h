#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <memory>

#include "platform/date.h"

class QFile;

namespace Platform {

// Named product events with optional text properties, appended as JSON lines to a local log
// (ApplicationPaths::dataFolder()/analytics.log). Nothing leaves the machine. Events are
// kept in memory as well, newest last, so that callers and tests can see what was recorded.
// GUI thread only.
class Analytics
{
public:
    struct Event
    {
        QString name;
        QMap<QString, QString> properties;
        Date at;

        bool operator==(const Event &) const = default;
    };

    static Analytics &shared();

    // Records one event; a log that cannot be written loses the line, never the caller's work.
    void record(const QString &name, const QMap<QString, QString> &properties = {});

    // The log file; empty keeps events in memory only (tests).
    void setLogFilePath(const QString &path);
    QString logFilePath() const { return m_logFilePath; }

    // While set, nothing is recorded (a host that only previews the program).
    void setSuppressed(bool suppressed) { m_suppressed = suppressed; }
    bool isSuppressed() const { return m_suppressed; }

    const QList<Event> &events() const { return m_events; }
    int count(const QString &name) const;
    void clear() { m_events.clear(); }

private:
    Analytics();
    ~Analytics();

    QString m_logFilePath;
    std::unique_ptr<QFile> m_file; // open for appending while the path stays
    bool m_suppressed = false;
    QList<Event> m_events;
};

} // namespace Platform
