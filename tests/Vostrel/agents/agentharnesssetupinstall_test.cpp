#include "Vostrel/agents/agentharnesssetup.h"

#include "localruntime/runtimehost.h"

#include "localruntime/install/httpsfake.h"
#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

using namespace Vostrel;
using Phase = AgentHarnessSetup::Phase;

namespace {

// Fake harness programs in a private HOME; the vendors' scripts and releases on an HTTPS fake.
class AgentHarnessInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        QDir().mkpath(dir.filePath("home/.local/bin"));
        qputenv("HOME", dir.filePath("home").toUtf8());
        qputenv("PATH", "/usr/bin:/bin");
        host = std::make_unique<LocalRuntime::RuntimeHost>(dir.filePath("base"), nullptr, nullptr);
        host->vendorClient().setSslConfiguration(HttpsFake::clientConfiguration());
        LocalRuntime::VendorHosts hosts;
        hosts.claudeInstall = hosts.claudeDownloads = server.host();
        host->setVendorHosts(hosts);
        setup = std::make_unique<AgentHarnessSetup>(host.get());
    }
    void TearDown() override
    {
        setup.reset();
        host.reset();
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
    }
    void write(const QString &name, const QByteArray &content, bool executable)
    {
        const QString file = dir.filePath(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        if (executable)
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Runs the event loop (and the manual clock, when one is given) until no operation runs.
    bool settled(Platform::ManualClock *clock = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        while (setup->isRunning(AgentHarness::claudeCode) && timer.elapsed() < 30000) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            if (clock)
                clock->advance(std::chrono::milliseconds(100));
        }
        // The update check that follows a ready state runs on after the operation.
        for (int i = 0; i < 50; ++i) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            if (clock)
                clock->advance(std::chrono::milliseconds(100));
        }
        return !setup->isRunning(AgentHarness::claudeCode);
    }
    // A self-managed Claude Code, signed in, whose version its install script rewrites.
    void selfManagedClaude(const QByteArray &version)
    {
        write("home/version", version, false);
        write("home/.local/share/claude/versions/current",
              "#!/bin/sh\ncase \"$*\" in\n"
              "--version) echo \"$(cat \"$HOME/version\") (Claude Code)\" ;;\n"
              "\"auth status --json\") echo '{\"loggedIn\":true,\"email\":\"a@b.c\",\"subscriptionType\":\"max\"}' ;;\n"
              "esac\n",
              true);
        ASSERT_TRUE(QFile::link(dir.filePath("home/.local/share/claude/versions/current"), dir.filePath("home/.local/bin/claude")));
    }

    HttpsFake server;
    QTemporaryDir dir;
    std::unique_ptr<LocalRuntime::RuntimeHost> host;
    std::unique_ptr<AgentHarnessSetup> setup;

private:
    QByteArray m_oldPath, m_oldHome;
};

} // namespace

TEST_F(AgentHarnessInstallTest, AnInstallThatEndsSignedOutGoesStraightToSignIn)
{
    // The vendor's script puts a program in place that is signed out and whose login fails.
    server.answer("/install.sh", {200,
                                  "#!/bin/sh\ncat > \"$HOME/.local/bin/claude\" <<'END'\n#!/bin/sh\ncase \"$*\" in\n"
                                  "\"auth status --json\") echo '{\"loggedIn\":false}' ;;\n"
                                  "\"auth login\") echo 'Open https://claude.ai/oauth/x'; sleep 0.3; exit 1 ;;\nesac\nEND\n"
                                  "chmod 700 \"$HOME/.local/bin/claude\"\n",
                                  {}});
    QList<AgentHarnessSetup::State> seen;
    QObject::connect(setup.get(), &AgentHarnessSetup::statesChanged, setup.get(),
                     [&]() { seen.append(setup->state(AgentHarness::claudeCode)); });
    setup->install(AgentHarness::claudeCode);
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).detail(), QStringLiteral("Downloading\u2026"));
    ASSERT_TRUE(settled());
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.first().phase, Phase::installing);
    EXPECT_EQ(seen.at(1).phase, Phase::signingIn);
    EXPECT_EQ(seen.at(2).authorizationURL, QUrl("https://claude.ai/oauth/x"));
    const auto state = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(state.phase, Phase::signedOut);
    EXPECT_EQ(state.error, QStringLiteral("Sign-in didn't finish. Try again and complete the steps in your browser."));
    EXPECT_EQ(server.count("/install.sh"), 1);
}

TEST_F(AgentHarnessInstallTest, ChecksNeverRunAnInstallScriptAndAFailedInstallKeepsItsText)
{
    server.answer("/install.sh", {200, "#!/bin/sh\ntouch \"$HOME/ran\"\n", {}});
    setup->refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).phase, Phase::notInstalled);
    EXPECT_EQ(server.count("/install.sh"), 0);

    setup->install(AgentHarness::claudeCode);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(QFile::exists(dir.filePath("home/ran")));
    const auto state = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(state.phase, Phase::notInstalled);
    EXPECT_EQ(state.detail(), QStringLiteral("Couldn't install Claude Code. Please try again."));
}

TEST_F(AgentHarnessInstallTest, UpdatesAreAskedAtMostHourlyAndAFailedQueryWithdrawsTheOffer)
{
    selfManagedClaude("1.0.0");
    server.answer("/claude-code-releases/latest", {200, "1.2.0", {}});
    Platform::ScopedManualClock clock;
    setup->refresh();
    ASSERT_TRUE(settled(&clock.clock()));
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).phase, Phase::ready);
    EXPECT_EQ(setup->availableUpdate(AgentHarness::claudeCode), QStringLiteral("1.2.0"));
    EXPECT_EQ(server.count("/claude-code-releases/latest"), 1);

    setup->refresh();
    ASSERT_TRUE(settled(&clock.clock()));
    EXPECT_EQ(server.count("/claude-code-releases/latest"), 1);
    EXPECT_EQ(setup->availableUpdate(AgentHarness::claudeCode), QStringLiteral("1.2.0"));

    clock->advance(std::chrono::seconds(3600));
    server.answer("/claude-code-releases/latest", {503, {}, {}});
    setup->refresh();
    ASSERT_TRUE(settled(&clock.clock()));
    EXPECT_EQ(server.count("/claude-code-releases/latest"), 2);
    EXPECT_EQ(setup->availableUpdate(AgentHarness::claudeCode), std::nullopt);
}

TEST_F(AgentHarnessInstallTest, AnUpdateRunsTheScriptWithTheLatestVersionAndClearsTheOffer)
{
    selfManagedClaude("1.0.0");
    server.answer("/claude-code-releases/latest", {200, "1.2.0", {}});
    server.answer("/install.sh", {200, "#!/bin/sh\nprintf %s \"$1\" > \"$HOME/version\"\n", {}});
    setup->refresh();
    ASSERT_TRUE(settled());
    ASSERT_EQ(setup->availableUpdate(AgentHarness::claudeCode), QStringLiteral("1.2.0"));

    setup->update(AgentHarness::claudeCode);
    EXPECT_EQ(setup->state(AgentHarness::claudeCode).phase, Phase::updating);
    EXPECT_TRUE(setup->isUsable(AgentHarness::claudeCode));
    ASSERT_TRUE(settled());
    const auto state = setup->state(AgentHarness::claudeCode);
    EXPECT_EQ(state.phase, Phase::ready);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.plan, QStringLiteral("Claude Max"));
    EXPECT_EQ(setup->availableUpdate(AgentHarness::claudeCode), std::nullopt);
    QFile version(dir.filePath("home/version"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(version.readAll(), "1.2.0");
}
