#include "localruntime/processreaper.h"
#include "localruntime/streamprocess.h"

#include "support/childtestenvironment.h"
#include "support/tempdir.h"
#include "waiting.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using LocalRuntime::ProcessReaper;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

namespace {

bool alive(pid_t pid)
{
    // A zombie has ended; only its parent's wait is missing.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

QByteArray linkTarget(const QString &path)
{
    char buffer[256];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size > 0 ? QByteArray(buffer, size) : QByteArray();
}

} // namespace

TEST(ProcessReaper, TagReplacesAnExistingEntryAndStartsOneWatchdog)
{
    ProcessReaper reaper;
    EXPECT_EQ(reaper.value().size(), 36);
    EXPECT_EQ(reaper.value(), reaper.value().toUpper());
    const auto tagged = reaper.tag({{"VOSTREL_AGENT_TAG", "stale"}, {"KEEP", "1"}});
    EXPECT_EQ(tagged.value("VOSTREL_AGENT_TAG"), reaper.value());
    EXPECT_EQ(tagged.value("KEEP"), "1");
    const pid_t watchdog = reaper.watchdogPid();
    ASSERT_GT(watchdog, 0);
    reaper.tag({});
    EXPECT_EQ(reaper.watchdogPid(), watchdog);
    // The watchdog leads its own session and group.
    EXPECT_EQ(::getpgid(watchdog), watchdog);
    EXPECT_EQ(::getsid(watchdog), watchdog);

    ::kill(watchdog, SIGKILL);
    ASSERT_TRUE(waitUntil([&]() { return !alive(watchdog); }, 10s));
    reaper.tag({});
    const pid_t replacement = reaper.watchdogPid();
    EXPECT_GT(replacement, 0);
    EXPECT_NE(replacement, watchdog);
}

TEST(ProcessReaper, TheLifelineIsNotInheritedByChildren)
{
    ProcessReaper reaper;
    reaper.tag({});
    const pid_t watchdog = reaper.watchdogPid();
    ASSERT_GT(watchdog, 0);
    const QByteArray lifeline = linkTarget(QStringLiteral("/proc/%1/fd/0").arg(watchdog));
    ASSERT_TRUE(lifeline.startsWith("pipe:"));
    // A child of the application that outlives it must not hold the watchdog's pipe open.
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("for f in /proc/self/fd/*; do readlink $f; done")});
    ASSERT_TRUE(child.waitForFinished(10000));
    const QList<QByteArray> targets = child.readAllStandardOutput().split('\n');
    EXPECT_FALSE(targets.contains(lifeline));
    LocalRuntime::StreamProcess stream(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("for f in /proc/self/fd/*; do printf '{\"fd\":\"%s\"}\\n' $(readlink $f); done")},
                                       {{"PATH", "/usr/bin:/bin"}}, QDir::tempPath(), reaper);
    ASSERT_TRUE(stream.start().has_value());
    int seen = 0;
    while (true) {
        auto next = stream.messages().next();
        ASSERT_TRUE(finishes(next));
        const auto message = resultOf(next);
        if (!message)
            break;
        ++seen;
        EXPECT_NE((*message)[QStringLiteral("fd")].string()->toUtf8(), lifeline);
    }
    EXPECT_GE(seen, 3);
}

// The application stand-in: started by the test below as a separate process in its own session,
// it starts tagged children, reports their ids and waits to be killed.
TEST(ProcessReaperStandIn, Run)
{
    const QString report = qEnvironmentVariable("VOSTREL_REAPER_STANDIN");
    if (report.isEmpty())
        GTEST_SKIP() << "runs only as the application stand-in";
    static ProcessReaper reaper; // never destroyed: the process ends by SIGKILL
    const LocalRuntime::Environment base{{"PATH", "/usr/bin:/bin"}};
    const QString script = QStringLiteral(
        // a child that ignores SIGTERM
        "trap '' TERM; "
        // a grandchild that clears its environment
        "env -i /bin/sleep 300 & echo \"cleared $!\" >> %1; "
        // a grandchild that leads its own group with an untagged child of its own
        "setsid /bin/sh -c 'env -i /bin/sleep 300 & echo \"grouped $!\" >> %1; wait' & "
        "echo \"child $$\" >> %1; "
        "while :; do sleep 1; done")
                               .arg(report);
    static std::vector<std::unique_ptr<LocalRuntime::StreamProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(std::make_unique<LocalRuntime::StreamProcess>(
            QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script}, base, QDir::tempPath(), reaper));
        ASSERT_TRUE(children.back()->start().has_value());
    }
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray("watchdog ") + QByteArray::number(reaper.watchdogPid()) + "\n");
    file.close();
    while (true)
        std::this_thread::sleep_for(1s);
}

class ProcessReaperCrash : public TempDirTest
{
};

TEST_F(ProcessReaperCrash, EveryTaggedChildAndItsDescendantsDieWithTheApplication)
{
    const QString report = path("pids");
    QProcess standIn;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert(QStringLiteral("VOSTREL_REAPER_STANDIN"), report);
    standIn.setProcessEnvironment(environment);
    standIn.setChildProcessModifier([]() { ::setsid(); });
    standIn.setProgram(QCoreApplication::applicationFilePath());
    standIn.setArguments({QStringLiteral("--gtest_filter=ProcessReaperStandIn.Run")});
    standIn.start();
    ASSERT_TRUE(standIn.waitForStarted(10000));

    // Two children, each with two grandchildren, and the watchdog.
    QMap<QString, QList<pid_t>> pids;
    ASSERT_TRUE(waitUntil(
        [&]() {
            QFile file(report);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            pids.clear();
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.size() == 2)
                    pids[QString::fromLatin1(words[0])].append(pid_t(words[1].toInt()));
            }
            return pids.value("child").size() == 2 && pids.value("cleared").size() == 2
                   && pids.value("grouped").size() == 2 && pids.value("watchdog").size() == 1;
        },
        30s));
    // An untagged process of the user's that is no descendant of a tagged one is left alone.
    QProcess bystander;
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(bystander.waitForStarted());

    const pid_t watchdog = pids.value("watchdog").first();
    QList<pid_t> victims = pids.value("child") + pids.value("cleared") + pids.value("grouped");
    for (pid_t pid : victims)
        ASSERT_TRUE(alive(pid)) << pid;

    ::kill(pid_t(standIn.processId()), SIGKILL);
    QElapsedTimer timer;
    timer.start();
    const bool allGone = waitUntil(
        [&]() { return std::none_of(victims.begin(), victims.end(), [](pid_t pid) { return alive(pid); }); }, 15s);
    const qint64 elapsed = timer.elapsed();
    for (pid_t pid : victims)
        EXPECT_FALSE(alive(pid)) << pid;
    EXPECT_TRUE(allGone);
    // SIGTERM right after the search, SIGKILL a second later: well inside a few seconds even on a
    // loaded machine.
    EXPECT_LT(elapsed, 10000);
    EXPECT_TRUE(waitUntil([&]() { return !alive(watchdog); }, 10s));
    EXPECT_EQ(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
    standIn.waitForFinished();
}

TEST(ProcessReaper, AWatchdogWithNothingToKillExitsQuietly)
{
    // A watchdog whose lifeline closes with no tagged process left ends by itself.
    pid_t watchdog = 0;
    {
        auto reaper = std::make_unique<ProcessReaper>();
        reaper->tag({});
        watchdog = reaper->watchdogPid();
        ASSERT_GT(watchdog, 0);
        // The lifeline closes only with the process; close it here through /proc.
        bool closed = false;
        QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &name : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
            const QByteArray target = linkTarget(fds.filePath(name));
            if (!target.isEmpty() && target == linkTarget(QStringLiteral("/proc/%1/fd/0").arg(watchdog))) {
                ::close(name.toInt());
                closed = true;
            }
        }
        ASSERT_TRUE(closed);
    }
    EXPECT_TRUE(waitUntil([&]() { return !alive(watchdog); }, 15s));
}
