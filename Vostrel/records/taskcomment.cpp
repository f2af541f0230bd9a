#include "Vostrel/records/taskcomment.h"

#include "platform/try.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace Vostrel {

TaskComment::TaskComment(QString id, QString taskId, QString text, std::optional<QString> userId,
                         std::optional<TaskAgentIdentity> agent, Platform::Date createdAt)
    : m_id(std::move(id)), m_taskId(std::move(taskId)), m_text(std::move(text)), m_userId(std::move(userId)),
      m_agent(std::move(agent)), m_createdAt(createdAt)
{
}

QList<TaskCommentSegment> TaskComment::segments() const
{
    QList<TaskCommentSegment> segments;
    qsizetype position = 0;
    QRegularExpressionMatchIterator matches = mentionLinkPattern().globalMatch(m_text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A link whose kind names no mention stays part of the surrounding text.
        const std::optional<Mention> mention = Mention::fromMatch(match);
        if (!mention)
            continue;
        if (match.capturedStart() > position)
            segments.append(TaskCommentSegment::text(m_text.mid(position, match.capturedStart() - position)));
        segments.append(TaskCommentSegment::mention(*mention));
        position = match.capturedEnd();
    }
    if (position < m_text.size())
        segments.append(TaskCommentSegment::text(m_text.mid(position)));
    return segments;
}

QList<Mention> TaskComment::mentions() const
{
    QList<Mention> mentions;
    QSet<QString> seen;
    QRegularExpressionMatchIterator matches = mentionLinkPattern().globalMatch(m_text);
    while (matches.hasNext()) {
        const std::optional<Mention> mention = Mention::fromMatch(matches.next());
        if (!mention)
            continue;
        const QString key = toString(mention->kind) + u'/' + mention->id;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        mentions.append(*mention);
    }
    return mentions;
}

std::expected<TaskComment, Platform::RowError> TaskComment::fromRow(const Platform::RowCursor &row)
{
    QString id = VTRY(row.getString(u"id"));
    QString taskId = VTRY(row.getString(u"task_id"));
    QString text = VTRY(row.getString(u"text"));
    std::optional<QString> userId = VTRY(row.getStringOptional(u"user_id"));
    std::optional<TaskAgentIdentity> agent = VTRY(row.getJSONOptional<TaskAgentIdentity>(u"agent"));
    const Platform::Date createdAt = VTRY(row.getDate(u"created_at"));
    return TaskComment(std::move(id), std::move(taskId), std::move(text), std::move(userId), std::move(agent),
                       createdAt);
}

size_t qHash(const TaskComment &comment, size_t seed) noexcept
{
    seed = qHashMulti(seed, comment.id(), comment.taskId(), comment.text(), comment.userId().has_value(),
                      comment.userId().value_or(QString()), comment.agent().has_value());
    if (const auto agent = comment.agent())
        seed = qHash(*agent, seed);
    return Platform::qHash(comment.createdAt(), seed);
}

} // namespace Vostrel
