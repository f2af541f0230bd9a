// Who a task can be assigned to, and who an assignment names.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/records/taskagentidentity.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/workspacemanager.h"

#include <algorithm>

namespace Vostrel {

namespace {

// The active workspace when it is shared by two or more members.
const Workspace *sharedWorkspace(WorkspaceManager *workspaces)
{
    const Workspace *active = workspaces ? workspaces->activeWorkspace() : nullptr;
    return active && active->members().size() >= 2 ? active : nullptr;
}

} // namespace

QList<TaskAssignee> DataManager::assignees() const
{
    QList<TaskAssignee> result;
    for (Agent *agent : agents())
        result.append(TaskAssignee::agent(agent));

    QList<TaskAssignee> outside;
    QSet<TaskAssignee> seen;
    for (const MCPAgent &agent : mcpAgents()) {
        const TaskAssignee assignee =
            TaskAssignee::mcpAgent(agent.name, MCPApp::matchingClientName(agent.clientName()));
        if (!seen.contains(assignee)) {
            seen.insert(assignee);
            outside.append(assignee);
        }
    }
    std::stable_sort(outside.begin(), outside.end(), [](const TaskAssignee &a, const TaskAssignee &b) {
        return a.mcpAgentValue()->name < b.mcpAgentValue()->name;
    });
    result.append(outside);

    if (const Workspace *workspace = sharedWorkspace(workspaceManager())) {
        for (const WorkspaceMember &member : workspace->members())
            result.append(TaskAssignee::member(member));
    }
    return result;
}

std::optional<TaskAssignee> DataManager::resolveAssignee(const TaskAssignment &assignment) const
{
    if (Agent *agent = findAssignedAgent(assignment))
        return TaskAssignee::agent(agent);
    const std::optional<TaskAssignment::AIAssignee> ai = assignment.aiAssignee();
    if (ai && ai->isMcpAgent())
        return mcpAssignee(ai->value());
    return std::nullopt;
}

std::optional<TaskAssignee> DataManager::resolveAssigneeOrMember(const TaskAssignment &assignment) const
{
    if (std::optional<TaskAssignee> assignee = resolveAssignee(assignment))
        return assignee;
    WorkspaceManager *workspaces = workspaceManager();
    const Workspace *active = workspaces ? workspaces->activeWorkspace() : nullptr;
    if (!assignment.assigneeId() || !active)
        return std::nullopt;
    for (const WorkspaceMember &member : active->members()) {
        if (member.id() == *assignment.assigneeId())
            return TaskAssignee::member(member);
    }
    return std::nullopt;
}

TaskAssignee DataManager::mcpAssignee(const QString &name) const
{
    std::optional<MCPApp> app;
    const QList<MCPAgent> connected = allMCPAgents();
    const auto found =
        std::find_if(connected.begin(), connected.end(), [&name](const MCPAgent &agent) { return agent.name == name; });
    if (found != connected.end())
        app = MCPApp::matchingClientName(found->clientName());
    if (!app)
        app = MCPApp::matchingClientName(name);
    return TaskAssignee::mcpAgent(name, app);
}

Icon DataManager::iconForAgentIdentity(const TaskAgentIdentity &identity) const
{
    if (identity.agentId()) {
        if (const Agent *agent = m_agents.value(*identity.agentId()))
            return Icon::agentAvatar(agent->avatar());
    }
    if (const std::optional<MCPApp> app = MCPApp::matchingClientName(identity.app().value_or(identity.name())))
        return app->icon();
    return Icon::symbol(QStringLiteral("ryx.plug.fill"));
}

} // namespace Vostrel
