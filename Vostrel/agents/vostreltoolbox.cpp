#include "Vostrel/agents/vostreltoolbox.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/store/datamanager.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace Vostrel {

QList<AgentTool> toolCatalogue(AgentsManager &)
{
    return {};
}

QCoro::Task<VostrelToolbox::Outcome> runAppTool(FunctionCallPart, Agent *, AgentsManager &)
{
    co_return VostrelToolbox::Outcome{{{QStringLiteral("success"), JSONValue::boolean(false)},
                                       {QStringLiteral("error"), JSONValue::string(QStringLiteral("Unknown function"))}},
                                      false};
}

VostrelToolbox::VostrelToolbox(AgentsManager *manager, Catalogue catalogue, Runner runner)
    : m_manager(manager)
    , m_catalogue(catalogue ? std::move(catalogue) : Catalogue(toolCatalogue))
    , m_runner(runner ? std::move(runner) : Runner(runAppTool))
{
}

QCoro::Task<QList<LocalRuntime::ToolServer::Tool>> VostrelToolbox::listTools()
{
    QList<LocalRuntime::ToolServer::Tool> tools;
    if (!m_manager)
        co_return tools;
    for (const AgentTool &tool : m_catalogue(*m_manager)) {
        const QJsonValue schema = Schema::object(tool.parameters, tool.optionalParameters).jsonSchema().toJson();
        if (!schema.isObject())
            continue;
        tools.append({tool.name, tool.description,
                      QString::fromUtf8(QJsonDocument(schema.toObject()).toJson(QJsonDocument::Compact))});
    }
    co_return tools;
}

QCoro::Task<std::expected<LocalRuntime::ToolServer::Result, QString>> VostrelToolbox::callTool(QString name, QByteArray arguments,
                                                                                                std::optional<QString> agentId)
{
    if (!m_manager)
        co_return std::unexpected(QStringLiteral("Vostrel isn't ready yet. Please try again."));
    AgentsManager &manager = *m_manager;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(arguments, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        co_return std::unexpected(QStringLiteral("The tool's arguments are not a JSON object."));
    const auto decoded = JSONValue::fromJson(document.object());
    if (!decoded)
        co_return std::unexpected(QStringLiteral("The tool's arguments are not a JSON object."));

    Agent *agent = nullptr;
    if (agentId) {
        if (DataManager *data = manager.dataManager())
            agent = data->allAgents().value(*agentId);
    }
    FunctionCallPart call{name, decoded->objectValue(), std::nullopt};
    if (agent && agent->turn())
        call.sourceId = agent->turn()->replyId();

    auto task = m_runner(std::move(call), agent, manager);
    const Outcome outcome = co_await task;

    const QJsonValue result = JSONValue::object(outcome.first).toJson();
    if (!result.isObject())
        co_return std::unexpected(QStringLiteral("The tool's result could not be written."));
    const QString text = QString::fromUtf8(QJsonDocument(result.toObject()).toJson(QJsonDocument::Indented)).trimmed();
    const auto success = outcome.first.constFind(QStringLiteral("success"));
    if (success != outcome.first.constEnd() && success->kind() == JSONValue::Kind::boolean && !success->boolValue())
        co_return std::unexpected(text);
    co_return LocalRuntime::ToolServer::Result{text, outcome.second};
}

} // namespace Vostrel
