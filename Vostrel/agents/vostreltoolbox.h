#pragma once

#include "Vostrel/agents/agenttool.h"

#include "localruntime/toolserver.h"

#include <QtCore/QPointer>

#include <functional>
#include <utility>

namespace Vostrel {

class Agent;
class AgentsManager;

// The application's tools as the harnesses reach them through the tool server: it lists the
// catalogue and runs each call on the main thread for the calling agent, stamping the call with
// the agent's current reply. It keeps no state between calls.
class VostrelToolbox final : public LocalRuntime::ToolServer::Toolbox
{
public:
    using Catalogue = std::function<QList<AgentTool>(AgentsManager &manager)>;
    using Outcome = std::pair<QMap<QString, JSONValue>, bool>; // result map, ends the turn
    using Runner = std::function<QCoro::Task<Outcome>(FunctionCallPart call, Agent *agent, AgentsManager &manager)>;

    // Without a catalogue and runner, those of the agent tools.
    explicit VostrelToolbox(AgentsManager *manager, Catalogue catalogue = {}, Runner runner = {});

    QCoro::Task<QList<LocalRuntime::ToolServer::Tool>> listTools() override;
    QCoro::Task<std::expected<LocalRuntime::ToolServer::Result, QString>> callTool(QString name, QByteArray arguments,
                                                                                    std::optional<QString> agentId) override;

private:
    QPointer<AgentsManager> m_manager;
    Catalogue m_catalogue;
    Runner m_runner;
};

// The catalogue of the application's tools, in family order. The agent tools are not part of
// this build yet: the catalogue is what exists, and every other name is an unknown function.
QList<AgentTool> toolCatalogue(AgentsManager &manager);
QCoro::Task<VostrelToolbox::Outcome> runAppTool(FunctionCallPart call, Agent *agent, AgentsManager &manager);

} // namespace Vostrel
