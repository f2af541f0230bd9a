#include "localruntime/adapters/adapterhost.h"

#include "localruntime/opencode/opencodeprogram.h"
#include "localruntime/runtimehost.h"
#include "localruntime/toolserver.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

namespace LocalRuntime {

std::optional<QString> AdapterHost::executablePath(AgentRuntime::RuntimeHarness harness) const
{
    QString name;
    switch (harness) {
    case AgentRuntime::RuntimeHarness::vostrel: return std::nullopt;
    case AgentRuntime::RuntimeHarness::claudeCode: name = QStringLiteral("claude"); break;
    case AgentRuntime::RuntimeHarness::codex: name = QStringLiteral("codex"); break;
    case AgentRuntime::RuntimeHarness::cursor: name = QStringLiteral("cursor-agent"); break;
    }
    for (const QString &directory : cli.searchDirectories()) {
        // Only absolute folders: a relative one would resolve against the agent's working folder.
        if (!QDir::isAbsolutePath(directory))
            continue;
        const QFileInfo file(QDir(directory).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QString> AdapterHost::agentDirectory(const QString &agentId) const
{
    if (agentId.isEmpty() || agentId == QLatin1String(".") || agentId == QLatin1String("..") || agentId.contains(QLatin1Char('/'))
        || agentId.contains(QChar(0)))
        return std::nullopt;
    return QDir(agentsDirectory).filePath(agentId);
}

QString invalidAgentFolderText()
{
    return QStringLiteral("This agent's folder name isn't valid.");
}

AdapterHost adapterHostFor(RuntimeHost &host)
{
    AdapterHost adapters;
    adapters.reaper = &host.reaper();
    adapters.agentsDirectory = host.agentsDirectory();
    adapters.cli = host.cli();
    QPointer<RuntimeHost> guarded(&host);
    adapters.endpoint = [guarded](QString agentId) -> QCoro::Task<std::optional<AdapterEndpoint>> {
        if (!guarded || !guarded->toolServer())
            co_return std::nullopt;
        // A failed endpoint is no failure of the turn: the agent runs without the app's tools.
        auto task = guarded->toolServer()->endpoint(agentId);
        const auto endpoint = co_await task;
        if (!endpoint)
            co_return std::nullopt;
        co_return AdapterEndpoint{endpoint->url, endpoint->token};
    };
    adapters.gateway = host.gateway();
    adapters.openCodeRoot = QDir(host.directory()).filePath(QStringLiteral("OpenCode"));
    adapters.openCodeExecutable = [root = adapters.openCodeRoot]() -> QCoro::Task<std::expected<OpenCodeExecutable, Failure>> {
        const std::optional<QString> installed = OpenCodeProgram::installedExecutable(root);
        if (!installed)
            co_return std::unexpected(Failure::message(OpenCodeProgram::notInstalledText()));
        co_return OpenCodeExecutable{*installed};
    };
    return adapters;
}

} // namespace LocalRuntime
