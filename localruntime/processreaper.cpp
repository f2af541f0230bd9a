#include "localruntime/processreaper.h"

#include <QtCore/QUuid>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace LocalRuntime {

namespace {

// Linux `ps` shows a process's environment after its command with the "e" option. A group is
// marked only through the process that leads it, so a tagged child left in the application's
// own group never marks the group of the shell that started the application.
const char watchdogScript[] = R"SH(trap '' INT TERM HUP
read -r _
victims() {
  ps -A e -ww -o pid= -o ppid= -o pgid= -o command= 2>/dev/null | awk -v tag="$1" -v self="$$" '
    $3 != self {
      parent[$1] = $2; group[$1] = $3
      for (i = 4; i <= NF; i++) if ($i == tag) { hit[$1] = 1; if ($1 == $3) marked[$3] = 1; break }
    }
    END {
      do {
        added = 0
        for (p in parent) if (!(p in hit) && ((parent[p] in hit) || (group[p] in marked))) {
          hit[p] = 1; added = 1
          if (p == group[p]) marked[p] = 1
        }
      } while (added)
      for (p in hit) print p
    }' | sort -n
}
previous=
all=
for round in 1 2 3 4 5; do
  all=$(victims "$1" | tr '\n' ' ')
  [ "$all" = "$previous" ] && break
  previous=$all
  [ -n "$all" ] && kill -STOP $all 2>/dev/null
done
[ -z "$all" ] && exit 0
kill -TERM $all 2>/dev/null
kill -CONT $all 2>/dev/null
sleep 1
kill -KILL $all 2>/dev/null
exit 0
)SH";

} // namespace

ProcessReaper::ProcessReaper()
    : m_value(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
    , m_script(QString::fromLatin1(watchdogScript))
{
}

ProcessReaper::~ProcessReaper() = default;

Environment ProcessReaper::tag(Environment environment)
{
    {
        std::lock_guard lock(m_lock);
        ensureWatchdog();
    }
    environment.insert(key(), m_value);
    return environment;
}

pid_t ProcessReaper::watchdogPid()
{
    std::lock_guard lock(m_lock);
    return watchdogRunning() ? m_watchdog : 0;
}

bool ProcessReaper::watchdogRunning()
{
    if (m_watchdog <= 0)
        return false;
    int status = 0;
    const pid_t result = ::waitpid(m_watchdog, &status, WNOHANG);
    if (result == 0)
        return true;
    // Gone (reaped here or elsewhere): its lifeline is useless now.
    m_watchdog = 0;
    if (m_lifeline >= 0) {
        ::close(m_lifeline);
        m_lifeline = -1;
    }
    return false;
}

void ProcessReaper::ensureWatchdog()
{
    if (watchdogRunning())
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The script's self-exclusion needs the watchdog to lead its own group; its own session also
    // keeps the terminal's signals away.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const QByteArray script = m_script.toUtf8();
    const QByteArray tagText = tagEntry().toUtf8();
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char name[] = "vostrel-agent-reaper";
    char *argv[] = {shell, dashC, const_cast<char *>(script.constData()), name,
                    const_cast<char *>(tagText.constData()), nullptr};
    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (result != 0) {
        ::close(fds[1]);
        return;
    }
    m_watchdog = pid;
    m_lifeline = fds[1];
}

} // namespace LocalRuntime
