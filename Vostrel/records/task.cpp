#include "Vostrel/records/task.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/services/notificationmanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/notificationcenter.h"
#include "platform/sharedcalendar.h"
#include "platform/uuid.h"

#include <QtCore/QMetaObject>

#include <algorithm>

namespace Vostrel {

namespace {

using namespace std::chrono_literals;

// Title and notes are typed keystroke by keystroke; their saves wait longer.
constexpr std::chrono::milliseconds typingDelay = 2s;

// Texts are equal when they are canonically equivalent (composed and decomposed accents).
bool sameText(const QString &a, const QString &b)
{
    return a == b
           || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameOptionalText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameText(*a, *b);
}

bool sameTexts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameText(a[i], b[i]))
            return false;
    }
    return true;
}

template<typename Record>
bool sameRecordById(const QPointer<Record> &a, Record *b)
{
    if (!a || !b)
        return a.data() == b;
    return a->id() == b->id();
}

std::optional<Platform::Date> dayStart(const std::optional<Platform::Date> &date)
{
    if (!date)
        return std::nullopt;
    return Platform::sharedCalendar().startOfDay(*date);
}

std::optional<QString> ownAgentId(const TaskAssignment &assignment)
{
    const auto ai = assignment.aiAssignee();
    if (!ai || !ai->isAgent())
        return std::nullopt;
    return ai->value();
}

} // namespace

const QString Task::delegationChangedNotification = QStringLiteral("taskDelegationChanged");
const QString Task::untitledTitle = QStringLiteral("New Task");

Task::Task(QObject *parent)
    : QObject(parent), m_id(Platform::newUuidString()), m_createdAt(Platform::Date::now())
{
}

Task::Task(QString id, QString rankInList, QString rankInDate)
    : m_id(std::move(id))
    , m_createdAt(Platform::Date::now())
    , m_rankInDate(std::move(rankInDate))
    , m_rankInList(std::move(rankInList))
    , m_rankInDatePrefix(rankPrefix(m_rankInDate))
    , m_rankInListPrefix(rankPrefix(m_rankInList))
{
    setAutoSaveEnabled(false);
}

Task::~Task()
{
    // Changes whose save job has not run yet are handed over now, so forget() writes them.
    flushUnsentSaves();
    BatchSaveManager::shared().forget(this);
}

template<typename T, typename Equal>
bool Task::store(T &field, T value, Equal equal, void (Task::*signal)())
{
    const bool changed = !equal(field, value);
    field = std::move(value);
    if (changed)
        Q_EMIT(this->*signal)();
    return changed;
}

template<typename T>
bool Task::store(T &field, T value, void (Task::*signal)())
{
    return store(field, std::move(value), std::equal_to<T>(), signal);
}

void Task::queueSave(const QString &field, std::optional<std::chrono::milliseconds> delay)
{
    if (!autoSaveEnabled())
        return;
    m_unsentSaves.append(UnsentSave{field, delay});
    if (m_unsentSaves.size() > 1)
        return; // the job posted for the first one hands over all of them
    QMetaObject::invokeMethod(this, [this] { flushUnsentSaves(); }, Qt::QueuedConnection);
}

void Task::flushUnsentSaves()
{
    const QList<UnsentSave> saves = std::exchange(m_unsentSaves, {});
    for (const UnsentSave &save : saves)
        BatchSaveManager::shared().save(this, save.field, save.delay);
}

void Task::postDelegationChanged()
{
    Platform::NotificationCenter::defaultCenter().post(delegationChangedNotification, this);
}

void Task::askNotificationPermission()
{
    // Asking lets the desktop prompt once; the answer does not change what the task does.
    NotificationManager::shared().authorizationStatus(this, [](bool) {});
}

void Task::setId(const QString &id)
{
    store(m_id, id, sameText, &Task::idChanged);
}

void Task::setCreatedAt(const Platform::Date &createdAt)
{
    store(m_createdAt, createdAt, &Task::createdAtChanged);
}

void Task::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    if (!store(m_deletedAt, deletedAt, &Task::deletedAtChanged) || !autoSaveEnabled())
        return;
    queueSave(QStringLiteral("_deletedAt"));
    postDelegationChanged();
}

void Task::setTitle(const QString &title)
{
    if (store(m_title, title, sameText, &Task::titleChanged))
        queueSave(QStringLiteral("_title"), typingDelay);
}

void Task::setPriority(std::optional<Priority> priority)
{
    if (store(m_priority, priority, &Task::priorityChanged))
        queueSave(QStringLiteral("_priority"));
}

void Task::setDuration(std::optional<Duration> duration)
{
    if (store(m_duration, duration, &Task::durationChanged))
        queueSave(QStringLiteral("_duration"));
}

void Task::setFocusedDuration(std::optional<Duration> focusedDuration)
{
    if (store(m_focusedDuration, focusedDuration, &Task::focusedDurationChanged))
        queueSave(QStringLiteral("_focusedDuration"));
}

void Task::setListId(const std::optional<QString> &listId)
{
    if (!store(m_listId, listId, sameOptionalText, &Task::listIdChanged) || !autoSaveEnabled())
        return;
    // A task moved to another list comes first there.
    setRankInList(generateRank(Platform::Date::now()));
    queueSave(QStringLiteral("_listId"));
}

void Task::setSectionId(const std::optional<QString> &sectionId)
{
    if (store(m_sectionId, sectionId, sameOptionalText, &Task::sectionIdChanged))
        queueSave(QStringLiteral("_sectionId"));
}

void Task::setDate(const std::optional<Platform::Date> &date)
{
    assignDate(date, true);
}

void Task::setDateKeepingRank(const std::optional<Platform::Date> &date)
{
    assignDate(date, false);
}

void Task::assignDate(const std::optional<Platform::Date> &date, bool freshRankOnNewDay)
{
    const std::optional<Platform::Date> old = m_date;
    const bool changed = store(m_date, date, &Task::dateChanged);
    // A task without a date cannot have a time, whoever clears the date.
    if (!m_date)
        setHasTime(false);
    if (!changed || !autoSaveEnabled())
        return;
    // A task moved to another day (or gaining or losing its day) comes first there.
    if (freshRankOnNewDay && dayStart(old) != dayStart(m_date))
        setRankInDate(generateRank(Platform::Date::now()));
    queueSave(QStringLiteral("_date"));
    if (m_date)
        askNotificationPermission();
}

void Task::setDeadline(const std::optional<Platform::Date> &deadline)
{
    if (store(m_deadline, deadline, &Task::deadlineChanged))
        queueSave(QStringLiteral("_deadline"));
}

void Task::setHasTime(bool hasTime)
{
    if (store(m_hasTime, hasTime, &Task::hasTimeChanged))
        queueSave(QStringLiteral("_hasTime"));
}

void Task::setNotes(const std::optional<QString> &notes)
{
    if (store(m_notes, notes, sameOptionalText, &Task::notesChanged))
        queueSave(QStringLiteral("_notes"), typingDelay);
}

void Task::setLocation(const std::optional<MapItem> &location)
{
    if (store(m_location, location, &Task::locationChanged))
        queueSave(QStringLiteral("_location"));
}

void Task::setStatusId(const std::optional<QString> &statusId)
{
    if (store(m_statusId, statusId, sameOptionalText, &Task::statusIdChanged))
        queueSave(QStringLiteral("_statusId"));
}

void Task::setClosedAt(const std::optional<Platform::Date> &closedAt)
{
    if (store(m_closedAt, closedAt, &Task::closedAtChanged))
        queueSave(QStringLiteral("_closedAt"));
}

quint64 Task::rankPrefix(const QString &rank)
{
    // Ranks are ASCII; a longer or non-ASCII text still sorts right, because equal prefixes
    // fall back to the whole text.
    quint64 packed = 0;
    const qsizetype length = std::min<qsizetype>(rank.size(), 8);
    const QChar *data = rank.constData();
    for (qsizetype i = 0; i < 8; ++i)
        packed = (packed << 8) | (i < length ? quint64(std::min<ushort>(data[i].unicode(), 0xff)) : 0);
    return packed;
}

void Task::setRankInDate(const QString &rank)
{
    m_rankInDatePrefix = rankPrefix(rank);
    if (store(m_rankInDate, rank, sameText, &Task::rankInDateChanged))
        queueSave(QStringLiteral("_rankInDate"));
}

void Task::setRankInList(const QString &rank)
{
    m_rankInListPrefix = rankPrefix(rank);
    if (store(m_rankInList, rank, sameText, &Task::rankInListChanged))
        queueSave(QStringLiteral("_rankInList"));
}

void Task::setRecurrence(const std::optional<Recurrence> &recurrence)
{
    const std::optional<Recurrence> old = m_recurrence;
    if (!store(m_recurrence, recurrence, &Task::recurrenceChanged) || !autoSaveEnabled())
        return;
    if (!old && m_recurrence && !m_date)
        setDate(Platform::sharedCalendar().startOfDay(Platform::Date::now()));
    else if (old && !m_recurrence)
        setDate(std::nullopt);
    queueSave(QStringLiteral("_recurrence"));
}

void Task::setRecurringTaskId(const std::optional<QString> &recurringTaskId)
{
    if (store(m_recurringTaskId, recurringTaskId, sameOptionalText, &Task::recurringTaskIdChanged))
        queueSave(QStringLiteral("_recurringTaskId"));
}

void Task::setSubtasks(const QList<Subtask> &subtasks)
{
    if (store(m_subtasks, subtasks, &Task::subtasksChanged))
        queueSave(QStringLiteral("_subtasks"));
}

void Task::setAttachments(const QList<Attachment> &attachments)
{
    if (store(m_attachments, attachments, &Task::attachmentsChanged))
        queueSave(QStringLiteral("_attachments"));
}

void Task::setAttachedNoteIds(const QStringList &attachedNoteIds)
{
    if (store(m_attachedNoteIds, attachedNoteIds, sameTexts, &Task::attachedNoteIdsChanged))
        queueSave(QStringLiteral("_attachedNoteIds"));
}

void Task::setAssignment(const TaskAssignment &assignment)
{
    const std::optional<QString> oldAgent = ownAgentId(m_assignment);
    if (!store(m_assignment, assignment, &Task::assignmentChanged))
        return;
    queueSave(QStringLiteral("_assignment"));
    // Only the own agent matters to the agent hub; the person or an outside agent does not.
    if (autoSaveEnabled() && oldAgent != ownAgentId(m_assignment))
        postDelegationChanged();
}

void Task::setSource(const std::optional<TaskSource> &source)
{
    if (store(m_source, source, &Task::sourceChanged))
        queueSave(QStringLiteral("_source"));
}

void Task::setCreatedBy(const std::optional<QString> &createdBy)
{
    store(m_createdBy, createdBy, sameOptionalText, &Task::createdByChanged);
}

void Task::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    store(m_workspaceId, workspaceId, sameOptionalText, &Task::workspaceIdChanged);
}

void Task::setUpdatedBy(const std::optional<QString> &updatedBy)
{
    store(m_updatedBy, updatedBy, sameOptionalText, &Task::updatedByChanged);
}

void Task::setUpdatedAt(const std::optional<Platform::Date> &updatedAt)
{
    store(m_updatedAt, updatedAt, &Task::updatedAtChanged);
}

List *Task::list() const
{
    return m_list.data();
}

void Task::setList(List *list)
{
    const bool changed = !sameRecordById(m_list, list);
    m_list = list;
    if (changed)
        Q_EMIT listChanged();
    // Always, so a relinked list object brings its id along; the listId setter decides
    // whether anything really changed.
    setListId(list ? std::optional<QString>(list->id()) : std::nullopt);
}

Status *Task::status() const
{
    return m_status.data();
}

void Task::linkStatus(Status *status)
{
    const bool changed = !sameRecordById(m_status, status);
    m_status = status;
    if (changed)
        Q_EMIT statusChanged();
}

Status *Task::pendingStatus() const
{
    return m_pendingStatus.data();
}

void Task::setPendingStatus(Status *status)
{
    const bool changed = !sameRecordById(m_pendingStatus, status);
    m_pendingStatus = status;
    if (changed)
        Q_EMIT pendingStatusChanged();
}

void Task::setIsProcessing(bool processing)
{
    store(m_isProcessing, processing, &Task::isProcessingChanged);
}

void Task::setCompletedDays(const QSet<Platform::Date> &days)
{
    store(m_completedDays, days, &Task::completedDaysChanged);
}

void Task::setActivities(const QList<TaskActivity> &activities)
{
    store(m_activities, activities, &Task::activitiesChanged);
}

void Task::setComments(const QList<TaskComment> &comments)
{
    store(m_comments, comments, &Task::commentsChanged);
}

void Task::updateValues(const Task &fresh)
{
    const bool wasSaving = autoSaveEnabled();
    setAutoSaveEnabled(false);
    setCreatedAt(fresh.m_createdAt);
    setTitle(fresh.m_title);
    setPriority(fresh.m_priority);
    setDuration(fresh.m_duration);
    setFocusedDuration(fresh.m_focusedDuration);
    setDate(fresh.m_date);
    setDeadline(fresh.m_deadline);
    setHasTime(fresh.m_hasTime);
    setNotes(fresh.m_notes);
    setStatusId(fresh.m_statusId);
    setClosedAt(fresh.m_closedAt);
    setRankInDate(fresh.m_rankInDate);
    setRankInList(fresh.m_rankInList);
    setRecurrence(fresh.m_recurrence);
    setRecurringTaskId(fresh.m_recurringTaskId);
    setSubtasks(fresh.m_subtasks);
    setAttachments(fresh.m_attachments);
    setAttachedNoteIds(fresh.m_attachedNoteIds);
    setListId(fresh.m_listId);
    setSectionId(fresh.m_sectionId);
    setLocation(fresh.m_location);
    setAssignment(fresh.m_assignment);
    setSource(fresh.m_source);
    setCreatedBy(fresh.m_createdBy);
    setWorkspaceId(fresh.m_workspaceId);
    setUpdatedBy(fresh.m_updatedBy);
    setUpdatedAt(fresh.m_updatedAt);
    setDeletedAt(fresh.m_deletedAt);
    setAutoSaveEnabled(wasSaving);
}

} // namespace Vostrel
