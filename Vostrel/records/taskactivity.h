#pragma once

#include "Vostrel/records/taskagentactivity.h"
#include "Vostrel/records/taskuseractivity.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QString>

#include <expected>
#include <optional>
#include <variant>

namespace Vostrel {

// One entry of a task's activity thread, a row of `task_activities`: a stretch of agent work
// (written by the application) or a user event (read only). Identified by id; equal when all
// fields are equal.
class TaskActivity
{
public:
    // What the entry records, with its payload; the row keeps the case in `kind` and the
    // payload's JSON in `data`.
    class Kind
    {
    public:
        static Kind agent(TaskAgentActivity activity) { return Kind(std::move(activity)); }
        static Kind user(TaskUserActivity activity) { return Kind(std::move(activity)); }

        bool isAgent() const { return std::holds_alternative<TaskAgentActivity>(m_value); }
        bool isUser() const { return std::holds_alternative<TaskUserActivity>(m_value); }
        // The payload of the case, or null for the other case.
        const TaskAgentActivity *agentActivity() const { return std::get_if<TaskAgentActivity>(&m_value); }
        TaskAgentActivity *agentActivity() { return std::get_if<TaskAgentActivity>(&m_value); }
        const TaskUserActivity *userActivity() const { return std::get_if<TaskUserActivity>(&m_value); }
        // "agent" or "user", the row's `kind` text.
        QString rawValue() const;

        bool operator==(const Kind &) const = default;

    private:
        explicit Kind(std::variant<TaskAgentActivity, TaskUserActivity> value) : m_value(std::move(value)) {}
        std::variant<TaskAgentActivity, TaskUserActivity> m_value;
    };

    TaskActivity(QString id, QString taskId, std::optional<QString> userId, Kind kind,
                 Platform::Date createdAt, std::optional<Platform::Date> finishedAt = std::nullopt);

    QString id() const { return m_id; }
    QString taskId() const { return m_taskId; }
    // For agent work, the user signed in when the work started.
    std::optional<QString> userId() const { return m_userId; }
    const Kind &kind() const { return m_kind; }
    void setKind(const Kind &kind) { m_kind = kind; }
    Platform::Date createdAt() const { return m_createdAt; }
    // When agent work ended; none while it runs.
    std::optional<Platform::Date> finishedAt() const { return m_finishedAt; }
    void setFinishedAt(const std::optional<Platform::Date> &finishedAt) { m_finishedAt = finishedAt; }

    // One `task_activities` row. A `kind` of exactly "agent" reads `data` as agent work;
    // any other text as a user event. `workspace_id` is not read.
    static std::expected<TaskActivity, Platform::RowError> fromRow(const Platform::RowCursor &row);

    bool operator==(const TaskActivity &) const = default;

private:
    QString m_id;
    QString m_taskId;
    std::optional<QString> m_userId;
    Kind m_kind;
    Platform::Date m_createdAt;
    std::optional<Platform::Date> m_finishedAt;
};

size_t qHash(const TaskActivity::Kind &kind, size_t seed = 0) noexcept;
size_t qHash(const TaskActivity &activity, size_t seed = 0) noexcept;

} // namespace Vostrel
