#pragma once

#include "Vostrel/records/attachment.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/priority.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/statuscategory.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/records/taskcomment.h"
#include "Vostrel/records/taskorderkeys.h"
#include "Vostrel/records/tasksource.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Vostrel {

class List;
class Status;
struct RowMappingReport;

// One to-do item of a workspace. One object per id, owned by the data manager's cache; views,
// managers and agent tools all read and change that object.
//
// Every setter stores silently when the value is equal (texts by canonical equivalence) and
// emits its change signal otherwise. While autoSaveEnabled() is on, a real change of a saved
// property queues that property with the batch save manager (from a job posted to the
// object's thread, so setters never block) and runs its side effects: a new list or day gives
// a fresh rank, a new repeat rule gives an undated task today's date, and a change of the own
// agent or of the deletion time posts "taskDelegationChanged" on the default notification
// center. Fillers (row reader, fresh copies) switch autoSaveEnabled() off while they fill.
// The auto-save flag is the shared record shape's; the hand-over itself is the task's own
// (deferred to a job, with the typing delay for titles), so its setters do not use assignField.
class Task : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    // Planned and focused lengths keep sub-second precision in memory; rows keep whole seconds.
    using Duration = std::chrono::duration<double>;

    // Posted with the task as object when its own agent or its deletion time changes.
    static const QString delegationChangedNotification; // "taskDelegationChanged"
    // The title shown for a task whose title is empty.
    static const QString untitledTitle; // "New Task"

    // A new task: random lower-case id, created now, everything else empty. Queues nothing.
    explicit Task(QObject *parent = nullptr);
    ~Task() override;

    QString id() const override { return m_id; }
    void setId(const QString &id); // never saved by the record itself
    Platform::Date createdAt() const { return m_createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    std::optional<Priority> priority() const { return m_priority; }
    void setPriority(std::optional<Priority> priority);
    std::optional<Duration> duration() const { return m_duration; }
    void setDuration(std::optional<Duration> duration);
    std::optional<Duration> focusedDuration() const { return m_focusedDuration; }
    void setFocusedDuration(std::optional<Duration> focusedDuration);
    const std::optional<QString> &listId() const { return m_listId; }
    void setListId(const std::optional<QString> &listId);
    const std::optional<QString> &sectionId() const { return m_sectionId; }
    void setSectionId(const std::optional<QString> &sectionId);
    // The scheduled day, with its time of day when hasTime() is on.
    std::optional<Platform::Date> date() const { return m_date; }
    void setDate(const std::optional<Platform::Date> &date);
    // As setDate, but the task keeps its rankInDate on a new day: a repeating task moving on
    // to its next occurrence keeps its place within the day.
    void setDateKeepingRank(const std::optional<Platform::Date> &date);
    std::optional<Platform::Date> deadline() const { return m_deadline; }
    void setDeadline(const std::optional<Platform::Date> &deadline);
    bool hasTime() const { return m_hasTime; }
    void setHasTime(bool hasTime);
    std::optional<QString> notes() const { return m_notes; }
    void setNotes(const std::optional<QString> &notes);
    std::optional<MapItem> location() const { return m_location; }
    void setLocation(const std::optional<MapItem> &location);
    std::optional<QString> statusId() const { return m_statusId; }
    void setStatusId(const std::optional<QString> &statusId);
    // When the task was closed (done or cancelled); none while open.
    std::optional<Platform::Date> closedAt() const { return m_closedAt; }
    void setClosedAt(const std::optional<Platform::Date> &closedAt);
    const QString &rankInDate() const { return m_rankInDate; }
    void setRankInDate(const QString &rank);
    const QString &rankInList() const { return m_rankInList; }
    // The first eight letters of each rank packed into a number that sorts as the text does
    // (equal numbers still need the text), kept with the record so that sorting reads no text.
    quint64 rankInDatePrefix() const { return m_rankInDatePrefix; }
    quint64 rankInListPrefix() const { return m_rankInListPrefix; }
    static quint64 rankPrefix(const QString &rank);
    void setRankInList(const QString &rank);
    std::optional<Recurrence> recurrence() const { return m_recurrence; }
    void setRecurrence(const std::optional<Recurrence> &recurrence);
    std::optional<QString> recurringTaskId() const { return m_recurringTaskId; }
    void setRecurringTaskId(const std::optional<QString> &recurringTaskId);
    QList<Subtask> subtasks() const { return m_subtasks; }
    void setSubtasks(const QList<Subtask> &subtasks);
    QList<Attachment> attachments() const { return m_attachments; }
    void setAttachments(const QList<Attachment> &attachments);
    QStringList attachedNoteIds() const { return m_attachedNoteIds; }
    void setAttachedNoteIds(const QStringList &attachedNoteIds);
    TaskAssignment assignment() const { return m_assignment; }
    void setAssignment(const TaskAssignment &assignment);
    std::optional<TaskSource> source() const { return m_source; }
    void setSource(const std::optional<TaskSource> &source);
    std::optional<QString> createdBy() const { return m_createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    // Read from the row only; the record never writes them.
    std::optional<QString> updatedBy() const { return m_updatedBy; }
    void setUpdatedBy(const std::optional<QString> &updatedBy);
    std::optional<Platform::Date> updatedAt() const { return m_updatedAt; }
    void setUpdatedAt(const std::optional<Platform::Date> &updatedAt);

    // Runtime only, never saved. The list object of listId(): setting it sets listId() (also
    // when the same list is set again). Owned by the cache.
    List *list() const;
    void setList(List *list);
    // The status object of statusId(), linked by the data layer or by setStatus(). Linking
    // alone leaves statusId() untouched.
    Status *status() const;
    void linkStatus(Status *status);
    // A chosen status not applied yet (the closing queue's).
    Status *pendingStatus() const;
    void setPendingStatus(Status *status);
    bool isProcessing() const { return m_isProcessing; }
    void setIsProcessing(bool processing);
    // Day starts (shared calendar) on which the repeating task was done.
    QSet<Platform::Date> completedDays() const { return m_completedDays; }
    void setCompletedDays(const QSet<Platform::Date> &days);
    QList<TaskActivity> activities() const { return m_activities; }
    void setActivities(const QList<TaskActivity> &activities);
    QList<TaskComment> comments() const { return m_comments; }
    void setComments(const QList<TaskComment> &comments);

    // Takes over the persisted values of a fresh copy of this task (same id) without queuing
    // a save, posting, re-ranking or dating; autoSaveEnabled() ends as it was. Only values
    // that differ notify. id and the runtime-only fields stay.
    void updateValues(const Task &fresh);

    // --- status and derived values

    // Moves the task to `status`: links it, sets statusId(), stamps or clears closedAt() when
    // the task goes from open to closed or back, and gives a reopened task fresh ranks.
    // Nothing happens when the linked status already has that id.
    void setStatus(Status &status);
    // The linked status's category; without one, done when closed and notStarted otherwise.
    StatusCategory statusCategory() const;
    // False only for a repeating task whose date lies on a later day than today.
    bool isActionable() const;
    // Whether the task carries anything besides its title (and list, section, time flag,
    // status, source or activity).
    bool hasProperties() const;
    // date(), else deadline().
    std::optional<Platform::Date> effectiveDate() const;
    // title(), or "New Task" when it is empty.
    QString displayTitle() const;

    // --- tag texts

    // The streak of a repeating task in digits; none without a rule or with no streak.
    std::optional<QString> streakText() const;
    // The schedule label of a dated task; carries the duration when the day is shown on a
    // task without time, or as a time range on a timed task.
    std::optional<QString> dateText(bool showsDay) const;
    // The compact duration, unless dateText() of the same switch already shows it.
    std::optional<QString> durationText(bool showsDay) const;

    // --- order keys

    TaskListOrderKey listOrderKey() const;
    TaskDateOrderKey dateOrderKey() const;
    TaskOrderKey orderKey() const { return TaskOrderKey{listOrderKey(), dateOrderKey()}; }
    // Each task with its keys, in the given order.
    static QList<std::pair<Task *, TaskOrderKey>> orderKeys(const QList<Task *> &tasks);
    // Earlier date first; a task without a date counts as now.
    static bool lessByDate(const Task &a, const Task &b);
    static bool lessByRankInList(const Task &a, const Task &b);

    // --- row mapping (table "tasks")

    // Column values by change name: 26 names, 30 columns; "updated_by" and "updated_at" are
    // never written. A JSON value that cannot be written is left out (and logged), not nulled.
    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;
    // A task from its row, with saving off while it fills; the first failing column read is
    // the error. A missing rank is made from the creation time and not written back.
    static std::expected<std::unique_ptr<Task>, Platform::RowError> fromRow(const Platform::RowCursor &row);
    // Every readable row of a tasks query; an unreadable row is skipped and logged.
    // `report`, when given, receives the errors of the skipped rows.
    static std::vector<std::unique_ptr<Task>> fromRows(const QList<Platform::RowCursor> &rows,
                                                       RowMappingReport *report = nullptr);

Q_SIGNALS:
    void idChanged();
    void createdAtChanged();
    void deletedAtChanged();
    void titleChanged();
    void priorityChanged();
    void durationChanged();
    void focusedDurationChanged();
    void listIdChanged();
    void sectionIdChanged();
    void dateChanged();
    void deadlineChanged();
    void hasTimeChanged();
    void notesChanged();
    void locationChanged();
    void statusIdChanged();
    void closedAtChanged();
    void rankInDateChanged();
    void rankInListChanged();
    void recurrenceChanged();
    void recurringTaskIdChanged();
    void subtasksChanged();
    void attachmentsChanged();
    void attachedNoteIdsChanged();
    void assignmentChanged();
    void sourceChanged();
    void createdByChanged();
    void workspaceIdChanged();
    void updatedByChanged();
    void updatedAtChanged();
    void listChanged();
    void statusChanged();
    void pendingStatusChanged();
    void isProcessingChanged();
    void completedDaysChanged();
    void activitiesChanged();
    void commentsChanged();

private:
    // The row reader's start: given id and ranks, everything else default, saving off.
    Task(QString id, QString rankInList, QString rankInDate);

    // Stores `value` into `field`; notifies through `signal` when it differs by `equal`.
    // Returns whether it differed.
    template<typename T, typename Equal>
    bool store(T &field, T value, Equal equal, void (Task::*signal)());
    template<typename T>
    bool store(T &field, T value, void (Task::*signal)());

    // Hands `field` ("_title") to the batch save manager from a job on this object's thread,
    // when saving is on.
    void queueSave(const QString &field, std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // Runs the save hand-offs queued since the last job, in order.
    void flushUnsentSaves();
    void postDelegationChanged();
    void askNotificationPermission();
    void assignDate(const std::optional<Platform::Date> &date, bool freshRankOnNewDay);

    struct UnsentSave
    {
        QString field;
        std::optional<std::chrono::milliseconds> delay;
    };
    QList<UnsentSave> m_unsentSaves;

    QString m_id;
    Platform::Date m_createdAt;
    std::optional<Platform::Date> m_deletedAt;
    QString m_title;
    std::optional<Priority> m_priority;
    std::optional<Duration> m_duration;
    std::optional<Duration> m_focusedDuration;
    std::optional<QString> m_listId;
    std::optional<QString> m_sectionId;
    std::optional<Platform::Date> m_date;
    std::optional<Platform::Date> m_deadline;
    bool m_hasTime = false;
    std::optional<QString> m_notes;
    std::optional<MapItem> m_location;
    std::optional<QString> m_statusId;
    std::optional<Platform::Date> m_closedAt;
    QString m_rankInDate;
    QString m_rankInList;
    quint64 m_rankInDatePrefix = 0;
    quint64 m_rankInListPrefix = 0;
    std::optional<Recurrence> m_recurrence;
    std::optional<QString> m_recurringTaskId;
    QList<Subtask> m_subtasks;
    QList<Attachment> m_attachments;
    QStringList m_attachedNoteIds;
    TaskAssignment m_assignment;
    std::optional<TaskSource> m_source;
    std::optional<QString> m_createdBy;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_updatedBy;
    std::optional<Platform::Date> m_updatedAt;

    QPointer<List> m_list;
    QPointer<Status> m_status;
    QPointer<Status> m_pendingStatus;
    bool m_isProcessing = false;
    QSet<Platform::Date> m_completedDays;
    QList<TaskActivity> m_activities;
    QList<TaskComment> m_comments;
};

// Tasks are the same task when their ids are equal; they hash by id alone.
inline bool operator==(const Task &a, const Task &b)
{
    return a.id() == b.id();
}
inline size_t qHash(const Task &task, size_t seed = 0) noexcept
{
    return qHash(task.id(), seed);
}

} // namespace Vostrel
