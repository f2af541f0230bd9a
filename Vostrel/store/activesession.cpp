// The focus session watcher of SyncManager and the segment rows it reads.

#include "Vostrel/store/activesession.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/try.h"

namespace Vostrel {

// Ended sessions leave the table; of several open ones (two devices started one each before
// they synced) the newest wins, the same one on every device.
const QString SyncManager::focusSessionsStatement =
    QStringLiteral("SELECT * FROM focus_sessions WHERE workspace_id = ? AND user_id = ? "
                   "ORDER BY coalesce(started_at, created_at) DESC, created_at DESC, id DESC");
const QString SyncManager::sessionSegmentsStatement =
    QStringLiteral("SELECT * FROM focus_segments WHERE session_id = ? ORDER BY started_at");

std::expected<std::unique_ptr<FocusSegment>, Platform::RowError> focusSegmentFromRow(const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    std::optional<Platform::Date> start = VTRY(row.getDateOptional(u"started_at"));
    if (!start)
        start = VTRY(row.getDate(u"created_at"));
    auto segment = std::make_unique<FocusSegment>(*start, id);
    segment->setCreatedBy(VTRY(row.getStringOptional(u"created_by")));
    segment->setUserId(VTRY(row.getStringOptional(u"user_id")));
    segment->setWorkspaceId(VTRY(row.getStringOptional(u"workspace_id")));
    segment->setSessionId(VTRY(row.getStringOptional(u"session_id")));
    segment->setCompletedAt(VTRY(row.getDateOptional(u"completed_at")));
    segment->setDeletedAt(VTRY(row.getDateOptional(u"deleted_at")));
    segment->setFocusedTitle(VTRY(row.getStringOptional(u"focused_title")));
    const std::optional<QString> taskId = VTRY(row.getStringOptional(u"focused_task_id"));
    const std::optional<QString> listId = VTRY(row.getStringOptional(u"focused_list_id"));
    if (taskId)
        segment->setFocusedItemId(FocusItemId::task(*taskId));
    else if (listId)
        segment->setFocusedItemId(FocusItemId::list(*listId));
    return segment;
}

void updateSegmentFrom(FocusSegment &cached, const FocusSegment &fresh)
{
    cached.updateFrom(fresh);
}

bool segmentsEqual(const FocusSegment &a, const FocusSegment &b)
{
    return a.isEqual(b);
}

void SyncManager::watchActiveFocusSession(const QString &workspaceId)
{
    stopActiveSessionWatchers();
    DataManager *dm = m_dataManager;
    if (dm && dm->focusManager())
        dm->focusManager()->clearSession();
    UserManager *users = dm ? dm->userManager() : nullptr;
    if (!users || !users->authUser())
        return;
    const QString userId = users->authUser()->id.toLower();
    QPointer<SyncManager> self(this);
    Loader loader = makeLoader(focusSessionsStatement, {workspaceId, userId}, &FocusSession::fromRow,
                               [self](auto records, const QSet<QString> &unread) {
                                   if (self)
                                       self->applyActiveSession(std::move(records), unread);
                               });
    replaceTask(m_activeSessionTask, watchLoaders(true, {loader}));
}

void SyncManager::applyActiveSession(std::vector<std::unique_ptr<FocusSession>> records, const QSet<QString> &)
{
    DataManager *dm = m_dataManager;
    FocusManager *focus = dm ? dm->focusManager() : nullptr;
    if (!focus)
        return;
    if (records.empty()) {
        replaceTask(m_activeSessionSegmentsTask, nullptr);
        focus->clearSession();
        return;
    }
    std::unique_ptr<FocusSession> &first = records.front();
    if (focus->currentSession() && focus->currentSession()->id() == first->id())
        return;
    const QString id = first->id();
    focus->setCurrentSession(std::move(first));
    watchSessionSegments(id, true);
}

void SyncManager::watchSessionSegments(const QString &sessionId, bool loadsFirst)
{
    replaceTask(m_activeSessionSegmentsTask, nullptr);
    QPointer<SyncManager> self(this);
    Loader loader = makeLoader(sessionSegmentsStatement, {sessionId}, &focusSegmentFromRow,
                               [self](auto records, const QSet<QString> &unread) {
                                   if (self)
                                       self->applySessionSegments(std::move(records), unread);
                               });
    replaceTask(m_activeSessionSegmentsTask, watchLoaders(loadsFirst, {loader}));
}

void SyncManager::stopSessionSegmentsWatcher()
{
    replaceTask(m_activeSessionSegmentsTask, nullptr);
}

void SyncManager::applySessionSegments(std::vector<std::unique_ptr<FocusSegment>> records, const QSet<QString> &)
{
    DataManager *dm = m_dataManager;
    FocusManager *focus = dm ? dm->focusManager() : nullptr;
    FocusSession *session = focus ? focus->currentSession() : nullptr;
    if (!session)
        return;
    const QList<FocusSegment *> current = session->segments();
    bool equal = qsizetype(records.size()) == current.size();
    for (qsizetype i = 0; equal && i < current.size(); ++i)
        equal = current.at(i) && segmentsEqual(*current.at(i), *records.at(size_t(i)));
    if (equal)
        return;
    const BatchSaveManager &saves = BatchSaveManager::shared();
    for (FocusSegment *segment : current) {
        // A local pause, resume or edit not yet seen back: these rows are older than it.
        if (segment && saves.hasUnsyncedChanges(segment->id()))
            return;
    }
    QList<FocusSegment *> fresh;
    for (auto &record : records) {
        record->setParent(session); // the session keeps the row objects it shows
        fresh.append(record.release());
    }
    session->setSegments(fresh);
    for (FocusSegment *old : current) {
        if (old && old->parent() == session && !fresh.contains(old))
            old->deleteLater();
    }
    if (session->isPaused()) {
        if (focus->isTimerRunning())
            focus->stopTimer();
    } else {
        focus->startTimer();
    }
    focus->refreshSessionFocusedItem(*session);
}

} // namespace Vostrel
