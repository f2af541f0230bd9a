#include "Vostrel/agents/agentwork.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/records/task.h"

namespace Vostrel {

Agent *AgentWork::agentObject() const
{
    const auto *agent = std::get_if<QPointer<Agent>>(&m_value);
    return agent ? agent->data() : nullptr;
}

QString AgentWork::id() const
{
    if (const MCPWork *work = mcpWork())
        return work->task ? work->task->id() : QString();
    const Agent *agent = agentObject();
    return agent ? agent->id() : QString();
}

QString AgentWork::title() const
{
    if (const MCPWork *work = mcpWork()) {
        if (work->activity) {
            if (const TaskAgentActivity *activity = work->activity->kind().agentActivity()) {
                if (!activity->steps().isEmpty())
                    return activity->steps().last().text();
            }
        }
        return work->task ? work->task->displayTitle() : QStringLiteral("New Task");
    }
    const Agent *agent = agentObject();
    return agent ? agent->activityText() : QString();
}

QString AgentWork::summaryTitle(const QList<AgentWork> &works)
{
    if (works.size() == 1)
        return works.first().title();
    return QString::number(works.size()) + QStringLiteral(" agents working");
}

} // namespace Vostrel
