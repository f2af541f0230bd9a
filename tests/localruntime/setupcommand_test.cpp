#include "localruntime/clienvironment.h"
#include "localruntime/setupcommand.h"

#include "waiting.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using LocalRuntime::runSetupCommand;
using LocalRuntime::SetupOutput;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

namespace {

class SetupCommandTest : public ::testing::Test
{
protected:
    // A temporary folder of the test's own, so that tests running side by side see only their
    // own set-up folders.
    void SetUp() override
    {
        m_oldTemp = qgetenv("TMPDIR");
        m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", m_temp.path().toUtf8());
    }
    void TearDown() override
    {
        if (m_hadTemp)
            qputenv("TMPDIR", m_oldTemp);
        else
            qunsetenv("TMPDIR");
    }

    std::expected<SetupOutput, LocalRuntime::Failure> run(const QString &script, std::chrono::milliseconds timeout = 20s,
                                                          std::function<void(const QString &)> onOutput = {},
                                                          LocalRuntime::CancellationToken cancellation = {})
    {
        auto task = runSetupCommand(reaper, cli, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, std::nullopt,
                                    timeout, std::move(onOutput), std::move(cancellation));
        EXPECT_TRUE(finishes(task, 60s));
        return resultOf(task);
    }

    static QStringList setupFolders()
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("VostrelSetup-*")}, QDir::Dirs);
    }

    static bool alive(pid_t pid)
    {
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = status.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
    }

    LocalRuntime::ProcessReaper reaper;
    LocalRuntime::CLIEnvironment cli;

private:
    QTemporaryDir m_temp;
    QByteArray m_oldTemp;
    bool m_hadTemp = false;
};

} // namespace

TEST_F(SetupCommandTest, AnswersStatusAndStandardOutputOnly)
{
    struct Case
    {
        const char *script;
        int status;
        QString output;
    };
    const Case cases[] = {
        {"echo signed in; echo noise >&2", 0, "signed in\n"},
        {"echo only errors >&2; exit 1", 1, ""},
        {"printf 'a\\377b'; exit 3", 3, "a\uFFFDb"},
        {"echo \"$VOSTREL_AGENT_TAG\"; pwd", 0, QString()},
    };
    for (const Case &c : cases) {
        const auto result = run(QString::fromUtf8(c.script));
        ASSERT_TRUE(result.has_value()) << c.script;
        EXPECT_EQ(result->status, c.status) << c.script;
        if (!c.output.isNull())
            EXPECT_EQ(result->output, c.output) << c.script;
        else
            EXPECT_EQ(result->output, reaper.value() + "\n" + QDir::homePath() + "\n");
    }
    EXPECT_TRUE(setupFolders().isEmpty());
}

TEST_F(SetupCommandTest, OnOutputSeesEverythingSoFarWhileTheChildRuns)
{
    QStringList seen;
    const auto result = run(QStringLiteral("echo 'Open https://example.test/login'; echo waiting >&2; sleep 0.5; echo done"), 20s,
                            [&seen](const QString &text) { seen.append(text); });
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const QString &text) {
        return text == QStringLiteral("Open https://example.test/login\nwaiting\n");
    }));
    EXPECT_EQ(result->output, "Open https://example.test/login\ndone\n");
}

TEST_F(SetupCommandTest, ATimeOutKillsTheChildAndEverythingItStarted)
{
    const QString pidFile = QDir::temp().filePath(QStringLiteral("vostrel-setup-grandchild-%1").arg(::getpid()));
    const auto result = run(QStringLiteral("sleep 300 & echo $! > %1; trap '' TERM; wait").arg(pidFile), 1500ms);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text, QStringLiteral("Setup timed out. Check your connection and try again."));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t grandchild = pid_t(file.readAll().trimmed().toInt());
    file.remove();
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(waitUntil([&]() { return !alive(grandchild); }, 10s));
    EXPECT_TRUE(setupFolders().isEmpty());
}

TEST_F(SetupCommandTest, CancellingEndsTheChild)
{
    LocalRuntime::CancellationSource cancel;
    QTimer::singleShot(300, [&cancel]() { cancel.cancel(); });
    const auto result = run(QStringLiteral("sleep 300"), 60s, {}, cancel.token());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, LocalRuntime::Failure::Kind::cancelled);
}

TEST_F(SetupCommandTest, ALaunchFailureLeavesNothingBehind)
{
    auto task = runSetupCommand(reaper, cli, QStringLiteral("/nonexistent/program"), {}, std::nullopt, 5s);
    ASSERT_TRUE(finishes(task));
    const auto result = resultOf(task);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, LocalRuntime::Failure::Kind::system);
    EXPECT_TRUE(setupFolders().isEmpty());
}
