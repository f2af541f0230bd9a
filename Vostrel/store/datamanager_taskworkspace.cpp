// Unscheduling tasks, a workspace's export data and its rows, and the row writes that task
// operations hand to the batch save manager.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/activesession.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "Vostrel/store/undoactionname.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

namespace Vostrel {

// --- unscheduling

void DataManager::unscheduleTasks(const QList<Task *> &tasks)
{
    struct Snapshot
    {
        QPointer<Task> task;
        std::optional<Platform::Date> date;
        std::optional<Task::Duration> duration;
        bool hasTime;
    };
    QList<Snapshot> snapshots;
    for (Task *task : tasks) {
        if (task)
            snapshots.append({task, task->date(), task->duration(), task->hasTime()});
    }
    if (snapshots.isEmpty())
        return;
    for (const Snapshot &snapshot : std::as_const(snapshots)) {
        snapshot.task->setDate(std::nullopt);
        snapshot.task->setDuration(std::nullopt);
        snapshot.task->setHasTime(false);
    }
    Platform::UndoManager &manager = undo();
    manager.registerUndo(this, [snapshots] {
        for (const Snapshot &snapshot : snapshots) {
            if (!snapshot.task)
                continue;
            snapshot.task->setDate(snapshot.date);
            snapshot.task->setDuration(snapshot.duration);
            snapshot.task->setHasTime(snapshot.hasTime);
        }
    });
    setUndoActionName(QStringLiteral("Unschedule Task(s)"), &manager);
}

// --- row writes of task and record operations

void DataManager::writeRows(const QList<RowWrite> &writes, const QString &what, bool userStarted, bool atOnce)
{
    if (writes.isEmpty())
        return;
    BatchSaveManager &saver = BatchSaveManager::shared();
    if (!saver.database()) {
        // Nowhere to write: say so now instead of dropping the rows without a word.
        const QString error = QStringLiteral("the local store is not open");
        qCWarning(lcStore).noquote() << what << "was not saved:" << error;
        Q_EMIT writeFailed(what, error);
        if (userStarted)
            showToast(ToastType::failure(QStringLiteral("Not saved"), what + QStringLiteral(" could not be saved.")));
        return;
    }
    connect(&saver, &BatchSaveManager::rowsWritten, this, &DataManager::rowsWritten, Qt::UniqueConnection);
    for (const RowWrite &write : writes)
        m_trackedWrites.insert(write.id, TrackedWrite{what, userStarted});
    if (atOnce) {
        saver.flush(writes);
        return;
    }
    // From a job of its own, so that the caller's in-memory change is complete first and the
    // writes join whatever else is queued at that moment.
    QTimer::singleShot(0, this, [writes] { BatchSaveManager::shared().flush(writes); });
}

void DataManager::rowsWritten(const QStringList &ids, bool ok, const QString &error)
{
    QSet<QString> reported;
    for (const QString &id : ids) {
        const auto tracked = m_trackedWrites.constFind(id);
        if (tracked == m_trackedWrites.cend())
            continue;
        const TrackedWrite write = *tracked;
        m_trackedWrites.erase(tracked);
        if (ok || reported.contains(write.what))
            continue;
        reported.insert(write.what);
        // The batch save manager keeps the rows and tries again; the user hears of it once.
        qCWarning(lcStore).noquote() << write.what << "was not saved yet:" << error;
        Q_EMIT writeFailed(write.what, error);
        if (write.userStarted)
            showToast(ToastType::failure(QStringLiteral("Not saved yet"),
                                         write.what + QStringLiteral(" could not be saved. Vostrel keeps trying.")));
    }
}

// --- workspace rows

namespace {

// Member edits that have no row to write are logged; they are the workspace manager's to show.
void reportMemberProblems(const MemberRowWrites &members)
{
    if (!members.problems.isEmpty())
        qCWarning(lcStore) << members.problems.size() << "member edits of the workspace could not be written";
}

} // namespace

void DataManager::saveNewWorkspace(const Workspace &workspace)
{
    QList<RowWrite> writes{workspace.rowValues()};
    const MemberRowWrites members = workspace.memberRowWrites({});
    writes.append(members.writes);
    reportMemberProblems(members);
    writeRows(writes, QStringLiteral("The new workspace"), true);
}

void DataManager::saveWorkspace(const Workspace &workspace, const std::optional<QList<WorkspaceMember>> &previousMembers)
{
    QList<RowWrite> writes{workspace.rowValues()};
    if (previousMembers) {
        const MemberRowWrites members = workspace.memberRowWrites(*previousMembers);
        writes.append(members.writes);
        reportMemberProblems(members);
    }
    writeRows(writes, QStringLiteral("The workspace"), true);
}

void DataManager::deleteWorkspaceMember(const QString &memberRowId)
{
    writeRows({RowWrite::remove(QStringLiteral("workspace_members"), memberRowId)},
              QStringLiteral("Leaving the workspace"), true);
}

// --- export data

void DataManager::loadWorkspaceExport(const Workspace &workspace,
                                      std::function<void(std::expected<WorkspaceExport, Platform::DatabaseError>)> done)
{
    const QString workspaceId = workspace.id();
    const Workspace *active = workspaceManager() ? workspaceManager()->activeWorkspace() : nullptr;
    if (active && active->id() == workspaceId) {
        done(WorkspaceExport(workspace, m_lists.values(), m_tasks.values(), m_segments.values()));
        return;
    }
    Platform::SyncDatabase *sync = m_syncManager ? m_syncManager->database() : nullptr;
    if (!sync) {
        done(std::unexpected(Platform::DatabaseError{0, QStringLiteral("the local store is not open")}));
        return;
    }

    // Rows are copied on the database's thread and read into records here, where records live.
    struct Rows
    {
        QList<Platform::RowCursor> lists, tasks, segments, statuses;
    };
    auto rows = std::make_shared<Rows>();
    const QList<std::pair<QString, QList<Platform::RowCursor> Rows::*>> statements{
        {SyncManager::listsStatement, &Rows::lists},
        {SyncManager::tasksStatement, &Rows::tasks},
        {SyncManager::focusSegmentsStatement, &Rows::segments},
        {SyncManager::statusesStatement, &Rows::statuses},
    };
    QPointer<const Workspace> guarded(&workspace);
    sync->database().read(
        [rows, statements, workspaceId](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
            for (const auto &[sql, member] : statements) {
                QList<Platform::RowCursor> &into = (*rows).*member;
                auto ran = t.query(sql, {workspaceId}, [&into](const Platform::RowCursor &row) { into.append(row.detached()); });
                if (!ran)
                    return ran;
            }
            return {};
        },
        this,
        [rows, guarded, done](std::expected<void, Platform::DatabaseError> read) {
            if (!read)
                return done(std::unexpected(read.error()));
            if (!guarded)
                return done(std::unexpected(Platform::DatabaseError{0, QStringLiteral("the workspace is gone")}));
            // A row that cannot be read fails the export: a download missing rows would look
            // complete.
            const auto rowFailure = [](const QString &table, const Platform::RowError &error) {
                return Platform::DatabaseError{0, QStringLiteral("a row of %1 cannot be read: %2").arg(table, error.message)};
            };
            std::vector<std::unique_ptr<QObject>> owned;
            QList<List *> lists;
            for (const Platform::RowCursor &row : std::as_const(rows->lists)) {
                auto list = List::fromRow(row);
                if (!list)
                    return done(std::unexpected(rowFailure(QStringLiteral("lists"), list.error())));
                lists.append(list->get());
                owned.push_back(std::move(*list));
            }
            QList<Task *> tasks;
            for (const Platform::RowCursor &row : std::as_const(rows->tasks)) {
                auto task = Task::fromRow(row);
                if (!task)
                    return done(std::unexpected(rowFailure(QStringLiteral("tasks"), task.error())));
                tasks.append(task->get());
                owned.push_back(std::move(*task));
            }
            QList<FocusSegment *> segments;
            for (const Platform::RowCursor &row : std::as_const(rows->segments)) {
                auto segment = focusSegmentFromRow(row);
                if (!segment)
                    return done(std::unexpected(rowFailure(QStringLiteral("focus_segments"), segment.error())));
                segments.append(segment->get());
                owned.push_back(std::move(*segment));
            }
            QHash<QString, Status *> statuses;
            for (const Platform::RowCursor &row : std::as_const(rows->statuses)) {
                auto status = Status::fromRow(row);
                if (!status)
                    return done(std::unexpected(rowFailure(QStringLiteral("statuses"), status.error())));
                if (!statuses.contains((*status)->id()))
                    statuses.insert((*status)->id(), status->get());
                owned.push_back(std::move(*status));
            }
            for (Task *task : std::as_const(tasks))
                task->linkStatus(task->statusId() ? statuses.value(*task->statusId()) : nullptr);
            done(WorkspaceExport(*guarded, lists, tasks, segments));
        });
}

} // namespace Vostrel
