// Record operations on focus segments and sessions, and list archiving (which ends a session).

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/storelogging.h"
#include "platform/notificationcenter.h"
#include "platform/uuid.h"

#include <QtCore/QVariant>

#include <algorithm>
#include <cmath>

namespace Vostrel {

namespace {

const QString segmentsChangedNotification = QStringLiteral("focusSegmentsDidChange");
constexpr qint64 leastRecordedSeconds = 60;

// Points the segment at the item, keeping its stored id and title in step with it.
void focusOn(FocusSegment &segment, const std::optional<FocusItem> &item)
{
    segment.setFocusedItem(item);
    if (!item) {
        segment.setFocusedItemId(std::nullopt);
        segment.setFocusedTitle(std::nullopt);
        return;
    }
    segment.setFocusedItemId(item->kind() == FocusItem::Kind::task ? FocusItemId::task(item->id())
                                                                   : FocusItemId::list(item->id()));
    segment.setFocusedTitle(item->title());
}

} // namespace

FocusSegment *DataManager::cacheSegment(FocusSegment &segment)
{
    if (FocusSegment *cached = m_segments.value(segment.id()))
        return cached;
    if (!segment.parent())
        segment.setParent(this);
    m_segments.insert(segment.id(), &segment);
    const QString id = segment.id();
    FocusSegment *raw = &segment;
    connect(raw, &QObject::destroyed, this, [this, id, raw] {
        if (m_segments.value(id) == raw) {
            m_segments.remove(id);
            cacheChanged(segmentsBit);
        }
    });
    cacheChanged(segmentsBit);
    return raw;
}

std::unique_ptr<FocusSegment> DataManager::makeFocusSegment(const QString &id, const Platform::Date &start,
                                                            const std::optional<Platform::Date> &end) const
{
    const std::optional<QString> userId = signedInUserId();
    auto segment = std::make_unique<FocusSegment>(start, id);
    segment->setCompletedAt(end);
    focusOn(*segment, std::nullopt);
    segment->setCreatedBy(userId);
    segment->setUserId(userId);
    segment->setWorkspaceId(activeWorkspaceId());
    segment->setSessionId(std::nullopt);
    return segment;
}

FocusSegment *DataManager::createFocusSegment(std::unique_ptr<FocusSegment> segment, bool registerUndo)
{
    if (!segment)
        return nullptr;
    FocusSegment *raw = segment.release();
    if (!raw->parent())
        raw->setParent(this);
    storeFocusSegment(*raw, registerUndo);
    return raw;
}

void DataManager::storeFocusSegment(FocusSegment &segment, bool registerUndo)
{
    if (!segment.userId())
        segment.setUserId(signedInUserId());
    segment.setWorkspaceId(activeWorkspaceId());
    if (!segment.workspaceId())
        return;
    if (!segment.parent())
        segment.setParent(this);
    writeRows({segment.rowValues()}, tr("The focus segment"), false, true);
    if (!segment.deletedAt())
        cacheSegment(segment);
    Platform::NotificationCenter::defaultCenter().post(segmentsChangedNotification, &segment);
    if (registerUndo) {
        QPointer<FocusSegment> kept = &segment;
        registerRecordUndo(
            [this, kept] {
                if (kept)
                    deleteFocusSegment(*kept);
            },
            QStringLiteral("Create Focus Segment"));
    }
}

void DataManager::deleteFocusSegment(FocusSegment &segment)
{
    if (m_segments.value(segment.id()) == &segment) {
        m_segments.remove(segment.id());
        disconnect(&segment, &QObject::destroyed, this, nullptr);
        cacheChanged(segmentsBit);
    }
    segment.setDeletedAt(Platform::Date::now());
    storeFocusSegment(segment, false);
    QPointer<FocusSegment> kept = &segment;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                restoreFocusSegment(*kept);
        },
        QStringLiteral("Delete Focus Segment"));
}

void DataManager::restoreFocusSegment(FocusSegment &segment)
{
    segment.setDeletedAt(std::nullopt);
    storeFocusSegment(segment, false);
    QPointer<FocusSegment> kept = &segment;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                deleteFocusSegment(*kept);
        },
        QStringLiteral("Restore Focus Segment"));
}

namespace {

// The list a segment's time counts for: the focused list, or the focused task's list.
std::optional<QString> segmentListId(const FocusSegment &segment, const QHash<QString, Task *> &tasks)
{
    const std::optional<FocusItemId> item = segment.focusedItemId();
    if (!item)
        return std::nullopt;
    if (item->kind() == FocusItemId::Kind::list)
        return item->id();
    const Task *task = tasks.value(item->id());
    return task ? task->listId() : std::nullopt;
}

} // namespace

QList<FocusSegment *> DataManager::focusSegmentsInPeriod(Frequency frequency, const Platform::Date &date,
                                                         const List *list) const
{
    const PeriodBounds bounds = periodBounds(frequency, date);
    // Half-open: up to the next period's start, so no start falls between two periods.
    const Platform::Date nextStart = bounds.end.addingSeconds(1);
    std::optional<QString> runningId;
    if (FocusManager *focus = focusManager(); focus && focus->currentSession()) {
        const QList<FocusSegment *> running = focus->currentSession()->segments();
        if (!running.isEmpty())
            runningId = running.last()->id();
    }
    QList<FocusSegment *> result;
    for (FocusSegment *segment : m_segments) {
        if (segment->deletedAt() || segment->createdAt() < bounds.start || !(segment->createdAt() < nextStart))
            continue;
        if (!segment->completedAt() && segment->id() != runningId)
            continue;
        const std::optional<QString> listId = segmentListId(*segment, m_tasks);
        const List *segmentList = listId ? m_lists.value(*listId) : nullptr;
        const bool accepted = segmentList ? segmentList->showInAnalytics() && (!list || list->id() == *listId)
                                          : !list;
        if (accepted)
            result.append(segment);
    }
    std::sort(result.begin(), result.end(),
              [](const FocusSegment *a, const FocusSegment *b) { return b->createdAt() < a->createdAt(); });
    return result;
}

QList<FocusSegment *> DataManager::calendarFocusSegments(const std::optional<QString> &runningSegmentId) const
{
    QList<FocusSegment *> result;
    for (FocusSegment *segment : m_segments) {
        if (segment->deletedAt() || (!segment->completedAt() && segment->id() != runningSegmentId))
            continue;
        const std::optional<QString> listId = segmentListId(*segment, m_tasks);
        const List *segmentList = listId ? m_lists.value(*listId) : nullptr;
        if (!segmentList || segmentList->showInAnalytics())
            result.append(segment);
    }
    std::sort(result.begin(), result.end(),
              [](const FocusSegment *a, const FocusSegment *b) { return a->createdAt() < b->createdAt(); });
    return result;
}

// --- sessions

std::unique_ptr<FocusSession> DataManager::makeFocusSession(const std::optional<double> &timerSeconds,
                                                            const std::optional<FocusItem> &item) const
{
    const std::optional<QString> userId = signedInUserId();
    const std::optional<QString> workspaceId = activeWorkspaceId();
    const Platform::Date now = Platform::Date::now();
    auto session = std::make_unique<FocusSession>(Platform::newUuidString().toLower());
    session->setUserId(userId);
    session->setWorkspaceId(workspaceId);
    session->setCreatedAt(now);
    session->setStartedAt(now);
    if (timerSeconds && std::isfinite(*timerSeconds) && *timerSeconds >= 1 && *timerSeconds < 1e12)
        session->setTimerSeconds(qint64(std::floor(*timerSeconds)));
    session->setStartedByDevice(deviceIdentifier());
    // Owned by the data manager like every segment; cached once it is stored.
    auto *segment = new FocusSegment(now, Platform::newUuidString().toLower(), const_cast<DataManager *>(this));
    focusOn(*segment, item);
    segment->setCreatedBy(userId);
    segment->setUserId(userId);
    segment->setWorkspaceId(workspaceId);
    segment->setSessionId(session->id());
    session->setSegments({segment});
    return session;
}

std::optional<RowWrite> DataManager::focusSessionRowWrite(const FocusSession &session)
{
    if (!session.workspaceId() || !session.userId())
        return std::nullopt;
    const Platform::Date started = session.startedAt().value_or(session.createdAt().value_or(Platform::Date::now()));
    QVariantMap changes{
        {QStringLiteral("workspace_id"), *session.workspaceId()},
        {QStringLiteral("user_id"), *session.userId()},
        {QStringLiteral("session_id"), session.id()},
        {QStringLiteral("started_at"), started.iso8601String()},
        {QStringLiteral("timer_seconds"), session.timerSeconds() ? QVariant(*session.timerSeconds()) : QVariant()},
        {QStringLiteral("started_by_device"),
         session.startedByDevice() ? QVariant(*session.startedByDevice()) : QVariant()},
    };
    QVariantMap row = changes;
    row.insert(QStringLiteral("id"), session.id());
    return RowWrite::upsert(QStringLiteral("focus_sessions"), session.id(), std::move(changes), std::move(row));
}

void DataManager::saveFocusSession(FocusSession &session)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return;
    session.setUserId(userId);
    session.setWorkspaceId(activeWorkspaceId());
    if (const std::optional<RowWrite> row = focusSessionRowWrite(session))
        writeRows({*row}, tr("The focus session"), false, true);
}

std::unique_ptr<FocusSegment> DataManager::makeNextSegment(const FocusSession &session)
{
    auto segment = std::make_unique<FocusSegment>(Platform::Date::now(), Platform::newUuidString().toLower());
    focusOn(*segment, session.focusedItem());
    segment->setCreatedBy(session.userId());
    segment->setUserId(session.userId());
    segment->setWorkspaceId(session.workspaceId());
    segment->setSessionId(session.id());
    const QList<FocusSegment *> segments = session.segments();
    if (!segment->focusedItemId() && !segments.isEmpty()) {
        // The item may not be loaded; its id and title still carry the focus on.
        segment->setFocusedItemId(segments.last()->focusedItemId());
        segment->setFocusedTitle(segments.last()->focusedTitle());
    }
    return segment;
}

void DataManager::saveEndedFocusSession(FocusSession &session)
{
    const Platform::Date now = Platform::Date::now();
    const QList<FocusSegment *> segments = session.segments();
    if (!segments.isEmpty() && !segments.last()->completedAt())
        segments.last()->setCompletedAt(session.timerEndDate(*segments.last(), now));
    // Whole seconds per segment, as analytics counts them: a session is kept exactly when its
    // segments show at least a minute there (59.5 s and 0.9 s make 59 s and are not kept).
    qint64 total = 0;
    for (const FocusSegment *segment : segments)
        total += segment->durationInSeconds(now);

    writeRows({RowWrite::remove(QStringLiteral("focus_sessions"), session.id())}, tr("Ending the focus session"), false,
              true);
    if (total >= leastRecordedSeconds) {
        if (!segments.isEmpty())
            storeFocusSegment(*segments.last(), false);
        return;
    }
    QList<RowWrite> deletes;
    for (FocusSegment *segment : segments) {
        deletes.append(RowWrite::remove(QStringLiteral("focus_segments"), segment->id()));
        if (m_segments.value(segment->id()) == segment) {
            m_segments.remove(segment->id());
            disconnect(segment, &QObject::destroyed, this, nullptr);
            cacheChanged(segmentsBit);
        }
    }
    writeRows(deletes, tr("Ending the focus session"), false, true);
}

// --- list archiving

void DataManager::archiveList(List &list)
{
    if (FocusManager *focus = focusManager())
        focus->endSessionIfFocusedOn(list.id());
    list.setArchivedAt(Platform::Date::now());
}

} // namespace Vostrel
