#include "Vostrel/agents/agentharnesssetup.h"

#include "localruntime/runtimehost.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using Phase = AgentHarnessSetup::Phase;

namespace {

bool waitUntil(const std::function<bool()> &done, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Fake harness programs in a private PATH and HOME.
class AgentHarnessSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        QDir().mkpath(dir.filePath("bin"));
        QDir().mkpath(dir.filePath("home"));
        qputenv("HOME", dir.filePath("home").toUtf8());
        qputenv("PATH", (dir.filePath("bin") + ":/usr/bin:/bin").toUtf8());
        host = std::make_unique<LocalRuntime::RuntimeHost>(dir.filePath("base"), nullptr, nullptr);
        setup = std::make_unique<AgentHarnessSetup>(host.get());
    }
    void TearDown() override
    {
        setup.reset();
        host.reset();
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
    }
    void fake(const QString &name, const QString &body)
    {
        QFile file(dir.filePath("bin/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool settled()
    {
        return waitUntil([this]() {
            return !setup->isRunning(AgentHarness::claudeCode) && !setup->isRunning(AgentHarness::codex)
                   && !setup->isRunning(AgentHarness::cursor);
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<LocalRuntime::RuntimeHost> host;
    std::unique_ptr<AgentHarnessSetup> setup;

private:
    QByteArray m_oldPath, m_oldHome;
};

} // namespace

TEST_F(AgentHarnessSetupTest, RefreshChecksEachLocalHarnessOnce)
{
    const QString log = dir.filePath("calls");
    // The check answers after a second, so the second refresh surely meets it still running.
    fake("claude", QStringLiteral("echo x >> %1; sleep 1; echo '{\"loggedIn\":true,\"email\":\"a@b.c\",\"subscriptionType\":\"pro\"}'").arg(log));
    fake("cursor-agent", "echo '{\"isAuthenticated\":false}'");
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).phase, Phase::unchecked);
    EXPECT_TRUE(setup->isUsable(AgentHarness::vostrel));
    setup->refresh();
    setup->refresh();
    ASSERT_TRUE(settled());
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll().count('x'), 1);

    const auto claude = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(claude.phase, Phase::ready);
    EXPECT_EQ(claude.email, QStringLiteral("a@b.c"));
    EXPECT_EQ(claude.plan, QStringLiteral("Claude Pro"));
    EXPECT_TRUE(setup->isUsable(AgentHarness::claudeCode));
    EXPECT_EQ(setup->state(AgentHarness::codex).phase, Phase::notInstalled);
    EXPECT_TRUE(setup->needsSetup(AgentHarness::codex));
    EXPECT_EQ(setup->state(AgentHarness::cursor).phase, Phase::signedOut);
    EXPECT_EQ(setup->state(AgentHarness::cursor).detail(), QStringLiteral("Sign in to continue"));
}

TEST_F(AgentHarnessSetupTest, AFailedSignInKeepsItsTextUnderTheStatusPhase)
{
    fake("claude", R"(case "$*" in
"auth login") echo 'Open https://claude.ai/oauth/x'; sleep 0.3; exit 1 ;;
"auth status --json") echo '{"loggedIn":false}' ;;
esac)");
    QList<std::optional<QUrl>> urls;
    QObject::connect(setup.get(), &AgentHarnessSetup::statesChanged, setup.get(),
            [&]() { urls.append(setup->state(AgentHarness::claudeCode).authorizationURL); });
    setup->signIn(AgentHarness::claudeCode);
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).phase, Phase::signingIn);
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).detail(), QStringLiteral("Signing in\u2026"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(urls.contains(QUrl("https://claude.ai/oauth/x")));
    const auto state = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(state.phase, Phase::signedOut);
    EXPECT_EQ(state.detail(), QStringLiteral("Sign-in didn't finish. Try again and complete the steps in your browser."));
}

TEST_F(AgentHarnessSetupTest, ANewOperationCancelsTheRunningOneAndOnlyItsResultIsStored)
{
    const QString marker = dir.filePath("signed-out");
    fake("codex", QStringLiteral(R"(case "$1" in
login) [ "$2" = status ] && { [ -e %1 ] && exit 1; exit 0; }; echo 'https://auth.openai.com/x'; sleep 300 ;;
logout) touch %1 ;;
app-server) exit 0 ;;
esac)").arg(marker));
    setup->signIn(AgentHarness::codex);
    ASSERT_TRUE(waitUntil([&]() { return setup->state(AgentHarness::codex).authorizationURL.has_value(); }));
    setup->signOut(AgentHarness::codex);
    EXPECT_EQ(setup->state(AgentHarness::codex).phase, Phase::signingOut);
    ASSERT_TRUE(settled());
    const auto state = setup->state(AgentHarness::codex);
    EXPECT_EQ(state.phase, Phase::signedOut);
    EXPECT_EQ(state.error, std::nullopt);
}

TEST_F(AgentHarnessSetupTest, AFailingStatusIsUnavailableWithItsText)
{
    fake("claude", "exit 5");
    setup->check(AgentHarness::claudeCode);
    ASSERT_TRUE(settled());
    const auto state = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(state.phase, Phase::unavailable);
    EXPECT_EQ(state.detail(), QStringLiteral("Couldn't check Claude Code. Please try again."));
    EXPECT_FALSE(setup->isUsable(AgentHarness::claudeCode));
    EXPECT_EQ((AgentHarnessSetup::State{Phase::unavailable, {}, {}, {}, {}}).detail(), QStringLiteral("Couldn't verify setup"));
}
