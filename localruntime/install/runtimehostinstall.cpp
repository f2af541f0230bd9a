// The runtime host's install, update and release checks of the command-line agents.
#include "localruntime/runtimehost.h"

#include "localruntime/install/computeruseinstaller.h"
#include "localruntime/install/filedigest.h"
#include "localruntime/install/harnessinstall.h"

#include "runtime/computeruse.h"
#include "runtime/runtimeharness.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkRequest>

namespace LocalRuntime {

Q_DECLARE_LOGGING_CATEGORY(lcInstall)

using AgentRuntime::RuntimeHarness;

namespace {

QString downloadFailure(RuntimeHarness harness)
{
    return QStringLiteral("Couldn't download ") + installerName(harness) + QStringLiteral(". Check your connection and try again.");
}

QString installFailure(RuntimeHarness harness)
{
    return QStringLiteral("Couldn't install ") + installerName(harness) + QStringLiteral(". Please try again.");
}

QString checkFailure(RuntimeHarness harness)
{
    return QStringLiteral("Couldn't check for ") + harnessDisplayName(harness)
           + QStringLiteral(" updates. Check your connection and try again.");
}

// Removes the script's private folder on every way out.
struct ScriptFolder
{
    QString path;
    ~ScriptFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

} // namespace

QCoro::Task<std::expected<AgentRuntime::ComputerUse, Failure>> RuntimeHost::computerUse()
{
    auto task = m_computerUseInstaller->computerUse();
    const auto executable = co_await task;
    if (!executable)
        co_return std::unexpected(executable.error());
    co_return AgentRuntime::ComputerUse{QUrl::fromLocalFile(*executable)};
}

QCoro::Task<std::expected<void, Failure>> RuntimeHost::install(RuntimeHarness harness)
{
    if (isInstalled(harness))
        co_return std::expected<void, Failure>();
    QPointer<RuntimeHost> self(this);
    auto running = runInstaller(harness, std::nullopt);
    const auto ran = co_await running;
    if (!ran)
        co_return std::unexpected(ran.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    if (!self->isInstalled(harness))
        co_return std::unexpected(Failure::message(QStringLiteral("Couldn't install ") + harnessDisplayName(harness)
                                                   + QStringLiteral(". Please try again.")));
    co_return std::expected<void, Failure>();
}

QCoro::Task<std::expected<void, Failure>> RuntimeHost::runInstaller(RuntimeHarness harness, std::optional<QString> version)
{
    const auto url = installScriptURL(harness, m_vendorHosts);
    const auto host = installScriptHost(harness, m_vendorHosts);
    if (!url || !host)
        co_return std::expected<void, Failure>();
    QPointer<RuntimeHost> self(this);
    QNetworkRequest request(*url);
    request.setTransferTimeout(60'000);
    auto fetching = m_vendorClient->fetch(request, "GET", {}, maxInstallScriptBytes);
    const auto answer = co_await fetching;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    if (answer->oversize || !isAcceptableInstallScript(answer->status, answer->finalURL, *host, answer->body)) {
        qCWarning(lcInstall) << "Refused the install script of" << installerName(harness) << "from"
                             << answer->finalURL.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) << "status" << answer->status;
        co_return std::unexpected(Failure::message(downloadFailure(harness)));
    }

    ScriptFolder folder;
    const QString path = QDir::tempPath() + QStringLiteral("/VostrelInstaller-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (auto created = createPrivateDirectory(path); !created)
        co_return std::unexpected(created.error());
    folder.path = path;
    const QString script = path + QStringLiteral("/install.sh");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(answer->body) != answer->body.size() || !file.flush())
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't write %1: %2").arg(script, file.errorString())));
    file.close();
    // Whoever reads the log can tell afterwards exactly which script ran.
    qCInfo(lcInstall).noquote() << "Running the install script of" << installerName(harness) << "from"
                                << answer->finalURL.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) << "sha256"
                                << sha256Hex(answer->body);

    Environment environment = m_cli.environment();
    const Environment extra = installerEnvironment(harness);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        environment.insert(it.key(), it.value());
    QStringList arguments{script};
    arguments += installerArguments(harness, version);
    auto running = runSetupCommand(installerShell(harness), arguments, environment, std::chrono::seconds(600));
    const auto ran = co_await running;
    if (!ran)
        co_return std::unexpected(ran.error());
    if (ran->status != 0)
        co_return std::unexpected(Failure::message(installFailure(harness)));
    co_return std::expected<void, Failure>();
}

QCoro::Task<std::expected<Version, Failure>> RuntimeHost::latestVersion(RuntimeHarness harness)
{
    const auto url = latestReleaseURL(harness, m_vendorHosts);
    if (!url)
        co_return std::unexpected(Failure::message(checkFailure(harness)));
    QNetworkRequest request(*url);
    request.setTransferTimeout(15'000);
    request.setRawHeader("User-Agent", "Vostrel");
    // A release answer is small; a larger one is not a release answer.
    auto fetching = m_vendorClient->fetch(request, "GET", {}, 4 * 1024 * 1024);
    const auto answer = co_await fetching;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (answer->status != 200 || answer->oversize)
        co_return std::unexpected(Failure::message(checkFailure(harness)));
    const auto version = latestReleaseVersion(answer->body, harness);
    if (!version)
        co_return std::unexpected(Failure::message(checkFailure(harness)));
    co_return *version;
}

QCoro::Task<std::expected<std::optional<QString>, Failure>> RuntimeHost::availableUpdate(RuntimeHarness harness)
{
    const auto program = executableURL(harness);
    if (!program || !isSelfManagedInstall(*program, harness))
        co_return std::optional<QString>();
    QPointer<RuntimeHost> self(this);
    auto checking = latestVersion(harness);
    const auto latest = co_await checking;
    if (!latest)
        co_return std::unexpected(latest.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    auto reading = self->installedVersion(*program);
    const auto installed = co_await reading;
    if (!installed)
        co_return std::unexpected(installed.error());
    if (isOlder(*installed, *latest))
        co_return std::optional<QString>(versionText(*latest));
    co_return std::optional<QString>();
}

QCoro::Task<std::expected<void, Failure>> RuntimeHost::update(RuntimeHarness harness)
{
    const QString name = harnessDisplayName(harness);
    const auto program = executableURL(harness);
    if (!program || !isSelfManagedInstall(*program, harness))
        co_return std::unexpected(Failure::message(name + QStringLiteral(" can't be updated from Vostrel. Update it the way you installed it.")));
    QPointer<RuntimeHost> self(this);
    auto checking = latestVersion(harness);
    const auto latest = co_await checking;
    if (!latest)
        co_return std::unexpected(latest.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    auto reading = self->installedVersion(*program);
    const auto installed = co_await reading;
    if (!installed)
        co_return std::unexpected(installed.error());
    if (!isOlder(*installed, *latest))
        co_return std::expected<void, Failure>();
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    auto running = self->runInstaller(harness, versionText(*latest));
    const auto ran = co_await running;
    if (!ran)
        co_return std::unexpected(ran.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    auto rereading = self->installedVersion(*program);
    const auto now = co_await rereading;
    if (!now)
        co_return std::unexpected(now.error());
    if (isOlder(*now, *latest))
        co_return std::unexpected(Failure::message(name + QStringLiteral(" wasn't updated. Please try again.")));
    co_return std::expected<void, Failure>();
}

} // namespace LocalRuntime
