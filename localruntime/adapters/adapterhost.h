#pragma once

#include "localruntime/clienvironment.h"
#include "localruntime/processreaper.h"

#include "localruntime/failure.h"

#include "runtime/runtimeharness.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace AgentRuntime {
class RuntimeGateway;
}

namespace LocalRuntime {

class RuntimeHost;

// Where the installed OpenCode program is.
struct OpenCodeExecutable
{
    QString path;
};

// The agent's endpoint on the application's MCP tool server: where it is and its bearer token.
struct AdapterEndpoint
{
    QString url;
    QString token;
};

// What the command-line adapters use of the shared runtime host: where agents' working folders
// live, the command-line environment, the reaper that tags every child, and the tool server's
// endpoint for an agent (none when there is no tool server or it cannot start). Owned by the
// caller and outliving every adapter made from it.
struct AdapterHost
{
    ProcessReaper *reaper = nullptr;
    QString agentsDirectory;
    CLIEnvironment cli;
    std::function<QCoro::Task<std::optional<AdapterEndpoint>>(QString agentId)> endpoint;
    // The own harness: the application's way to the hosted model gateway, the OpenCode
    // installation root and its program (installed on first use).
    std::shared_ptr<AgentRuntime::RuntimeGateway> gateway;
    QString openCodeRoot;
    std::function<QCoro::Task<std::expected<OpenCodeExecutable, Failure>>()> openCodeExecutable;

    // The first executable file of the harness's program in the search folders; always none for
    // the application's own harness.
    std::optional<QString> executablePath(AgentRuntime::RuntimeHarness harness) const;
    // The agent's working folder; none for an id that is not one plain folder name, so that no
    // agent id reaches outside the agents' folder.
    std::optional<QString> agentDirectory(const QString &agentId) const;
};

// The adapters' view of the application's runtime host: its reaper, folders, environment and
// tool server. The host must outlive the value and every adapter made with it.
AdapterHost adapterHostFor(RuntimeHost &host);

// Why an adapter cannot start for an agent whose id is no plain folder name.
QString invalidAgentFolderText();

} // namespace LocalRuntime
