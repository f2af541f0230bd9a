#include "localruntime/runtimehost.h"

#include "support/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#if __has_include("runtime/runtimeharness.h")
#include "runtime/runtimeharness.h"
#else
// The agent runtime's harnesses, in their fixed order, while that module is not in the build.
namespace AgentRuntime {
enum class RuntimeHarness { vostrel, claudeCode, codex, cursor };
}
#endif

using AgentRuntime::RuntimeHarness;
using LocalRuntime::RuntimeHost;

namespace {

class RuntimeHostTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", path("home").toUtf8());
        qputenv("PATH", (path("first") + ":" + path("second")).toUtf8());
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
    }
    void program(const QString &folder, const QString &name, bool executable)
    {
        QDir().mkpath(path(folder));
        QFile file(path(folder + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private:
    QByteArray m_oldPath, m_oldHome;
};

} // namespace

TEST_F(RuntimeHostTest, FindsEachHarnessInTheEarliestFolderThatHoldsAnExecutable)
{
    RuntimeHost host(path("base"), nullptr, nullptr);
    program("first", "claude", false);
    program("second", "claude", true);
    program("home/.local/bin", "codex", true);
    program("second", "codex", true);
    EXPECT_EQ(host.executableURL(RuntimeHarness::claudeCode), path("second/claude"));
    EXPECT_EQ(host.executableURL(RuntimeHarness::codex), path("home/.local/bin/codex"));
    EXPECT_EQ(host.executableURL(RuntimeHarness::cursor), std::nullopt);
    EXPECT_EQ(host.executableURL(RuntimeHarness::vostrel), std::nullopt);
    EXPECT_TRUE(host.isInstalled(RuntimeHarness::vostrel));
    EXPECT_TRUE(host.isInstalled(RuntimeHarness::codex));
    EXPECT_FALSE(host.isInstalled(RuntimeHarness::cursor));
    program("first", "cursor-agent", true);
    EXPECT_TRUE(host.isInstalled(RuntimeHarness::cursor));
}

TEST_F(RuntimeHostTest, FoldersToolServerAndVersions)
{
    RuntimeHost without(path("base"), nullptr, nullptr);
    EXPECT_EQ(without.toolServer(), nullptr);
    EXPECT_EQ(without.agentsDirectory(), path("base/Agents"));
    EXPECT_EQ(without.agentDirectory("agent-1"), path("base/Agents/agent-1"));
    for (const QString &bad : {QString(), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("a/../../b"), QStringLiteral("../x")})
        EXPECT_EQ(without.agentDirectory(bad), std::nullopt) << bad.toStdString();
    // Nothing is created before it is needed.
    EXPECT_FALSE(QFile::exists(path("base")));

    class NoTools final : public LocalRuntime::ToolServer::Toolbox
    {
        QCoro::Task<QList<LocalRuntime::ToolServer::Tool>> listTools() override { co_return {}; }
        QCoro::Task<std::expected<LocalRuntime::ToolServer::Result, QString>> callTool(QString, QByteArray,
                                                                                        std::optional<QString>) override
        {
            co_return std::unexpected(QStringLiteral("none"));
        }
    };
    RuntimeHost with(path("base"), nullptr, std::make_shared<NoTools>());
    ASSERT_NE(with.toolServer(), nullptr);
    EXPECT_FALSE(with.toolServer()->isServing());

    EXPECT_EQ(RuntimeHost::versionString({2, 0, 29}), "2.0.29");
    EXPECT_EQ(RuntimeHost::versionString({1, 1, 2}), "1.1.2");
    EXPECT_EQ(RuntimeHost::versionString({7}), "7");
    EXPECT_EQ(RuntimeHost::versionString({}), "");
}
