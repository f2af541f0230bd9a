#include "localruntime/install/boundedchild.h"

#include "localruntime/clocksleep.h"
#include "localruntime/spawnedchild.h"
#include "localruntime/spawnvectors.h"

#include "platform/clock.h"

#include <QtCore/QFile>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LocalRuntime {

QCoro::Task<std::expected<ChildEnd, Failure>> runBoundedChild(QString program, QStringList arguments,
                                                              std::chrono::milliseconds limit,
                                                              CancellationToken cancellation)
{
    const SpawnVectors vectors(QFile::encodeName(program), arguments);
    const QByteArray &path = vectors.program();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    auto child = std::make_unique<SpawnedChild>();
    const int launched = ::posix_spawn(&child->pid, path.constData(), &actions, &attributes, vectors.argv(), vectors.envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (launched != 0) {
        child->pid = 0;
        co_return std::unexpected(Failure::system(
            QStringLiteral("Couldn't start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(launched)))));
    }

    const auto deadline = Platform::Clock::current().monotonic() + limit;
    while (child->running()) {
        if (cancellation.isCancelled())
            co_return std::unexpected(Failure::cancelled());
        if (!(Platform::Clock::current().monotonic() < deadline)) {
            child->kill();
            co_return ChildEnd{true, 0};
        }
        co_await sleepOnClock(std::chrono::milliseconds(50));
    }
    co_return ChildEnd{false, child->status};
}

} // namespace LocalRuntime
