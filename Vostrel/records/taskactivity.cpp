#include "Vostrel/records/taskactivity.h"

#include "platform/try.h"

#include <QtCore/QHashFunctions>

namespace Vostrel {

QString TaskActivity::Kind::rawValue() const
{
    return isAgent() ? QStringLiteral("agent") : QStringLiteral("user");
}

TaskActivity::TaskActivity(QString id, QString taskId, std::optional<QString> userId, Kind kind,
                           Platform::Date createdAt, std::optional<Platform::Date> finishedAt)
    : m_id(std::move(id)), m_taskId(std::move(taskId)), m_userId(std::move(userId)), m_kind(std::move(kind)),
      m_createdAt(createdAt), m_finishedAt(finishedAt)
{
}

std::expected<TaskActivity, Platform::RowError> TaskActivity::fromRow(const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    const QString taskId = VTRY(row.getString(u"task_id"));
    const QString kindText = VTRY(row.getString(u"kind"));
    const std::optional<QString> userId = VTRY(row.getStringOptional(u"user_id"));

    // Only the exact text "agent" is agent work; every other kind is a user event.
    std::optional<Kind> kind;
    if (kindText == u"agent")
        kind = Kind::agent(VTRY(row.getJSON<TaskAgentActivity>(u"data")));
    else
        kind = Kind::user(VTRY(row.getJSON<TaskUserActivity>(u"data")));

    const Platform::Date createdAt = VTRY(row.getDate(u"created_at"));
    const std::optional<Platform::Date> finishedAt = VTRY(row.getDateOptional(u"finished_at"));
    return TaskActivity(id, taskId, userId, *kind, createdAt, finishedAt);
}

size_t qHash(const TaskActivity::Kind &kind, size_t seed) noexcept
{
    if (const TaskAgentActivity *agent = kind.agentActivity())
        return qHash(*agent, qHashMulti(seed, 0));
    return qHash(*kind.userActivity(), qHashMulti(seed, 1));
}

size_t qHash(const TaskActivity &activity, size_t seed) noexcept
{
    seed = qHashMulti(seed, activity.id(), activity.taskId(), activity.userId().has_value(),
                      activity.userId().value_or(QString()));
    seed = qHash(activity.kind(), seed);
    seed = Platform::qHash(activity.createdAt(), seed);
    seed = qHashMulti(seed, activity.finishedAt().has_value());
    if (const auto finished = activity.finishedAt())
        seed = Platform::qHash(*finished, seed);
    return seed;
}

} // namespace Vostrel
