// What outside agents are working on, and the timer that retires activities gone quiet.

#include "Vostrel/agents/mcpmanager.h"

#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"

#include <algorithm>
#include <cmath>

namespace Vostrel {

namespace {

const TaskAgentActivity *outsideAgentActivity(const TaskActivity &activity)
{
    const TaskAgentActivity *agent = activity.kind().agentActivity();
    return agent && !agent->identity().agentId() ? agent : nullptr;
}

Platform::Date cutoffFor(const Platform::Date &checkedAt)
{
    return checkedAt.addingSeconds(-double(MCPManager::freshness.count()));
}

} // namespace

Platform::Date MCPManager::lastSeen(const TaskActivity &activity)
{
    if (const TaskAgentActivity *agent = activity.kind().agentActivity(); agent && !agent->steps().isEmpty())
        return agent->steps().last().date();
    return activity.createdAt();
}

void MCPManager::setActivityCheckedAt(const Platform::Date &date)
{
    if (m_activityCheckedAt == date)
        return;
    m_activityCheckedAt = date;
    Q_EMIT activityCheckedAtChanged();
}

std::optional<MCPWork> MCPManager::workForTask(Task &task, const Platform::Date &cutoff) const
{
    const QList<MCPWake> pending = pendingWakes(task);
    if (!pending.isEmpty())
        return MCPWork{&task, pending.first().agent, std::nullopt};
    const QList<TaskActivity> activities = task.activities();
    for (auto it = activities.crbegin(); it != activities.crend(); ++it) {
        const TaskAgentActivity *agent = outsideAgentActivity(*it);
        if (agent && !it->finishedAt() && lastSeen(*it) > cutoff)
            return MCPWork{&task, agent->identity(), *it};
    }
    return std::nullopt;
}

QList<MCPWork> MCPManager::mcpWork() const
{
    QList<MCPWork> result;
    const DataManager *data = dataManager();
    if (!data)
        return result;
    const Platform::Date cutoff = cutoffFor(m_activityCheckedAt);
    for (Task *task : data->allTasks()) {
        if (auto work = workForTask(*task, cutoff))
            result << *work;
    }
    std::sort(result.begin(), result.end(), [](const MCPWork &a, const MCPWork &b) {
        // Works without an activity sort as if created in the most distant future.
        if (a.activity.has_value() != b.activity.has_value())
            return a.activity.has_value();
        if (a.activity && b.activity && a.activity->createdAt() != b.activity->createdAt())
            return a.activity->createdAt() < b.activity->createdAt();
        return a.id() < b.id();
    });
    return result;
}

QList<TaskAgentIdentity> MCPManager::workingAgents(const Task &task) const
{
    const Platform::Date cutoff = cutoffFor(m_activityCheckedAt);
    QList<TaskAgentIdentity> candidates;
    for (const MCPWake &wake : pendingWakes(task))
        candidates << wake.agent;
    for (const TaskActivity &activity : task.activities()) {
        const TaskAgentActivity *agent = outsideAgentActivity(activity);
        if (agent && !activity.finishedAt() && lastSeen(activity) > cutoff)
            candidates << agent->identity();
    }
    QList<TaskAgentIdentity> result;
    QSet<QString> seen;
    for (const TaskAgentIdentity &identity : candidates) {
        const QString name = identity.name().normalized(QString::NormalizationForm_C);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        result << identity;
    }
    return result;
}

std::optional<Platform::Date> MCPManager::oldestActivityDate() const
{
    std::optional<Platform::Date> oldest;
    for (const MCPWork &work : mcpWork()) {
        if (!work.activity)
            continue;
        const Platform::Date seen = lastSeen(*work.activity);
        if (!oldest || seen < *oldest)
            oldest = seen;
    }
    return oldest;
}

void MCPManager::scheduleStaleCheck()
{
    // Watch what the computation reads; the first change re-runs it once, later on the loop.
    for (const QMetaObject::Connection &connection : std::as_const(m_staleWatch))
        QObject::disconnect(connection);
    m_staleWatch.clear();
    const QPointer<MCPManager> self(this);
    auto again = [self] {
        if (!self || self->m_staleWatch.isEmpty())
            return;
        for (const QMetaObject::Connection &connection : std::as_const(self->m_staleWatch))
            QObject::disconnect(connection);
        self->m_staleWatch.clear();
        QMetaObject::invokeMethod(self, [self] {
            if (self)
                self->scheduleStaleCheck();
        }, Qt::QueuedConnection);
    };
    m_staleWatch << connect(this, &MCPManager::wakesChanged, this, again)
                 << connect(this, &MCPManager::activityCheckedAtChanged, this, again)
                 << connect(this, &MCPManager::dataManagerChanged, this, again);
    if (DataManager *data = dataManager()) {
        m_staleWatch << connect(data, &DataManager::allTasksChanged, this, again);
        for (Task *task : data->allTasks())
            m_staleWatch << connect(task, &Task::activitiesChanged, this, again);
    }

    m_staleTimer.cancel();
    const std::optional<Platform::Date> oldest = oldestActivityDate();
    if (!oldest) {
        m_staleTimer = {};
        return;
    }
    const double seconds = Platform::Clock::current().now().secondsTo(*oldest) + double(freshness.count());
    const auto delay = std::chrono::milliseconds(std::max<qint64>(0, qint64(std::ceil(seconds * 1000.0))));
    m_staleTimer = Platform::Clock::current().schedule(delay, this, [self] {
        if (self)
            self->setActivityCheckedAt(Platform::Clock::current().now());
    });
}

} // namespace Vostrel
