#pragma once

#include "localruntime/clienvironment.h"
#include "localruntime/install/vendorclient.h"
#include "localruntime/harnessstatus.h"
#include "localruntime/setupcommand.h"
#include "localruntime/processreaper.h"
#include "localruntime/toolserver.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QUrl>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace AgentRuntime {
class RuntimeGateway;
enum class RuntimeHarness;
struct ComputerUse;
} // namespace AgentRuntime

namespace Platform {
class SecretStore;
}

namespace LocalRuntime {

class ComputerUseInstaller;
class OpenCodeInstaller;
struct HarnessUsage;

// The one object through which the application runs local command-line agents: it owns the
// reaper, the command-line environment, the agents' folders and the tool server, and finds each
// harness's program. Created once at start; nothing starts until an agent needs it.
class RuntimeHost : public QObject
{
    Q_OBJECT

public:
    // `directory` is the base folder (the application's support folder joined with "Vostrel").
    // Without a toolbox the host has no tool server and agents run without the application's tools.
    RuntimeHost(QString directory, std::shared_ptr<AgentRuntime::RuntimeGateway> gateway,
                std::shared_ptr<ToolServer::Toolbox> toolbox, QObject *parent = nullptr);
    ~RuntimeHost() override;

    const QString &directory() const { return m_directory; }
    std::shared_ptr<AgentRuntime::RuntimeGateway> gateway() const { return m_gateway; }
    ProcessReaper &reaper() { return m_reaper; }
    const CLIEnvironment &cli() const { return m_cli; }
    QString agentsDirectory() const;
    ToolServer *toolServer() const { return m_toolServer; }

    // The harness's program: "claude", "codex" or "cursor-agent" in the first search folder that
    // holds an executable file of that name; none for the application's own harness.
    std::optional<QString> executableURL(AgentRuntime::RuntimeHarness harness) const;
    std::optional<QString> executableURL(const QString &program) const;
    bool isInstalled(AgentRuntime::RuntimeHarness harness) const;
    static std::optional<QString> programName(AgentRuntime::RuntimeHarness harness);

    // The agent's working folder; none for an id that is not one plain folder name, so that no id
    // reaches outside the agents' folder.
    std::optional<QString> agentDirectory(const QString &agentId) const;

    static QString versionString(const QList<int> &numbers);

    // Runs a short set-up command of an outside program; the host's environment when none given.
    QCoro::Task<std::expected<SetupOutput, Failure>> runSetupCommand(QString executable, QStringList arguments,
                                                                     std::optional<Environment> environment,
                                                                     std::chrono::milliseconds timeout,
                                                                     std::function<void(const QString &)> onOutput = {},
                                                                     CancellationToken cancellation = {});
    // Whether the harness is installed and signed in, asked afresh from its own status command.
    QCoro::Task<std::expected<HarnessStatus, Failure>> status(AgentRuntime::RuntimeHarness harness);
    // Runs the harness's login command; `onAuthorizationURL` gets the first sign-in page address
    // it prints (on one of the harness's sign-in hosts, over https), at most once.
    QCoro::Task<std::expected<void, Failure>> signIn(AgentRuntime::RuntimeHarness harness,
                                                     std::function<void(const QUrl &)> onAuthorizationURL,
                                                     CancellationToken cancellation = {});
    // Runs the harness's logout command, then confirms with a status query.
    QCoro::Task<std::expected<void, Failure>> signOut(AgentRuntime::RuntimeHarness harness);
    // The hosts under which the harness's sign-in pages are served (a setting).
    QStringList signInHosts(AgentRuntime::RuntimeHarness harness) const;
    void setSignInHosts(AgentRuntime::RuntimeHarness harness, QStringList hosts);
    // The first https address in `text` on one of the harness's sign-in hosts.
    std::optional<QUrl> authorizationURL(const QString &text, AgentRuntime::RuntimeHarness harness) const;

    // The version the program prints for "--version".
    QCoro::Task<std::expected<Version, Failure>> installedVersion(QString program);

    // The vendors' hosts for install scripts, release checks, the registry and usage (settings).
    const VendorHosts &vendorHosts() const { return m_vendorHosts; }
    void setVendorHosts(VendorHosts hosts);
    VendorClient &vendorClient() { return *m_vendorClient; }
    OpenCodeInstaller &openCode() { return *m_openCode; }
    ComputerUseInstaller &computerUseInstaller() { return *m_computerUseInstaller; }
    QCoro::Task<std::expected<AgentRuntime::ComputerUse, Failure>> computerUse();

    // Installs a missing harness with its vendor's install script. Runs a downloaded script: only
    // ever called for the user's own install or update action.
    QCoro::Task<std::expected<void, Failure>> install(AgentRuntime::RuntimeHarness harness);
    QCoro::Task<std::expected<void, Failure>> runInstaller(AgentRuntime::RuntimeHarness harness,
                                                           std::optional<QString> version);
    // The newer version on offer for a self-managed install, or none.
    QCoro::Task<std::expected<std::optional<QString>, Failure>> availableUpdate(AgentRuntime::RuntimeHarness harness);
    QCoro::Task<std::expected<void, Failure>> update(AgentRuntime::RuntimeHarness harness);
    QCoro::Task<std::expected<Version, Failure>> latestVersion(AgentRuntime::RuntimeHarness harness);

    // The plan and usage windows of the harness's signed-in account, asked afresh.
    QCoro::Task<std::expected<HarnessUsage, Failure>> usage(AgentRuntime::RuntimeHarness harness);
    // Where Cursor's access token is read from (the user's secret store by default).
    void setCursorTokenStore(Platform::SecretStore *store) { m_cursorTokenStore = store; }

private:
    QCoro::Task<std::expected<HarnessUsage, Failure>> claudeUsageExchange(QString program);
    QCoro::Task<std::expected<HarnessUsage, Failure>> codexUsageExchange(QString program);
    QCoro::Task<std::expected<HarnessUsage, Failure>> cursorUsageExchange(QString program);

    QString m_directory;
    std::shared_ptr<AgentRuntime::RuntimeGateway> m_gateway;
    ProcessReaper m_reaper;
    CLIEnvironment m_cli;
    ToolServer *m_toolServer = nullptr;
    QHash<QString, QStringList> m_signInHosts; // by program name
    VendorHosts m_vendorHosts;
    VendorClient *m_vendorClient = nullptr;
    OpenCodeInstaller *m_openCode = nullptr;
    ComputerUseInstaller *m_computerUseInstaller = nullptr;
    Platform::SecretStore *m_cursorTokenStore = nullptr;
};

} // namespace LocalRuntime
