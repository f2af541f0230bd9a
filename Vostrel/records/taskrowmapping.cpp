// The task's row of the "tasks" table, in both directions.
#include "Vostrel/records/task.h"

#include "Vostrel/records/locationdata.h"
#include "Vostrel/store/jsoncolumn.h"
#include "Vostrel/store/rowmapping.h"
#include "Vostrel/values/datetexts.h"
#include "Vostrel/values/rank.h"
#include "platform/try.h"

namespace Vostrel {

namespace {

const QString tasksTable = QStringLiteral("tasks");

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// A required text column: an empty text stays text, never NULL.
QVariant requiredText(const QString &text)
{
    return text.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(text);
}

QVariant isoText(const Platform::Date &date)
{
    return date.iso8601String();
}

QVariant optionalIsoText(const std::optional<Platform::Date> &date)
{
    return date ? isoText(*date) : QVariant();
}

QVariant optionalWholeSeconds(const std::optional<Task::Duration> &duration)
{
    return duration ? QVariant(wholeSeconds(*duration)) : QVariant();
}

QVariantMap column(const QString &name, const QVariant &value)
{
    return QVariantMap{{name, value}};
}

// A JSON column of an optional value: null when absent; left out (and logged) when the
// value cannot be written, so a bad value never overwrites the stored one with NULL.
template<typename T>
QVariantMap jsonColumn(const QString &name, const std::optional<T> &value)
{
    QVariantMap columns;
    if (value)
        putJSONColumn(columns, name, jsonColumnText(*value));
    else
        putJSONColumn(columns, name, std::nullopt);
    return columns;
}

template<typename T>
QVariantMap jsonArrayColumn(const QString &name, const QList<T> &values)
{
    QVariantMap columns;
    putJSONColumn(columns, name, jsonColumnText(values));
    return columns;
}

Platform::RowError columnError(const QString &column, const Platform::JsonError &error)
{
    return Platform::RowError{column, error.message};
}

template<typename T>
std::expected<QList<T>, Platform::RowError> readJSONList(const Platform::RowCursor &row,
                                                          const QString &column)
{
    const std::optional<QJsonValue> json = VTRY(row.getJSONValueOptional(column));
    if (!json)
        return QList<T>{};
    auto decoded = Platform::decodeList<T>(*json, Platform::JsonCoder::row());
    if (!decoded)
        return std::unexpected(columnError(column, decoded.error()));
    return std::move(*decoded);
}

std::expected<QStringList, Platform::RowError> readTextList(const Platform::RowCursor &row,
                                                           const QString &column)
{
    const std::optional<QJsonValue> json = VTRY(row.getJSONValueOptional(column));
    if (!json)
        return QStringList{};
    if (!json->isArray())
        return std::unexpected(Platform::RowError{column, QStringLiteral("Expected an array.")});
    QStringList texts;
    for (const QJsonValue &element : json->toArray()) {
        if (!element.isString())
            return std::unexpected(
                Platform::RowError{column, QStringLiteral("Expected an array of texts.")});
        texts.append(element.toString());
    }
    return texts;
}

std::optional<Task::Duration> secondsDuration(const std::optional<double> &seconds)
{
    if (!seconds)
        return std::nullopt;
    return Task::Duration(*seconds);
}

} // namespace

QMap<QString, QVariantMap> Task::columnValues() const
{
    const std::optional<TaskAssignment::AIAssignee> ai = m_assignment.aiAssignee();
    QVariantMap assignmentColumns{
        {QStringLiteral("assignee_id"), optionalText(m_assignment.assigneeId())},
        {QStringLiteral("agent_id"), ai && ai->isAgent() ? QVariant(ai->value()) : QVariant()},
        {QStringLiteral("delegated_at"), optionalIsoText(m_assignment.delegatedAt())},
        {QStringLiteral("mcp_agent"), ai && ai->isMcpAgent() ? QVariant(ai->value()) : QVariant()},
    };
    const std::optional<LocationData> location =
        m_location ? std::optional(LocationData::fromMapItem(*m_location)) : std::nullopt;

    return {
        {QStringLiteral("createdAt"), column(QStringLiteral("created_at"), isoText(m_createdAt))},
        {QStringLiteral("createdBy"), column(QStringLiteral("created_by"), optionalText(m_createdBy))},
        {QStringLiteral("workspaceId"),
         column(QStringLiteral("workspace_id"), optionalText(m_workspaceId))},
        {QStringLiteral("deletedAt"), column(QStringLiteral("deleted_at"), optionalIsoText(m_deletedAt))},
        {QStringLiteral("listId"), column(QStringLiteral("list_id"), optionalText(m_listId))},
        {QStringLiteral("sectionId"), column(QStringLiteral("section_id"), optionalText(m_sectionId))},
        {QStringLiteral("title"), column(QStringLiteral("title"), requiredText(m_title))},
        {QStringLiteral("notes"), column(QStringLiteral("notes"), optionalText(m_notes))},
        {QStringLiteral("statusId"), column(QStringLiteral("status_id"), optionalText(m_statusId))},
        {QStringLiteral("closedAt"), column(QStringLiteral("closed_at"), optionalIsoText(m_closedAt))},
        {QStringLiteral("priority"),
         column(QStringLiteral("priority"),
                m_priority ? QVariant(qint64(rawValue(*m_priority))) : QVariant())},
        {QStringLiteral("date"), column(QStringLiteral("date"), optionalIsoText(m_date))},
        {QStringLiteral("hasTime"), column(QStringLiteral("has_time"), m_hasTime)},
        {QStringLiteral("deadline"), column(QStringLiteral("deadline"), optionalIsoText(m_deadline))},
        {QStringLiteral("duration"),
         column(QStringLiteral("duration_seconds"), optionalWholeSeconds(m_duration))},
        {QStringLiteral("focusedDuration"),
         column(QStringLiteral("focused_seconds"), optionalWholeSeconds(m_focusedDuration))},
        {QStringLiteral("rankInList"), column(QStringLiteral("rank_in_list"), requiredText(m_rankInList))},
        {QStringLiteral("rankInDate"), column(QStringLiteral("rank_in_date"), requiredText(m_rankInDate))},
        {QStringLiteral("recurrence"), jsonColumn(QStringLiteral("recurrence"), m_recurrence)},
        {QStringLiteral("recurringTaskId"),
         column(QStringLiteral("recurring_task_id"), optionalText(m_recurringTaskId))},
        {QStringLiteral("subtasks"), jsonArrayColumn(QStringLiteral("subtasks"), m_subtasks)},
        {QStringLiteral("attachments"), jsonArrayColumn(QStringLiteral("attachments"), m_attachments)},
        {QStringLiteral("attachedNoteIds"),
         jsonArrayColumn(QStringLiteral("attached_note_ids"), m_attachedNoteIds)},
        {QStringLiteral("location"), jsonColumn(QStringLiteral("location"), location)},
        {QStringLiteral("source"), jsonColumn(QStringLiteral("source"), m_source)},
        {QStringLiteral("assignment"), assignmentColumns},
    };
}

QList<RowWrite> Task::rowWrites(const ChangeSet &changed) const
{
    return {upsertRowWrite(tasksTable, m_id, columnValues(), changed)};
}

std::expected<std::unique_ptr<Task>, Platform::RowError> Task::fromRow(const Platform::RowCursor &row)
{
    const Platform::Date createdAt = VTRY(row.getDate(u"created_at"));
    const QString id = VTRY(row.getString(u"id"));
    // A row without ranks sorts by its creation time; the made ranks are not written back.
    // Made only when missing: a rank draws from the system random source.
    const std::optional<QString> storedRankInList = VTRY(row.getStringOptional(u"rank_in_list"));
    const std::optional<QString> storedRankInDate = VTRY(row.getStringOptional(u"rank_in_date"));
    const QString rankInList = storedRankInList ? *storedRankInList : generateRank(createdAt);
    const QString rankInDate = storedRankInDate ? *storedRankInDate : generateRank(createdAt);

    std::unique_ptr<Task> task(new Task(id, rankInList, rankInDate)); // saving stays off
    task->setCreatedAt(createdAt);

    task->setCreatedBy(VTRY(row.getStringOptional(u"created_by")));
    task->setUpdatedBy(VTRY(row.getStringOptional(u"updated_by")));
    task->setUpdatedAt(VTRY(row.getDateOptional(u"updated_at")));
    task->setWorkspaceId(VTRY(row.getStringOptional(u"workspace_id")));
    task->setDeletedAt(VTRY(row.getDateOptional(u"deleted_at")));
    task->setListId(VTRY(row.getStringOptional(u"list_id")));
    task->setSectionId(VTRY(row.getStringOptional(u"section_id")));
    task->setTitle(VTRY(row.getString(u"title")));
    task->setNotes(VTRY(row.getStringOptional(u"notes")));
    task->setStatusId(VTRY(row.getStringOptional(u"status_id")));
    task->setClosedAt(VTRY(row.getDateOptional(u"closed_at")));

    // Only a whole number 0...2 is a priority. A real, a text or a number out of range reads
    // as no priority, so that one odd value never makes the whole row unreadable.
    if (!row.hasColumn(u"priority"))
        (void)VTRY(row.getInt64Optional(u"priority")); // the missing column's own error
    const QVariant priority = row.value(u"priority");
    const int priorityType = priority.typeId();
    const bool isWholeNumber = priorityType == QMetaType::LongLong || priorityType == QMetaType::Int
                               || priorityType == QMetaType::ULongLong || priorityType == QMetaType::UInt
                               || priorityType == QMetaType::Short || priorityType == QMetaType::UShort;
    task->setPriority(isWholeNumber ? priorityFromRawValue(priority.toLongLong()) : std::nullopt);

    task->setDate(VTRY(row.getDateOptional(u"date")));
    task->setHasTime(VTRY(row.getBool(u"has_time")));
    task->setDeadline(VTRY(row.getDateOptional(u"deadline")));
    task->setDuration(secondsDuration(VTRY(row.getDoubleOptional(u"duration_seconds"))));
    task->setFocusedDuration(secondsDuration(VTRY(row.getDoubleOptional(u"focused_seconds"))));
    task->setRecurrence(VTRY(row.getJSONOptional<Recurrence>(u"recurrence")));
    task->setRecurringTaskId(VTRY(row.getStringOptional(u"recurring_task_id")));
    task->setSubtasks(VTRY(readJSONList<Subtask>(row, QStringLiteral("subtasks"))));
    task->setAttachments(VTRY(readJSONList<Attachment>(row, QStringLiteral("attachments"))));
    task->setAttachedNoteIds(VTRY(readTextList(row, QStringLiteral("attached_note_ids"))));

    const std::optional<LocationData> location = VTRY(row.getJSONOptional<LocationData>(u"location"));
    task->setLocation(location ? std::optional(location->toMapItem()) : std::nullopt);
    task->setSource(VTRY(row.getJSONOptional<TaskSource>(u"source")));

    const std::optional<QString> agentId = VTRY(row.getStringOptional(u"agent_id"));
    const std::optional<QString> mcpAgent = VTRY(row.getStringOptional(u"mcp_agent"));
    const std::optional<QString> assigneeId = VTRY(row.getStringOptional(u"assignee_id"));
    const std::optional<Platform::Date> delegatedAt = VTRY(row.getDateOptional(u"delegated_at"));
    std::optional<TaskAssignment::AIAssignee> ai;
    if (agentId)
        ai = TaskAssignment::AIAssignee::agent(*agentId); // an own agent wins over an outside one
    else if (mcpAgent)
        ai = TaskAssignment::AIAssignee::mcpAgent(*mcpAgent);
    task->setAssignment(TaskAssignment(assigneeId, ai, delegatedAt));

    task->setAutoSaveEnabled(true);
    return task;
}

std::vector<std::unique_ptr<Task>> Task::fromRows(const QList<Platform::RowCursor> &rows,
                                                   RowMappingReport *report)
{
    return mapRows(rows, &Task::fromRow, tasksTable, report);
}

} // namespace Vostrel
