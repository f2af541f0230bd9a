// What the agents hub keeps waiting for the user's confirmation, and the delegation it asks about.

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/store/datamanager.h"

namespace Vostrel {

namespace {

// Stores `value` in `slot`; a record destroyed while it waits clears the slot and says so.
template<typename T>
void setWatched(AgentsManager *self, QPointer<T> &slot, T *value, void (AgentsManager::*changed)())
{
    if (slot == value)
        return;
    if (slot)
        QObject::disconnect(slot, &QObject::destroyed, self, nullptr);
    slot = value;
    if (value)
        QObject::connect(value, &QObject::destroyed, self, changed);
    Q_EMIT(self->*changed)();
}

} // namespace

Agent *AgentsManager::agentToDelete() const
{
    return m_agentToDelete;
}

void AgentsManager::setAgentToDelete(Agent *agent)
{
    setWatched(this, m_agentToDelete, agent, &AgentsManager::agentToDeleteChanged);
}

AgentConversation *AgentsManager::groupToDelete() const
{
    return m_groupToDelete;
}

void AgentsManager::setGroupToDelete(AgentConversation *group)
{
    setWatched(this, m_groupToDelete, group, &AgentsManager::groupToDeleteChanged);
}

Agent *AgentsManager::agentToReset() const
{
    return m_agentToReset;
}

void AgentsManager::setAgentToReset(Agent *agent)
{
    setWatched(this, m_agentToReset, agent, &AgentsManager::agentToResetChanged);
}

Agent *AgentsManager::agentToArchive() const
{
    return m_agentToArchive;
}

void AgentsManager::setAgentToArchive(Agent *agent)
{
    setWatched(this, m_agentToArchive, agent, &AgentsManager::agentToArchiveChanged);
}

std::optional<AgentsManager::Delegation> AgentsManager::delegationToConfirm() const
{
    if (!m_delegationToConfirm || !m_delegationToConfirm->task || !m_delegationToConfirm->agent)
        return std::nullopt;
    return m_delegationToConfirm;
}

void AgentsManager::setDelegationToConfirm(Task *task, Agent *agent)
{
    if (!task || !agent) {
        clearDelegationToConfirm();
        return;
    }
    if (m_delegationToConfirm && m_delegationToConfirm->task == task && m_delegationToConfirm->agent == agent)
        return;
    clearDelegationToConfirm();
    m_delegationToConfirm = Delegation{task, agent};
    for (QObject *record : {static_cast<QObject *>(task), static_cast<QObject *>(agent)})
        connect(record, &QObject::destroyed, this, &AgentsManager::clearDelegationToConfirm);
    Q_EMIT delegationToConfirmChanged();
}

void AgentsManager::clearDelegationToConfirm()
{
    if (!m_delegationToConfirm)
        return;
    for (QObject *record : {static_cast<QObject *>(m_delegationToConfirm->task.data()),
                            static_cast<QObject *>(m_delegationToConfirm->agent.data())}) {
        if (record)
            disconnect(record, &QObject::destroyed, this, &AgentsManager::clearDelegationToConfirm);
    }
    m_delegationToConfirm.reset();
    Q_EMIT delegationToConfirmChanged();
}

void AgentsManager::setHarnessAlert(const std::optional<AgentHarness> &harness)
{
    if (m_harnessAlert == harness)
        return;
    m_harnessAlert = harness;
    Q_EMIT harnessAlertChanged();
}

void AgentsManager::assignTasks(const QList<Task *> &tasks, const TaskAssignee &assignee)
{
    DataManager *data = dataManager();
    const std::optional<QString> currentUser = data ? data->currentUserAssigneeId() : std::nullopt;
    QHash<QString, QStringList> delegated;
    QStringList agentOrder;
    for (Task *task : tasks) {
        if (!task)
            continue;
        TaskAssignment assignment = task->assignment();
        const bool wasAwaiting = assignment.isAwaitingAgent();
        const std::optional<TaskAssignment::AIAssignee> before = assignment.aiAssignee();
        assignment.assign(assignee, currentUser);
        task->setAssignment(assignment);
        const std::optional<TaskAssignment::AIAssignee> after = assignment.aiAssignee();
        // Only a task that newly waits for an own agent is handed on.
        if (!assignment.isAwaitingAgent() || (wasAwaiting && before == after))
            continue;
        const QString agentId = after->value();
        if (!delegated.contains(agentId))
            agentOrder.append(agentId);
        delegated[agentId].append(task->id());
    }
    for (const QString &agentId : std::as_const(agentOrder))
        Q_EMIT delegatedTasksDue(agentId, delegated.value(agentId));
}

} // namespace Vostrel
