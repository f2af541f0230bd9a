#pragma once

#include "Vostrel/records/mention.h"
#include "Vostrel/records/taskagentidentity.h"
#include "Vostrel/records/taskcommentsegment.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// A comment on a task by a user or an agent, a row of `task_comments`. Its text may hold
// mention links; segments() and mentions() take them apart. Identified by id; equal when all
// six fields are equal.
class TaskComment
{
public:
    TaskComment(QString id, QString taskId, QString text, std::optional<QString> userId,
                std::optional<TaskAgentIdentity> agent, Platform::Date createdAt);

    QString id() const { return m_id; }
    QString taskId() const { return m_taskId; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<TaskAgentIdentity> agent() const { return m_agent; }
    Platform::Date createdAt() const { return m_createdAt; }

    // The text in order as plain runs and mentions; no text segment is empty, and an empty
    // text gives none. Links of unknown kinds stay plain text.
    QList<TaskCommentSegment> segments() const;
    // The distinct mentions (by kind and id) in order of first appearance, each with the
    // title of its first link.
    QList<Mention> mentions() const;

    // One `task_comments` row; the first failing column read fails the whole row.
    static std::expected<TaskComment, Platform::RowError> fromRow(const Platform::RowCursor &row);

    bool operator==(const TaskComment &) const = default;

private:
    QString m_id;
    QString m_taskId;
    QString m_text;
    std::optional<QString> m_userId;
    std::optional<TaskAgentIdentity> m_agent;
    Platform::Date m_createdAt;
};

size_t qHash(const TaskComment &comment, size_t seed = 0) noexcept;

} // namespace Vostrel
