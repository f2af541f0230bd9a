// The focus session watcher of SyncManager and the segment rows it reads.

#include "Vostrel/store/activesession.h"

#include "Vostrel/focus/focusitemid.h"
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

const QString SyncManager::focusSessionsStatement =
    QStringLiteral("SELECT * FROM focus_sessions WHERE workspace_id = ? AND user_id = ?");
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
    segment->setCompletedAt(VTRY(row.getDateOptional(u"completed_at")));
    segment->setDeletedAt(VTRY(row.getDateOptional(u"deleted_at")));
    segment->setFocusedTitle(VTRY(row.getStringOptional(u"focused_title")));
    const std::optional<QString> taskId = VTRY(row.getStringOptional(u"focused_task_id"));
    const std::optional<QString> listId = VTRY(row.getStringOptional(u"focused_list_id"));
    if (taskId)
        setSegmentFocusedItemId(*segment, FocusItemId::task(*taskId));
    else if (listId)
        setSegmentFocusedItemId(*segment, FocusItemId::list(*listId));
    setSegmentSessionId(*segment, VTRY(row.getStringOptional(u"session_id")));
    return segment;
}

void updateSegmentFrom(FocusSegment &cached, const FocusSegment &fresh)
{
    cached.setCreatedAt(fresh.createdAt());
    cached.setCompletedAt(fresh.completedAt());
    cached.setDeletedAt(fresh.deletedAt());
    cached.setFocusedTitle(fresh.focusedTitle());
    if (segmentFocusedItemId(cached) != segmentFocusedItemId(fresh))
        setSegmentFocusedItemId(cached, segmentFocusedItemId(fresh));
    if (segmentSessionId(cached) != segmentSessionId(fresh))
        setSegmentSessionId(cached, segmentSessionId(fresh));
}

bool segmentsEqual(const FocusSegment &a, const FocusSegment &b)
{
    return a.id() == b.id() && a.createdAt() == b.createdAt() && a.completedAt() == b.completedAt()
           && segmentFocusedItemId(a) == segmentFocusedItemId(b) && a.deletedAt() == b.deletedAt();
}

namespace {

// The focus manager's tick stops without the session being forgotten (when it can).
template<typename Manager>
void stopTick(Manager &focus)
{
    if constexpr (requires { focus.stopTimer(); })
        focus.stopTimer();
}

} // namespace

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
            stopTick(*focus);
    } else {
        focus->startTimer();
    }
    focus->refreshSessionFocusedItem(*session);
}

} // namespace Vostrel
