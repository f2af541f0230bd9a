#include "localruntime/harnessstatus.h"
#include "localruntime/runtimehost.h"

#include "support/tempdir.h"
#include "waiting.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#if __has_include("runtime/runtimeharness.h")
#include "runtime/runtimeharness.h"
#else
namespace AgentRuntime {
enum class RuntimeHarness { vostrel, claudeCode, codex, cursor };
}
#endif

using AgentRuntime::RuntimeHarness;
using LocalRuntime::HarnessStatus;
using LocalRuntime::RuntimeHost;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

TEST(HarnessStatusHelpers, VersionsPlansAndTexts)
{
    EXPECT_EQ(LocalRuntime::parseVersion(" 1.2.3\n"), (LocalRuntime::Version{1, 2, 3}));
    for (const char *bad : {"1.2", "1.2.3.4", "1..3", "v1.2.3", "1.2.3-beta", "1.2.+3", "1.2.99999999999999999999", "1.2.\u0663"})
        EXPECT_EQ(LocalRuntime::parseVersion(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_TRUE(LocalRuntime::isOlder({1, 2, 3}, {1, 10, 0}));
    EXPECT_FALSE(LocalRuntime::isOlder({1, 2, 3}, {1, 2, 3}));
    EXPECT_TRUE(LocalRuntime::isOlder({1, 2}, {1, 2, 0}));
    EXPECT_EQ(LocalRuntime::firstNonEmpty({std::nullopt, QStringLiteral("  \n"), QStringLiteral(" a@b.c ")}), QStringLiteral("a@b.c"));
    EXPECT_EQ(LocalRuntime::firstNonEmpty({QStringLiteral(" ")}), std::nullopt);
    EXPECT_EQ(LocalRuntime::planLabel("team_plan", RuntimeHarness::claudeCode), "Claude Team Plan");
    EXPECT_EQ(LocalRuntime::planLabel("prolite", RuntimeHarness::codex), "ChatGPT Pro Lite");
    EXPECT_EQ(LocalRuntime::planLabel("pro", RuntimeHarness::cursor), "Cursor Pro");
    EXPECT_EQ(LocalRuntime::planLabel("MAX", RuntimeHarness::claudeCode), "Claude Max");
    EXPECT_EQ(HarnessStatus::signedIn("a", "Claude Pro"), HarnessStatus::signedIn("a", "Claude Pro"));
    EXPECT_NE(HarnessStatus::signedIn("a", "Claude Pro"), HarnessStatus::signedIn("a", "Claude Max"));
    EXPECT_NE(HarnessStatus::signedIn(std::nullopt, std::nullopt), HarnessStatus::signedIn("", std::nullopt));
}

namespace {

class HarnessStatusTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        QDir().mkpath(path("home"));
        QDir().mkpath(path("bin"));
        qputenv("HOME", path("home").toUtf8());
        qputenv("PATH", (path("bin") + ":/usr/bin:/bin").toUtf8());
        host = std::make_unique<RuntimeHost>(path("base"), nullptr, nullptr);
    }
    void TearDown() override
    {
        host.reset();
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
    }
    // A fake program: `body` is a shell script run with the program's arguments.
    void fake(const QString &name, const QString &body)
    {
        QFile file(path("bin/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    std::expected<HarnessStatus, LocalRuntime::Failure> status(RuntimeHarness harness)
    {
        auto task = host->status(harness);
        EXPECT_TRUE(finishes(task, 60s));
        return resultOf(task);
    }

    std::unique_ptr<RuntimeHost> host;

private:
    QByteArray m_oldPath, m_oldHome;
};

QString failure(const std::expected<HarnessStatus, LocalRuntime::Failure> &result)
{
    return result ? QStringLiteral("<no failure>") : result.error().text;
}

} // namespace

TEST_F(HarnessStatusTest, MissingProgramsAreNotInstalled)
{
    for (RuntimeHarness harness : {RuntimeHarness::vostrel, RuntimeHarness::claudeCode, RuntimeHarness::codex, RuntimeHarness::cursor})
        EXPECT_EQ(status(harness), HarnessStatus::notInstalled());
}

TEST_F(HarnessStatusTest, ClaudeCodeAnswersFromItsStatusJson)
{
    struct Case
    {
        QString script;
        std::optional<HarnessStatus> expected;
        QString failure;
    };
    const QString unreadable = QStringLiteral("Couldn't read Claude Code's sign-in status. Update Claude Code and try again.");
    const Case cases[] = {
        {R"([ "$*" = "auth status --json" ] || exit 9; echo '{"loggedIn":true,"email":"a@b.c","subscriptionType":"max"}')",
         HarnessStatus::signedIn("a@b.c", "Claude Max"), {}},
        {R"(echo '{"loggedIn":true,"email":"   "}')", HarnessStatus::signedIn(std::nullopt, std::nullopt), {}},
        {R"(echo '{"loggedIn":false}')", HarnessStatus::signedOut(), {}},
        {R"(echo '{"loggedIn":true}'; exit 1)", HarnessStatus::signedOut(), {}},
        {R"(echo '{"loggedIn":"true"}')", std::nullopt, unreadable},
        {R"(echo 'not json')", std::nullopt, unreadable},
        {R"(exit 2)", std::nullopt, QStringLiteral("Couldn't check Claude Code. Please try again.")},
    };
    for (const Case &c : cases) {
        fake("claude", c.script);
        const auto result = status(RuntimeHarness::claudeCode);
        if (c.expected)
            EXPECT_EQ(result, *c.expected) << c.script.toStdString() << " " << failure(result).toStdString();
        else
            EXPECT_EQ(failure(result), c.failure) << c.script.toStdString();
    }
}

TEST_F(HarnessStatusTest, CursorJoinsItsStatusAndAccountAnswers)
{
    struct Case
    {
        QString status;
        QString about;
        std::optional<HarnessStatus> expected;
        QString failure;
    };
    const Case cases[] = {
        {R"({"isAuthenticated":true,"userInfo":{"email":"u@c.c"}})", R"({"subscriptionTier":"pro","userEmail":"x@c.c"})",
         HarnessStatus::signedIn("u@c.c", "Cursor Pro"), {}},
        {R"({"isAuthenticated":true,"email":"e@c.c"})", "not json", HarnessStatus::signedIn("e@c.c", std::nullopt), {}},
        {R"({"isAuthenticated":true})", R"({"userEmail":"a@c.c","subscriptionTier":"free_trial"})",
         HarnessStatus::signedIn("a@c.c", "Cursor Free Trial"), {}},
        {R"({"isAuthenticated":true})", "{}", std::nullopt,
         QStringLiteral("Couldn't verify your Cursor account. Check your connection or sign in again.")},
        {R"({"isAuthenticated":false})", "{}", HarnessStatus::signedOut(), {}},
        {R"({"authenticated":true})", "{}", std::nullopt, QStringLiteral("Couldn't read Cursor's sign-in status. Update Cursor and try again.")},
    };
    for (const Case &c : cases) {
        fake("cursor-agent", QStringLiteral("case \"$1\" in status) echo '%1';; about) echo '%2';; esac").arg(c.status, c.about));
        const auto result = status(RuntimeHarness::cursor);
        if (c.expected)
            EXPECT_EQ(result, *c.expected) << c.status.toStdString() << " " << failure(result).toStdString();
        else
            EXPECT_EQ(failure(result), c.failure) << c.status.toStdString();
    }
}

TEST_F(HarnessStatusTest, CodexReadsItsAccountFromItsAppServerAndStopsIt)
{
    // The app server answers initialize and account/read with the account in ACCOUNT, and notes
    // its process id.
    const QString server = QStringLiteral(R"PY(
import json, os, sys
open(os.environ["PIDFILE"], "a").write(str(os.getpid()) + "\n")
for line in sys.stdin:
    message = json.loads(line)
    if message.get("method") == "initialize":
        print(json.dumps({"id": message["id"], "result": {}}), flush=True)
    elif message.get("method") == "account/read":
        print(json.dumps({"id": message["id"], "result": json.loads(os.environ["ACCOUNT"])}), flush=True)
)PY");
    QFile script(path("appserver.py"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(server.toUtf8());
    script.close();
    fake("codex", QStringLiteral("[ \"$1\" = login ] && exit 0; export PIDFILE=%1; exec /usr/bin/python3 -u %2")
                      .arg(path("pids"), path("appserver.py")));
    struct Case
    {
        QByteArray account;
        HarnessStatus expected;
    };
    const Case cases[] = {
        {R"({"account":{"type":"chatgpt","email":"c@x.y","planType":"plus"}})", HarnessStatus::signedIn("c@x.y", "ChatGPT Plus")},
        {R"({"account":{"type":"apiKey"}})", HarnessStatus::signedIn(std::nullopt, std::nullopt)},
        {R"({})", HarnessStatus::signedIn(std::nullopt, std::nullopt)},
    };
    for (const Case &c : cases) {
        qputenv("ACCOUNT", c.account);
        EXPECT_EQ(status(RuntimeHarness::codex), c.expected) << c.account.constData();
    }
    qunsetenv("ACCOUNT");
    QFile pids(path("pids"));
    ASSERT_TRUE(pids.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = pids.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray &line : lines) {
        const pid_t pid = pid_t(line.toInt());
        EXPECT_TRUE(waitUntil([&]() { return !QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(pid)) || ::kill(pid, 0) != 0; }, 20s))
            << pid;
    }
}

TEST_F(HarnessStatusTest, InstalledVersionIsTheFirstThreePartWord)
{
    fake("claude", "echo 'claude 2.1.0 (Claude Code)'");
    auto found = host->installedVersion(path("bin/claude"));
    ASSERT_TRUE(finishes(found));
    EXPECT_EQ(resultOf(found), (LocalRuntime::Version{2, 1, 0}));
    for (const QString &body : {QStringLiteral("echo 2.1.0-beta"), QStringLiteral("echo 2.1.0; exit 3")}) {
        fake("claude", body);
        auto failed = host->installedVersion(path("bin/claude"));
        ASSERT_TRUE(finishes(failed));
        const auto result = resultOf(failed);
        ASSERT_FALSE(result.has_value()) << body.toStdString();
        EXPECT_EQ(result.error().text, QStringLiteral("Couldn't read the installed version. Please try again."));
    }
}

TEST_F(HarnessStatusTest, SignInReportsOnlyTheFirstGenuineSignInPage)
{
    EXPECT_EQ(host->authorizationURL("see http://claude.ai/x and https://docs.example.com/y", RuntimeHarness::claudeCode), std::nullopt);
    EXPECT_EQ(host->authorizationURL("Open https://claude.ai/oauth?code=1.", RuntimeHarness::claudeCode),
              QUrl("https://claude.ai/oauth?code=1"));
    EXPECT_EQ(host->authorizationURL("https://claude.ai/oauth", RuntimeHarness::codex), std::nullopt);

    fake("claude", R"([ "$*" = "auth login" ] || exit 9
echo 'Docs: https://docs.anthropic.com/help'
echo 'Go to https://claude.ai/oauth/authorize?code=first' >&2
sleep 0.4
echo 'Or https://claude.ai/oauth/authorize?code=second'
sleep 0.4)");
    QList<QUrl> reported;
    auto task = host->signIn(RuntimeHarness::claudeCode, [&reported](const QUrl &url) { reported.append(url); });
    ASSERT_TRUE(finishes(task, 30s));
    EXPECT_TRUE(resultOf(task).has_value());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], QUrl("https://claude.ai/oauth/authorize?code=first"));

    fake("codex", "echo 'https://auth.openai.com/start'; sleep 0.3; exit 1");
    reported.clear();
    auto failed = host->signIn(RuntimeHarness::codex, [&reported](const QUrl &url) { reported.append(url); });
    ASSERT_TRUE(finishes(failed, 30s));
    const auto result = resultOf(failed);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text, QStringLiteral("Sign-in didn't finish. Try again and complete the steps in your browser."));
    EXPECT_EQ(reported.size(), 1);

    auto missing = host->signIn(RuntimeHarness::cursor, {});
    ASSERT_TRUE(finishes(missing));
    EXPECT_EQ(resultOf(missing).error().kind, LocalRuntime::Failure::Kind::needsSetup);
}

TEST_F(HarnessStatusTest, SignOutIsConfirmedByTheStatusAfterwards)
{
    const QString stateFile = path("signed-in");
    QFile(stateFile).open(QIODevice::WriteOnly);
    const QString script = QStringLiteral(R"(case "$*" in
"auth logout") %1 ;;
"auth status --json") if [ -e %2 ]; then echo '{"loggedIn":true}'; else echo '{"loggedIn":false}'; fi ;;
esac)");
    fake("claude", script.arg(QStringLiteral("rm -f ") + stateFile, stateFile));
    auto done = host->signOut(RuntimeHarness::claudeCode);
    ASSERT_TRUE(finishes(done));
    EXPECT_TRUE(resultOf(done).has_value());

    QFile(stateFile).open(QIODevice::WriteOnly);
    fake("claude", script.arg(QStringLiteral("true"), stateFile));
    auto still = host->signOut(RuntimeHarness::claudeCode);
    ASSERT_TRUE(finishes(still));
    EXPECT_EQ(resultOf(still).error().text, QStringLiteral("Claude Code is still signed in. Check its account settings and try again."));

    fake("claude", "exit 4");
    auto broken = host->signOut(RuntimeHarness::claudeCode);
    ASSERT_TRUE(finishes(broken));
    EXPECT_EQ(resultOf(broken).error().text, QStringLiteral("Couldn't sign out of Claude Code. Check its account settings and try again."));
}
