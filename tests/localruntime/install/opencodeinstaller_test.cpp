#include "localruntime/install/computeruseinstaller.h"
#include "localruntime/install/filedigest.h"
#include "localruntime/install/opencodeinstaller.h"
#include "localruntime/install/vendorclient.h"
#include "localruntime/opencode/opencodeprogram.h"
#include "localruntime/runtimehost.h"

#include "localruntime/install/httpsfake.h"
#include "localruntime/waiting.h"
#include "support/tempdir.h"

#include "platform/clock.h"
#include "platform/settings.h"
#include "runtime/computeruse.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>

using namespace LocalRuntime;
using namespace LocalRuntimeTest;

namespace {

const QByteArray archivePath = "/@opencode/cli-linux-x64-baseline/-/cli-linux-x64-baseline-2.0.29.tgz";

class OpenCodeInstallerTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        m_oldTemp = qgetenv("TMPDIR");
        QDir().mkpath(path("tmp"));
        qputenv("TMPDIR", path("tmp").toUtf8());
        client.setSslConfiguration(HttpsFake::clientConfiguration());
        installer = std::make_unique<OpenCodeInstaller>(path("base/OpenCode"), "2.0.29", &client);
        installer->setRegistryHost(server.host());
    }
    void TearDown() override
    {
        installer.reset();
        qputenv("TMPDIR", m_oldTemp);
    }

    // A registry archive holding `files` (path inside the archive -> content) below "package/".
    QByteArray archive(const QMap<QString, QByteArray> &files)
    {
        const QString folder = path("archive-" + QString::number(++m_archives));
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString file = folder + "/package/" + it.key();
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(it.value());
            out.close();
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString tgz = folder + ".tgz";
        QProcess tar;
        tar.start("/usr/bin/tar", {"-czf", tgz, "-C", folder, "package"});
        EXPECT_TRUE(tar.waitForFinished(30000));
        QFile in(tgz);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    // Serves `bytes` as the pinned archive and expects exactly its digest.
    void serve(const QByteArray &bytes)
    {
        server.answer(archivePath, {200, bytes, {}});
        installer->setArchiveDigest(sha256Hex(bytes));
    }
    std::expected<QString, Failure> executable()
    {
        auto task = installer->executable();
        EXPECT_TRUE(finishes(task));
        return resultOf(task);
    }
    QStringList leftovers() const
    {
        QStringList names = QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString &name : QDir(path("base/OpenCode/Runtime")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!name.startsWith("2.0."))
                names.append("Runtime/" + name);
        }
        return names;
    }

    HttpsFake server;
    VendorClient client;
    std::unique_ptr<OpenCodeInstaller> installer;

private:
    QByteArray m_oldTemp;
    int m_archives = 0;
};

unsigned mode(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

const Failure notVerified = Failure::message("Vostrel's download could not be verified. Please try again.");
const Failure notInstalled = Failure::message("Vostrel's local tools could not be installed. Please try again.");

} // namespace

TEST(FileDigest, HashesWholeFilesChunkByChunkAsLowerCaseHex)
{
    QTemporaryDir dir;
    QByteArray big(3 * 1'048'576 + 17, 'x');
    for (qsizetype i = 0; i < big.size(); i += 4093)
        big[i] = char(i % 251);
    for (const QByteArray &content : {QByteArray("abc"), QByteArray(), big}) {
        QFile file(dir.filePath("f"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        const auto digest = sha256Hex(dir.filePath("f"));
        ASSERT_TRUE(digest);
        EXPECT_EQ(*digest, QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        EXPECT_TRUE(isDigestText(*digest));
    }
    EXPECT_EQ(sha256Hex(QByteArray("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(sha256Hex(dir.filePath("missing")));
    EXPECT_FALSE(isDigestText("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    EXPECT_FALSE(isDigestText(""));
}

TEST_F(OpenCodeInstallerTest, InstallsTheCheckedArchiveAndReusesItWhileTheMarkerMatches)
{
    serve(archive({{"bin/opencode", "#!/bin/sh\necho opencode\n"}, {"bin/other", "x"}}));
    const auto first = executable();
    ASSERT_TRUE(first) << first.error().text.toStdString();
    const QString folder = path("base/OpenCode/Runtime/2.0.29-cli-linux-x64-baseline");
    EXPECT_EQ(*first, folder + "/opencode");
    EXPECT_EQ(mode(*first), 0700u);
    EXPECT_FALSE(QFileInfo::exists(folder + "/other"));
    EXPECT_EQ(contents(folder + "/sha256"), sha256Hex(*first)->toUtf8());
    EXPECT_EQ(mode(path("base/OpenCode/Runtime")), 0700u);
    EXPECT_EQ(server.count(archivePath), 1);
    EXPECT_EQ(leftovers(), QStringList());

    // Present and marked: no network at all.
    EXPECT_EQ(executable(), first);
    EXPECT_EQ(server.count(archivePath), 1);

    // One changed byte in the executable means a fresh download that replaces the folder.
    QFile program(*first);
    ASSERT_TRUE(program.open(QIODevice::Append));
    program.write("#");
    program.close();
    EXPECT_EQ(executable(), first);
    EXPECT_EQ(server.count(archivePath), 2);
    EXPECT_EQ(contents(folder + "/sha256"), sha256Hex(*first)->toUtf8());
    EXPECT_EQ(contents(*first), "#!/bin/sh\necho opencode\n");

    // An executable that is not marked executable counts as missing.
    QFile::setPermissions(*first, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(executable(), first);
    EXPECT_EQ(server.count(archivePath), 3);
}

TEST_F(OpenCodeInstallerTest, WithoutAnExpectedDigestNothingIsDownloadedOrInstalled)
{
    server.answer(archivePath, {200, archive({{"bin/opencode", "#!/bin/sh\n"}}), {}});
    for (const QString &digest : {QString(), QString("not-a-digest"), QString(64, 'A')}) {
        installer->setArchiveDigest(digest);
        EXPECT_EQ(executable(), std::unexpected(notVerified));
    }
    EXPECT_EQ(server.count(archivePath), 0);
    EXPECT_FALSE(QFileInfo::exists(path("base/OpenCode/Runtime")));
}

TEST_F(OpenCodeInstallerTest, RefusedAnswersLeaveNothingBehindAndTheNextCallStartsOver)
{
    const QByteArray good = archive({{"bin/opencode", "#!/bin/sh\n"}});
    struct Case
    {
        const char *name;
        HttpsFake::Answer answer;
        QByteArray expectedDigestOf;
    };
    const Case cases[] = {
        {"not found", {404, good, {}}, good},
        {"other bytes", {200, good + "tampered", {}}, good},
        {"server error", {500, {}, {}}, good},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(archivePath, c.answer);
        installer->setArchiveDigest(sha256Hex(c.expectedDigestOf));
        EXPECT_EQ(executable(), std::unexpected(notVerified));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(installer->installFolder()));
    }
    serve(good);
    EXPECT_TRUE(executable());
}

TEST_F(OpenCodeInstallerTest, AnArchiveWithoutTheProgramKeepsThePreviousInstallAndOtherVersions)
{
    serve(archive({{"bin/opencode", "#!/bin/sh\necho old\n"}}));
    const auto installed = executable();
    ASSERT_TRUE(installed);
    const QString other = path("base/OpenCode/Runtime/2.0.28-cli-linux-x64-baseline");
    QDir().mkpath(other);
    QFile(other + "/opencode").open(QIODevice::WriteOnly);

    // The marker no longer matches, so a download follows; its archive lacks the program.
    QFile marker(installer->installFolder() + "/sha256");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write(QByteArray(64, '0'));
    marker.close();
    serve(archive({{"bin/elsewhere", "x"}}));
    EXPECT_EQ(executable(), std::unexpected(notInstalled));
    QFile program(*installed);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), "#!/bin/sh\necho old\n");
    EXPECT_TRUE(QFileInfo::exists(other + "/opencode"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(OpenCodeInstallerTest, ConcurrentCallersShareOneDownload)
{
    serve(archive({{"bin/opencode", "#!/bin/sh\n"}}));
    auto a = installer->executable();
    auto b = installer->executable();
    ASSERT_TRUE(finishes(a));
    ASSERT_TRUE(finishes(b));
    const auto first = resultOf(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(resultOf(b), first);
    EXPECT_EQ(server.count(archivePath), 1);
    // A later call re-checks the marker and downloads nothing.
    EXPECT_EQ(executable(), first);
    EXPECT_EQ(server.count(archivePath), 1);
}

TEST_F(OpenCodeInstallerTest, AStuckTarIsEndedAfterThirtySeconds)
{
    const QString pidFile = path("tar.pid");
    QFile fake(path("tar"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 600\n");
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    installer->setTarProgram(path("tar"));
    serve(archive({{"bin/opencode", "#!/bin/sh\n"}}));

    Platform::ManualClock clock;
    Platform::Clock::setCurrent(&clock);
    auto task = installer->executable();
    // Wall time for the download and the launch; the clock moves only once the child runs.
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo(pidFile).size() > 0; }));
    clock.advance(std::chrono::seconds(29));
    spin(200);
    EXPECT_FALSE(task.isReady());
    EXPECT_TRUE(advanceUntil(clock, [&]() { return task.isReady(); }, std::chrono::milliseconds(500), 100));
    Platform::Clock::setCurrent(nullptr);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(resultOf(task), std::unexpected(notInstalled));
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    EXPECT_EQ(::kill(pid.readAll().trimmed().toInt(), 0), -1);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(OpenCodeInstallerTest, TheHostOwnsTheInstallersAndComputerUseIsUnavailableHere)
{
    RuntimeHost host(path("base"), nullptr, nullptr);
    EXPECT_EQ(host.openCode().root(), path("base/OpenCode"));
    // The host installs the version the adapter looks for.
    EXPECT_EQ(host.openCode().version(), OpenCodeProgram::version());
    EXPECT_EQ(host.computerUseInstaller().root(), path("base/OpenCode/ComputerUse"));
    auto task = host.computerUse();
    ASSERT_TRUE(finishes(task));
    EXPECT_EQ(resultOf(task), std::unexpected(Failure::message(ComputerUseInstaller::unavailableText())));

    // The archive digest comes from the settings; the registry is one of the vendor hosts.
    const QByteArray bytes = archive({{"bin/opencode", "#!/bin/sh\n"}});
    const QByteArray hostArchivePath = "/@opencode/cli-linux-x64-baseline/-/cli-linux-x64-baseline-" + OpenCodeProgram::version().toUtf8() + ".tgz";
    server.answer(hostArchivePath, {200, bytes, {}});
    Platform::Settings::standard().setValue("openCodeArchiveDigest", sha256Hex(bytes));
    RuntimeHost configured(path("other"), nullptr, nullptr);
    configured.vendorClient().setSslConfiguration(HttpsFake::clientConfiguration());
    VendorHosts hosts;
    hosts.npmRegistry = server.host();
    configured.setVendorHosts(hosts);
    auto installing = configured.openCode().executable();
    ASSERT_TRUE(finishes(installing));
    const auto installed = resultOf(installing);
    EXPECT_EQ(installed, path("other/OpenCode/Runtime/") + OpenCodeProgram::installFolderName() + "/opencode");
    // What the installer put there is what the adapter finds and runs.
    ASSERT_TRUE(installed);
    EXPECT_EQ(OpenCodeProgram::installedExecutable(path("other/OpenCode")), std::optional<QString>(*installed));
}

// Random rounds of damaged installs, failing registries and failing tar: after every call the
// install folder is either absent or complete, nothing is left behind, and a download happens
// exactly when the folder was not intact.
TEST_F(OpenCodeInstallerTest, SoakWithInjectedFaultsKeepsTheInstallFolderWholeOrAbsent)
{
    QFile failingTar(path("failing-tar"));
    ASSERT_TRUE(failingTar.open(QIODevice::WriteOnly));
    failingTar.write("#!/bin/sh\nexit 1\n");
    failingTar.close();
    failingTar.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray good = archive({{"bin/opencode", "#!/bin/sh\necho good\n"}});
    const QByteArray empty = archive({{"bin/nothing", "x"}});
    const QString folder = installer->installFolder();
    const QString program = folder + "/opencode";
    const auto intact = [&]() {
        return QFileInfo(program).isExecutable() && contents(folder + "/sha256") == sha256Hex(program)->toUtf8();
    };
    installer->setArchiveDigest(sha256Hex(good));

    std::mt19937 random(20261217);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int fault = int(random() % 10);
        server.answer(archivePath, {200, good, {}});
        installer->setTarProgram("/usr/bin/tar");
        bool archiveWorks = true;
        switch (fault) {
        case 1: server.answer(archivePath, {404, good, {}}); archiveWorks = false; break;
        case 2: server.answer(archivePath, {500, {}, {}}); archiveWorks = false; break;
        case 3: server.answer(archivePath, {200, good + "x", {}}); archiveWorks = false; break;
        case 4: // right digest, no program inside
            server.answer(archivePath, {200, empty, {}});
            installer->setArchiveDigest(sha256Hex(empty));
            archiveWorks = false;
            break;
        case 5: if (QFileInfo::exists(folder)) { QFile m(folder + "/sha256"); m.open(QIODevice::Append); m.write("0"); } break;
        case 6: if (QFileInfo::exists(program)) { QFile p(program); p.open(QIODevice::Append); p.write("\n"); } break;
        case 7: QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner); break;
        case 8: QDir(folder).removeRecursively(); break;
        case 9: installer->setTarProgram(path("failing-tar")); archiveWorks = false; break;
        default: break;
        }
        const bool wasIntact = QFileInfo::exists(folder) && intact();
        const int downloadsBefore = server.count(archivePath);
        const auto answer = executable();
        installer->setArchiveDigest(sha256Hex(good));

        EXPECT_EQ(server.count(archivePath) - downloadsBefore, wasIntact ? 0 : 1);
        if (wasIntact || archiveWorks) {
            ASSERT_EQ(answer, program);
            EXPECT_TRUE(intact());
        } else {
            EXPECT_TRUE(answer == std::unexpected(notVerified) || answer == std::unexpected(notInstalled));
        }
        EXPECT_TRUE(!QFileInfo::exists(folder) || intact());
        EXPECT_EQ(leftovers(), QStringList());
    }
}
