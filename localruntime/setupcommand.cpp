#include "localruntime/setupcommand.h"

#include "localruntime/clienvironment.h"
#include "localruntime/clocksleep.h"
#include "localruntime/spawnedchild.h"
#include "localruntime/spawnvectors.h"

#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUuid>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LocalRuntime {

namespace {

// A set-up child and the temporary folder it works in, both gone when the wait ends.
struct Setup : SpawnedChild
{
    QString folder;

    ~Setup()
    {
        kill();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

std::expected<QByteArray, Failure> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Failure::system(file.errorString()));
    return file.readAll();
}

} // namespace

QCoro::Task<std::expected<SetupOutput, Failure>> runSetupCommand(ProcessReaper &reaper, const CLIEnvironment &cli,
                                                                 QString executable, QStringList arguments,
                                                                 std::optional<Environment> environment,
                                                                 std::chrono::milliseconds timeout,
                                                                 std::function<void(const QString &)> onOutput,
                                                                 CancellationToken cancellation)
{
    auto setup = std::make_unique<Setup>();
    const QString folder = QDir::tempPath() + QStringLiteral("/VostrelSetup-")
                           + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (auto created = createPrivateDirectory(folder); !created)
        co_return std::unexpected(created.error());
    setup->folder = folder;
    const QByteArray outputPath = QFile::encodeName(folder + QStringLiteral("/output"));
    const QByteArray errorsPath = QFile::encodeName(folder + QStringLiteral("/errors"));

    const Environment tagged = reaper.tag(environment ? *environment : cli.environment());
    const SpawnVectors vectors(QFile::encodeName(executable), arguments, tagged);
    const QByteArray &program = vectors.program();
    const QByteArray home = QFile::encodeName(QDir::homePath());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, home.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int launched = ::posix_spawn(&pid, program.constData(), &actions, &attributes, vectors.argv(), vectors.envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (launched != 0)
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't start %1: %2")
                                                      .arg(executable, QString::fromLocal8Bit(std::strerror(launched)))));
    setup->pid = pid;

    const auto deadline = Platform::Clock::current().monotonic() + timeout;
    while (setup->running()) {
        if (!(Platform::Clock::current().monotonic() < deadline))
            co_return std::unexpected(Failure::message(QStringLiteral("Setup timed out. Check your connection and try again.")));
        if (cancellation.isCancelled())
            co_return std::unexpected(Failure::cancelled());
        if (onOutput) {
            const auto output = readAll(QString::fromLocal8Bit(outputPath));
            if (!output)
                co_return std::unexpected(output.error());
            const auto errors = readAll(QString::fromLocal8Bit(errorsPath));
            if (!errors)
                co_return std::unexpected(errors.error());
            onOutput(QString::fromUtf8(*output + *errors));
        }
        co_await sleepOnClock(std::chrono::milliseconds(100));
    }
    const auto output = readAll(QString::fromLocal8Bit(outputPath));
    if (!output)
        co_return std::unexpected(output.error());
    co_return SetupOutput{setup->status, QString::fromUtf8(*output)};
}

} // namespace LocalRuntime
