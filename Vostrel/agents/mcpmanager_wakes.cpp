// Delegated tasks and wakes of outside agents.

#include "Vostrel/agents/mcpmanager.h"

#include "Vostrel/agents/callbackresult.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/store/datamanager.h"
#include "localruntime/clocksleep.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"


namespace Vostrel {

namespace {

bool isOutsideAgentActivity(const TaskActivity &activity)
{
    const TaskAgentActivity *agent = activity.kind().agentActivity();
    return agent && !agent->identity().agentId();
}

bool sameName(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

void MCPManager::setWakes(const QList<MCPWake> &wakes)
{
    if (m_wakes == wakes)
        return;
    m_wakes = wakes;
    Q_EMIT wakesChanged();
}

void MCPManager::setUnresponsiveAgent(const std::optional<QString> &name)
{
    if (m_unresponsiveAgent == name)
        return;
    m_unresponsiveAgent = name;
    Q_EMIT unresponsiveAgentChanged();
}

bool MCPManager::isPendingOutsideDelegation(const TaskAssignment &assignment, StatusCategory category)
{
    const auto assignee = assignment.aiAssignee();
    return assignee && assignee->isMcpAgent() && !assignment.delegatedAt() && category != StatusCategory::done
           && category != StatusCategory::cancelled && category != StatusCategory::active;
}

std::optional<MCPAgent> MCPManager::wakeableAgent(const std::optional<QString> &name) const
{
    if (!name)
        return std::nullopt;
    for (const MCPAgent &agent : agents()) {
        if (agent.delivery && sameName(agent.name, *name))
            return agent;
    }
    return std::nullopt;
}

bool MCPManager::needsCopiedPrompt(const TaskAssignment &assignment, StatusCategory category) const
{
    if (!isPendingOutsideDelegation(assignment, category))
        return false;
    return !wakeableAgent(assignment.aiAssignee()->mcpAgentName());
}

bool MCPManager::wakeWasAnswered(const MCPWake &wake, const Task &task)
{
    for (const TaskActivity &activity : task.activities()) {
        if (isOutsideAgentActivity(activity) && sameName(activity.kind().agentActivity()->identity().name(), wake.agent.name())
            && !wake.knownActivityIds.contains(activity.id()))
            return true;
    }
    return false;
}

QList<MCPWake> MCPManager::pendingWakes(const Task &task) const
{
    QList<MCPWake> result;
    for (const MCPWake &wake : m_wakes) {
        if (wake.taskId == task.id() && !wakeWasAnswered(wake, task))
            result << wake;
    }
    return result;
}

void MCPManager::removeWake(const MCPWake &wake)
{
    QList<MCPWake> kept = m_wakes;
    kept.removeAll(wake);
    setWakes(kept);
}

MCPWake MCPManager::recordWake(const MCPAgent &agent, const Task &task)
{
    MCPWake wake;
    wake.taskId = task.id();
    wake.agent = TaskAgentIdentity(agent.name, std::nullopt, agent.appName);
    for (const TaskActivity &activity : task.activities())
        wake.knownActivityIds.insert(activity.id());
    wake.date = Platform::Clock::current().now();
    setWakes(m_wakes + QList<MCPWake>{wake});
    return wake;
}

QCoro::Task<bool> MCPManager::judgeAfterWindow(QPointer<MCPManager> self, MCPWake wake, MCPAgent agent, QPointer<Task> task)
{
    co_await LocalRuntime::sleepOnClock(answerWindow);
    if (!self)
        co_return false;
    const bool answered = (task && wakeWasAnswered(wake, *task)) || agent.delivery == MCPAgent::Delivery::check;
    if (!answered)
        self->setUnresponsiveAgent(agent.name);
    self->removeWake(wake);
    co_return answered;
}

QCoro::Task<bool> MCPManager::wake(MCPAgent agent, QPointer<Task> task)
{
    if (!task)
        co_return false;
    const MCPWake wake = recordWake(agent, *task);
    auto judging = judgeAfterWindow(QPointer<MCPManager>(this), wake, agent, task);
    const bool answered = co_await judging;
    co_return answered;
}

QCoro::Task<bool> MCPManager::delegateAndWake(MCPAgent agent, QPointer<Task> task, QPointer<UserManager> users)
{
    if (!task)
        co_return false;
    const QPointer<MCPManager> self(this);
    const MCPWake wake = recordWake(agent, *task);
    auto sending = sendDelegateTask(users, agent.name, task ? task->id() : wake.taskId);
    const std::expected<void, QString> sent = co_await sending;
    if (!self)
        co_return false;
    if (!sent) {
        setUnresponsiveAgent(agent.name);
        removeWake(wake);
        co_return false;
    }
    auto judging = judgeAfterWindow(self, wake, agent, task);
    const bool answered = co_await judging;
    co_return answered;
}

QCoro::Task<std::expected<void, QString>> MCPManager::sendDelegateTask(QPointer<UserManager> users, QString agentName,
                                                                       QString taskId)
{
    if (!users)
        co_return std::expected<void, QString>();
    Platform::BackendClient *client = users->backendClient();
    if (!client)
        co_return std::unexpected(QStringLiteral("no backend is configured"));
    CallbackResult<VostrelFunctions::Reply> reply;
    VostrelFunctions::invoke(QStringLiteral("delegate-task"),
                             QJsonObject{{QStringLiteral("agent"), agentName}, {QStringLiteral("taskId"), taskId}}, std::nullopt,
                             *client, this, reply.resolver());
    const VostrelFunctions::Reply answer = co_await reply;
    if (!answer)
        co_return std::unexpected(answer.error().message);
    co_return std::expected<void, QString>();
}

void MCPManager::delegateTask(Task &task, const MCPAgent &agent)
{
    DataManager *data = dataManager();
    QPointer<Status> restore = task.status();
    if (!restore && data)
        restore = data->defaultStatus(task.statusCategory());
    if (data)
        data->setStatusCategory(StatusCategory::active, {&task}, true);

    const QPointer<MCPManager> self(this);
    const QPointer<Task> guarded(&task);
    // Detached: the coroutine runs on after the task object is dropped.
    [](QPointer<MCPManager> self, MCPAgent agent, QPointer<Task> task, QPointer<Status> restore) -> QCoro::Task<> {
        auto delegating = self->delegateAndWake(agent, task, QPointer<UserManager>(self->userManager()));
        const bool answered = co_await delegating;
        if (answered || !self || !task || !restore || task->statusCategory() != StatusCategory::active)
            co_return;
        if (DataManager *data = self->dataManager())
            data->setStatus({task.data()}, *restore);
    }(self, agent, guarded, restore);
}

} // namespace Vostrel
