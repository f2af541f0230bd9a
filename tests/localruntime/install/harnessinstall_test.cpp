#include "localruntime/install/filedigest.h"
#include "localruntime/install/harnessinstall.h"
#include "localruntime/runtimehost.h"

#include "localruntime/install/httpsfake.h"
#include "localruntime/waiting.h"
#include "support/tempdir.h"

#include "runtime/runtimeharness.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace LocalRuntime;
using namespace LocalRuntimeTest;
using AgentRuntime::RuntimeHarness;

namespace {

QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

class HarnessInstallTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        m_oldTemp = qgetenv("TMPDIR");
        for (const char *folder : {"home/.local/bin", "tmp"})
            QDir().mkpath(path(folder));
        qputenv("HOME", path("home").toUtf8());
        qputenv("TMPDIR", path("tmp").toUtf8());
        qputenv("PATH", "/usr/bin:/bin");
        host = std::make_unique<RuntimeHost>(path("base"), nullptr, nullptr);
        host->vendorClient().setSslConfiguration(HttpsFake::clientConfiguration());
        VendorHosts hosts;
        for (QString *each : {&hosts.claudeInstall, &hosts.claudeDownloads, &hosts.codexWeb, &hosts.cursorWeb, &hosts.releaseAPI})
            *each = server.host();
        host->setVendorHosts(hosts);
        g_messages.clear();
        m_oldHandler = qInstallMessageHandler(recordMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_oldHandler);
        host.reset();
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
        qputenv("TMPDIR", m_oldTemp);
    }

    void write(const QString &file, const QByteArray &content, bool executable = false)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        if (executable)
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
    }
    // A vendor script that notes how it ran and puts the harness's program in place.
    QByteArray installScript(const QString &program)
    {
        return "#!/bin/sh\n"
               "echo \"bash=${BASH_VERSION:+yes} args=$* interactive=$CODEX_NON_INTERACTIVE dir=$CODEX_INSTALL_DIR\" > \"$HOME/ran\"\n"
               "printf '#!/bin/sh\\necho 1.0.0\\n' > \"$HOME/.local/bin/"
               + program.toUtf8() + "\"\nchmod 700 \"$HOME/.local/bin/" + program.toUtf8() + "\"\n";
    }
    template<typename T>
    T await(QCoro::Task<T> &&task)
    {
        EXPECT_TRUE(finishes(task, std::chrono::seconds(60)));
        return resultOf(task);
    }
    QStringList temporaryLeftovers() const { return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    HttpsFake server;
    std::unique_ptr<RuntimeHost> host;

private:
    QByteArray m_oldPath, m_oldHome, m_oldTemp;
    QtMessageHandler m_oldHandler = nullptr;
};

const std::expected<void, Failure> done;
using Offer = std::expected<std::optional<QString>, Failure>;
const Offer noOffer = std::optional<QString>();

} // namespace

TEST_F(HarnessInstallTest, InstallsEachMissingHarnessWithItsVendorsScriptAndLogsItsDigest)
{
    struct Case
    {
        RuntimeHarness harness;
        QByteArray path;
        QString program;
        QByteArray ran;
    };
    const Case cases[] = {
        {RuntimeHarness::claudeCode, "/install.sh", "claude", "bash=yes args= interactive= dir="},
        {RuntimeHarness::codex, "/codex/install.sh", "codex",
         "bash= args= interactive=1 dir=" + path("home/.local/bin").toUtf8()},
        {RuntimeHarness::cursor, "/install", "cursor-agent", "bash=yes args= interactive= dir="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QByteArray script = installScript(c.program);
        server.answer(c.path, {200, script, {}});
        EXPECT_FALSE(host->isInstalled(c.harness));
        EXPECT_EQ(await(host->install(c.harness)), done);
        EXPECT_TRUE(host->isInstalled(c.harness));
        EXPECT_EQ(read(path("home/ran")).trimmed(), c.ran);
        EXPECT_TRUE(g_messages.join('\n').contains(sha256Hex(script))) << g_messages.join('\n').toStdString();
        // Installed now: a second install fetches nothing.
        EXPECT_EQ(await(host->install(c.harness)), done);
        EXPECT_EQ(server.count(c.path), 1);
    }
    EXPECT_EQ(temporaryLeftovers(), QStringList());
    EXPECT_EQ(await(host->install(RuntimeHarness::vostrel)), done);
}

TEST_F(HarnessInstallTest, RunsOnlyAScriptFromTheConfiguredHostOverHttps)
{
    HttpsFake elsewhere;
    ASSERT_TRUE(elsewhere.isListening());
    const QByteArray script = installScript("claude");
    elsewhere.answer("/install.sh", {200, script, {}});
    QByteArray exact = "#!/bin/sh\necho exact > \"$HOME/ran\"\n#";
    exact += QByteArray(maxInstallScriptBytes - exact.size() - 1, 'x') + "\n";
    ASSERT_EQ(exact.size(), 0xFFFFF);
    struct Case
    {
        const char *name;
        HttpsFake::Answer answer;
    };
    const Case refused[] = {
        {"plain-http redirect", {302, {}, "http://127.0.0.1:1/install.sh"}},
        {"redirect to another host", {302, {}, elsewhere.url("/install.sh")}},
        {"an HTML page", {200, "<!doctype html><html>#!/bin/sh</html>", {}}},
        {"not found", {404, script, {}}},
        {"one byte too many", {200, exact + "\n", {}}},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        server.answer("/install.sh", c.answer);
        EXPECT_EQ(await(host->install(RuntimeHarness::claudeCode)),
                  std::unexpected(Failure::message("Couldn't download Claude Code. Check your connection and try again.")));
        EXPECT_EQ(read(path("home/ran")), "(missing)");
        EXPECT_EQ(temporaryLeftovers(), QStringList());
    }
    // The largest script accepted runs (and then the program is still missing).
    server.answer("/install.sh", {200, exact, {}});
    EXPECT_EQ(await(host->install(RuntimeHarness::claudeCode)),
              std::unexpected(Failure::message("Couldn't install Claude Code. Please try again.")));
    EXPECT_EQ(read(path("home/ran")), "exact\n");
}

TEST_F(HarnessInstallTest, AFailingScriptIsReportedAndLeavesNoFolder)
{
    server.answer("/codex/install.sh", {200, "#!/bin/sh\nexit 3\n", {}});
    EXPECT_EQ(await(host->install(RuntimeHarness::codex)),
              std::unexpected(Failure::message("Couldn't install Codex. Please try again.")));
    EXPECT_EQ(temporaryLeftovers(), QStringList());
}

TEST(HarnessInstall, ReadsLatestReleasesAndInstallerArguments)
{
    struct Case
    {
        RuntimeHarness harness;
        QByteArray body;
        std::optional<Version> version;
    };
    const Case cases[] = {
        {RuntimeHarness::claudeCode, " 2.1.3\n", Version{2, 1, 3}},
        {RuntimeHarness::claudeCode, "2.1", std::nullopt},
        {RuntimeHarness::claudeCode, "<html>", std::nullopt},
        {RuntimeHarness::codex, R"({"draft": false, "prerelease": false, "tag_name": "rust-v0.46.0"})", Version{0, 46, 0}},
        {RuntimeHarness::codex, R"({"draft": true, "prerelease": false, "tag_name": "rust-v0.46.0"})", std::nullopt},
        {RuntimeHarness::codex, R"({"draft": false, "prerelease": true, "tag_name": "rust-v0.46.0"})", std::nullopt},
        {RuntimeHarness::codex, R"({"prerelease": false, "tag_name": "rust-v0.46.0"})", std::nullopt},
        {RuntimeHarness::codex, R"({"draft": false, "prerelease": false, "tag_name": "v0.46.0"})", std::nullopt},
        {RuntimeHarness::codex, R"({"draft": 0, "prerelease": false, "tag_name": "rust-v0.46.0"})", std::nullopt},
        {RuntimeHarness::codex, R"(["rust-v0.46.0"])", std::nullopt},
        {RuntimeHarness::codex, "not json", std::nullopt},
        {RuntimeHarness::cursor, "1.0.0", std::nullopt},
        {RuntimeHarness::vostrel, "1.0.0", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(latestReleaseVersion(c.body, c.harness), c.version) << c.body.constData();

    EXPECT_EQ(installerShell(RuntimeHarness::codex), "/bin/sh");
    EXPECT_EQ(installerShell(RuntimeHarness::claudeCode), "/bin/bash");
    EXPECT_EQ(installerArguments(RuntimeHarness::codex, QString("0.46.0")), QStringList({"--release", "0.46.0"}));
    EXPECT_EQ(installerArguments(RuntimeHarness::claudeCode, QString("2.1.3")), QStringList({"2.1.3"}));
    EXPECT_EQ(installerArguments(RuntimeHarness::cursor, std::nullopt), QStringList());
    EXPECT_EQ(installerEnvironment(RuntimeHarness::cursor), Environment());
}

TEST_F(HarnessInstallTest, OnlyProgramsInTheVendorsFolderAreSelfManaged)
{
    const QString versions = path("home/.local/share/claude/versions");
    write(versions + "/1.0.0", "#!/bin/sh\n", true);
    write(path("elsewhere/claude"), "#!/bin/sh\n", true);
    ASSERT_TRUE(QFile::link(versions + "/1.0.0", path("home/.local/bin/claude")));
    ASSERT_TRUE(QFile::link(path("elsewhere/claude"), path("home/.local/bin/claude-other")));
    EXPECT_TRUE(isSelfManagedInstall(path("home/.local/bin/claude"), RuntimeHarness::claudeCode));
    EXPECT_FALSE(isSelfManagedInstall(path("home/.local/bin/claude-other"), RuntimeHarness::claudeCode));
    EXPECT_FALSE(isSelfManagedInstall(path("home/.local/bin/claude"), RuntimeHarness::codex));
    EXPECT_FALSE(isSelfManagedInstall(path("home/.local/bin/claude"), RuntimeHarness::cursor));
    // A neighbour whose name merely starts with the folder's is outside it.
    write(path("home/.local/share/claude/versions-old/claude"), "#!/bin/sh\n", true);
    EXPECT_FALSE(isSelfManagedInstall(path("home/.local/share/claude/versions-old/claude"), RuntimeHarness::claudeCode));
}

TEST_F(HarnessInstallTest, UpdatesSelfManagedInstallsToTheLatestRelease)
{
    // Claude Code answers its version from a file that its install script rewrites.
    write(path("home/version"), "1.0.0");
    const QString versions = path("home/.local/share/claude/versions");
    write(versions + "/current", "#!/bin/sh\necho \"$(cat \"$HOME/version\") (Claude Code)\"\n", true);
    ASSERT_TRUE(QFile::link(versions + "/current", path("home/.local/bin/claude")));
    server.answer("/claude-code-releases/latest", {200, "1.2.0\n", {}});
    server.answer("/install.sh", {200, "#!/bin/sh\necho \"$*\" > \"$HOME/ran\"\nprintf %s \"$1\" > \"$HOME/version\"\n", {}});

    EXPECT_EQ(await(host->availableUpdate(RuntimeHarness::claudeCode)), Offer(QString("1.2.0")));
    EXPECT_EQ(await(host->update(RuntimeHarness::claudeCode)), done);
    EXPECT_EQ(read(path("home/ran")), "1.2.0\n");
    EXPECT_EQ(await(host->availableUpdate(RuntimeHarness::claudeCode)), noOffer);
    // Up to date: nothing runs.
    EXPECT_EQ(await(host->update(RuntimeHarness::claudeCode)), done);
    EXPECT_EQ(server.count("/install.sh"), 1);
    for (const auto &seen : server.requests()) {
        if (seen.path == "/claude-code-releases/latest") {
            EXPECT_TRUE(seen.head.contains("User-Agent: Vostrel"));
        }
    }

    // A script that leaves the old version behind is reported.
    server.answer("/claude-code-releases/latest", {200, "1.3.0", {}});
    server.answer("/install.sh", {200, "#!/bin/sh\nexit 0\n", {}});
    EXPECT_EQ(await(host->update(RuntimeHarness::claudeCode)),
              std::unexpected(Failure::message("Claude Code wasn't updated. Please try again.")));
}

TEST_F(HarnessInstallTest, CodexUpdatesWithItsReleaseFlagAndBadReleasesFailTheCheck)
{
    write(path("home/version"), "0.40.0");
    const QString folder = path("home/.codex/packages/standalone/bin");
    write(folder + "/codex", "#!/bin/sh\necho \"codex-cli $(cat \"$HOME/version\")\"\n", true);
    ASSERT_TRUE(QFile::link(folder + "/codex", path("home/.local/bin/codex")));
    const QByteArray latest = "/repos/openai/codex/releases/latest";
    server.answer("/codex/install.sh", {200, "#!/bin/sh\necho \"$*\" > \"$HOME/ran\"\nprintf %s \"$2\" > \"$HOME/version\"\n", {}});
    server.answer(latest, {200, R"({"draft": false, "prerelease": false, "tag_name": "rust-v0.46.0"})", {}});
    EXPECT_EQ(await(host->update(RuntimeHarness::codex)), done);
    EXPECT_EQ(read(path("home/ran")), "--release 0.46.0\n");

    const Offer checkFailure = std::unexpected(Failure::message("Couldn't check for Codex updates. Check your connection and try again."));
    for (const HttpsFake::Answer &answer : {HttpsFake::Answer{200, R"({"draft": true, "prerelease": false, "tag_name": "rust-v0.47.0"})", {}},
                                            HttpsFake::Answer{503, "0.47.0", {}}}) {
        server.answer(latest, answer);
        EXPECT_EQ(await(host->availableUpdate(RuntimeHarness::codex)), checkFailure);
        EXPECT_EQ(await(host->update(RuntimeHarness::codex)), std::unexpected(checkFailure.error()));
    }
    EXPECT_EQ(server.count("/codex/install.sh"), 1);
}

TEST_F(HarnessInstallTest, CursorAndOutsideInstallsAreNeverUpdatedFromTheApplication)
{
    write(path("home/.local/bin/cursor-agent"), "#!/bin/sh\necho 1.0.0\n", true);
    write(path("home/.local/bin/claude"), "#!/bin/sh\necho 1.0.0\n", true);
    server.answer("/claude-code-releases/latest", {200, "9.9.9", {}});
    EXPECT_EQ(await(host->availableUpdate(RuntimeHarness::cursor)), noOffer);
    EXPECT_EQ(await(host->availableUpdate(RuntimeHarness::claudeCode)), noOffer);
    EXPECT_EQ(await(host->update(RuntimeHarness::cursor)),
              std::unexpected(Failure::message("Cursor can't be updated from Vostrel. Update it the way you installed it.")));
    EXPECT_EQ(await(host->update(RuntimeHarness::claudeCode)),
              std::unexpected(Failure::message("Claude Code can't be updated from Vostrel. Update it the way you installed it.")));
    EXPECT_EQ(await(host->latestVersion(RuntimeHarness::cursor)),
              std::unexpected(Failure::message("Couldn't check for Cursor updates. Check your connection and try again.")));
    EXPECT_TRUE(server.requests().isEmpty());
}
