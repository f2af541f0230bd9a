#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include <mutex>
#include <sys/types.h>

namespace LocalRuntime {

using Environment = QMap<QString, QString>;

// Kills every child of the local runtime, and everything those children started, once the
// application's process ends, by a normal quit or a crash. Each child's environment carries the
// tag; a watchdog shell in its own session blocks on a pipe whose only write end the application
// holds (close-on-exec, so no child inherits it). When that end closes, the watchdog finds the
// tagged processes, their descendants and the groups they lead, stops, terminates and kills them.
class ProcessReaper
{
public:
    ProcessReaper();
    ~ProcessReaper(); // leaves the watchdog running: it must outlive the application
    ProcessReaper(const ProcessReaper &) = delete;
    ProcessReaper &operator=(const ProcessReaper &) = delete;

    QString key() const { return QStringLiteral("VOSTREL_AGENT_TAG"); }
    QString value() const { return m_value; }
    // The tag as the watchdog matches it: one whole environment entry.
    QString tagEntry() const { return key() + u'=' + m_value; }
    const QString &script() const { return m_script; }

    // Makes sure the watchdog runs, then answers `environment` with the tag set. Never fails: a
    // watchdog that cannot start is retried at the next tagging. Any thread.
    Environment tag(Environment environment);

    // For tests: the watchdog's process id while it runs, else 0.
    pid_t watchdogPid();

private:
    void ensureWatchdog(); // with m_lock held
    bool watchdogRunning(); // with m_lock held

    QString m_value;
    QString m_script;
    std::mutex m_lock;
    pid_t m_watchdog = 0;
    int m_lifeline = -1;
};

} // namespace LocalRuntime
