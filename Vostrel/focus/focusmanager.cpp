#include "Vostrel/focus/focusmanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notificationmanager.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/analytics.h"
#include "platform/settings.h"

#include <QtCore/QJsonValue>

#include <chrono>
#include <cmath>

namespace Vostrel {

const QString FocusManager::showsFocusIslandKey = QStringLiteral("showsFocusIsland");
const QString FocusManager::previousDurationKey = QStringLiteral("PreviousDurationInSeconds");
const QString FocusManager::previousFocusedItemIdKey = QStringLiteral("previousFocusedItemId");

namespace {

// Whole seconds of a chosen length when there is at least one, else none (a stopwatch).
std::optional<qint64> wholeSeconds(FocusManager::Duration duration)
{
    if (!duration || !std::isfinite(*duration) || *duration < 1 || *duration >= 1e12)
        return std::nullopt;
    return qint64(std::floor(*duration));
}

FocusError noStore(const QString &what)
{
    return {FocusError::Code::noStore, QObject::tr("%1 could not be saved: the local store is not open.").arg(what)};
}

} // namespace

FocusManager::FocusManager(QObject *parent) : FocusManager(Platform::Settings::standard(), parent) {}

FocusManager::FocusManager(Platform::Settings &settings, QObject *parent) : QObject(parent), m_settings(&settings)
{
    readSettings();
    connect(&BatchSaveManager::shared(), &BatchSaveManager::rowsWritten, this, &FocusManager::rowsWritten);
}

FocusManager::~FocusManager()
{
    m_timer.cancel();
}

void FocusManager::readSettings()
{
    const QJsonValue island = m_settings->value(showsFocusIslandKey);
    setShowsFocusIsland(island.isBool() ? island.toBool() : true);

    const QJsonValue duration = m_settings->value(previousDurationKey);
    std::optional<qint64> seconds;
    if (duration.isDouble() && duration.toDouble() == std::floor(duration.toDouble()) && std::abs(duration.toDouble()) < 1e15)
        seconds = qint64(duration.toDouble());
    setPreviousDurationInSeconds(seconds);

    const QJsonValue item = m_settings->value(previousFocusedItemIdKey);
    setPreviousFocusedItemId(item.isString() ? FocusItemId::fromJson(item.toString().toUtf8()) : std::nullopt);
}

DataManager *FocusManager::dataManager() const
{
    return m_dataManager;
}

void FocusManager::setDataManager(DataManager *dataManager)
{
    m_dataManager = dataManager;
}

FeatureManager *FocusManager::featureManager() const
{
    return m_featureManager;
}

void FocusManager::setFeatureManager(FeatureManager *featureManager)
{
    m_featureManager = featureManager;
}

void FocusManager::setSoundManager(SoundManager *sounds)
{
    m_sounds = sounds;
}

void FocusManager::setCurrentSession(std::unique_ptr<FocusSession> session)
{
    if (session.get() == m_currentSession.get())
        return;
    m_currentSession = std::move(session);
    Q_EMIT currentSessionChanged();
}

// --- selection and remembered values

void FocusManager::setSelectedDuration(Duration duration)
{
    const bool changed = m_selectedDuration != duration;
    m_selectedDuration = duration;
    if (!m_isRestoringSelection)
        setPreviousDurationInSeconds(wholeSeconds(duration));
    if (changed)
        Q_EMIT selectedDurationChanged();
}

void FocusManager::setSelectedFocusItem(const std::optional<FocusItem> &item)
{
    const bool changed = !(m_selectedFocusItem == item);
    m_selectedFocusItem = item;
    if (!m_isRestoringSelection)
        setPreviousFocusedItemId(item ? std::optional(item->itemId()) : std::nullopt);
    if (changed)
        Q_EMIT selectedFocusItemChanged();
}

void FocusManager::setPreviousDurationInSeconds(std::optional<qint64> seconds)
{
    const bool changed = m_previousDurationInSeconds != seconds;
    m_previousDurationInSeconds = seconds;
    if (seconds)
        m_settings->setValue(previousDurationKey, double(*seconds));
    else
        m_settings->remove(previousDurationKey);
    if (changed)
        Q_EMIT previousDurationInSecondsChanged();
}

void FocusManager::setPreviousFocusedItemId(const std::optional<FocusItemId> &itemId)
{
    const bool changed = m_previousFocusedItemId != itemId;
    m_previousFocusedItemId = itemId;
    if (itemId)
        m_settings->setValue(previousFocusedItemIdKey, QString::fromUtf8(itemId->toJson()));
    else
        m_settings->remove(previousFocusedItemIdKey);
    if (changed)
        Q_EMIT previousFocusedItemIdChanged();
}

void FocusManager::restoreSelection()
{
    m_isRestoringSelection = true;
    setSelectedDuration(m_previousDurationInSeconds ? Duration(double(*m_previousDurationInSeconds)) : std::nullopt);
    std::optional<FocusItem> item;
    if (DataManager *data = m_dataManager; data && m_previousFocusedItemId) {
        const QString id = m_previousFocusedItemId->id();
        if (m_previousFocusedItemId->kind() == FocusItemId::Kind::task) {
            if (Task *task = data->task(id)) {
                const StatusCategory category =
                    task->pendingStatus() ? task->pendingStatus()->category() : task->statusCategory();
                const List *list = task->listId() ? data->list(*task->listId()) : nullptr;
                if (!isClosed(category) && (!list || !data->isListArchived(*list)))
                    item = FocusItem::task(task);
            }
        } else if (List *list = data->list(id); list && !data->isListArchived(*list)) {
            item = FocusItem::list(list);
        }
    }
    setSelectedFocusItem(item);
    m_isRestoringSelection = false;
}

void FocusManager::setShowsFocusIsland(bool shows)
{
    const bool changed = m_showsFocusIsland != shows;
    m_showsFocusIsland = shows;
    m_settings->setValue(showsFocusIslandKey, shows);
    if (changed)
        Q_EMIT showsFocusIslandChanged();
}

void FocusManager::toggleFocusIsland()
{
    setShowsFocusIsland(!m_showsFocusIsland);
}

// --- sessions

void FocusManager::playSound(const QString &name)
{
    if (!SoundManager::areSoundEffectsEnabled())
        return;
    SoundManager &sounds = m_sounds ? *m_sounds : SoundManager::shared();
    // The bundle keeps each effect as its first numbered variation; a missing one plays nothing.
    sounds.playVariation(name, 1, 1);
}

std::expected<void, FocusError> FocusManager::storeSegment(FocusSegment &segment)
{
    DataManager *data = m_dataManager;
    if (!data)
        return std::unexpected(noStore(tr("The focus time")));
    watchWrites(segment.id());
    data->storeFocusSegment(segment, false);
    if (!segment.workspaceId())
        return std::unexpected(FocusError{FocusError::Code::noWorkspace,
                                          tr("The focus time could not be saved: no workspace is open.")});
    return {};
}

std::expected<void, FocusError> FocusManager::startSession(Duration duration, const std::optional<FocusItem> &item)
{
    if (!isTimeTrackingEnabled())
        return {};
    std::expected<void, FocusError> ended = endSession();
    playSound(QStringLiteral("focus_start"));
    DataManager *data = m_dataManager;
    if (!data)
        return std::unexpected(noStore(tr("The focus session")));
    if (!ended && m_currentSession)
        return ended; // the earlier session's time could not be recorded: it stays current

    setCurrentSession(data->makeFocusSession(duration, item));
    FocusSession *session = m_currentSession.get();
    if (item)
        setPreviousFocusedItemId(item->itemId());
    if (session->timerSeconds())
        setPreviousDurationInSeconds(session->timerSeconds());
    startTimer();
    if (SyncManager *sync = data->syncManager())
        sync->watchSessionSegments(session->id(), false);

    std::expected<void, FocusError> result;
    if (!session->userId()) {
        result = std::unexpected(FocusError{FocusError::Code::notSignedIn,
                                            tr("The focus session could not be saved: nobody is signed in.")});
    } else {
        watchWrites(session->id());
        data->saveFocusSession(*session);
    }
    if (const QList<FocusSegment *> segments = session->segments(); !segments.isEmpty()) {
        if (std::expected<void, FocusError> stored = storeSegment(*segments.last()); !stored && result)
            result = stored;
    }
    // A timer ends with a notification: ask for permission now; the answer is not needed.
    if (session->timerSeconds())
        NotificationManager::shared().authorizationStatus(this, [](bool) {});
    Platform::Analytics::shared().record(
        QStringLiteral("Focus Session Started"),
        {{QStringLiteral("mode"), session->timerSeconds() ? QStringLiteral("timer") : QStringLiteral("stopwatch")},
         {QStringLiteral("has_focused_item"), item ? QStringLiteral("true") : QStringLiteral("false")}});
    return result;
}

std::expected<void, FocusError> FocusManager::pauseSession()
{
    if (!m_currentSession)
        return {};
    const QList<FocusSegment *> segments = m_currentSession->segments();
    if (segments.isEmpty() || segments.last()->completedAt())
        return {};
    FocusSegment *running = segments.last();
    running->setCompletedAt(Platform::Date::now());
    stopTimer();
    return storeSegment(*running);
}

std::expected<void, FocusError> FocusManager::resumeSession()
{
    if (!m_currentSession)
        return {};
    const QList<FocusSegment *> segments = m_currentSession->segments();
    if (segments.isEmpty() || !segments.last()->completedAt())
        return {};
    DataManager *data = m_dataManager;
    if (!data)
        return std::unexpected(noStore(tr("Resuming the focus session")));
    std::unique_ptr<FocusSegment> next = DataManager::makeNextSegment(*m_currentSession);
    FocusSegment *segment = next.release();
    segment->setParent(data);
    m_currentSession->setSegments(segments + QList<FocusSegment *>{segment});
    startTimer();
    return storeSegment(*segment);
}

std::expected<void, FocusError> FocusManager::endSession()
{
    if (!m_currentSession)
        return {};
    FocusSession &session = *m_currentSession;
    const Platform::Date now = Platform::Date::now();
    const std::optional<qint64> timer = session.timerSeconds();
    if (!timer || session.focusedSeconds(now) <= *timer)
        playSound(QStringLiteral("focus_end"));

    DataManager *data = m_dataManager;
    if (!data) {
        const QList<FocusSegment *> segments = session.segments();
        if (!segments.isEmpty() && !segments.last()->completedAt())
            segments.last()->setCompletedAt(session.timerEndDate(*segments.last(), now));
        stopTimer();
        return std::unexpected(noStore(tr("The focus session")));
    }
    std::expected<void, FocusError> result;
    for (FocusSegment *segment : session.segments())
        watchWrites(segment->id());
    watchWrites(session.id());
    data->saveEndedFocusSession(session);
    const QList<FocusSegment *> segments = session.segments();
    if (!segments.isEmpty() && segments.last()->completedAt() && !segments.last()->workspaceId())
        result = std::unexpected(FocusError{FocusError::Code::noWorkspace,
                                            tr("The focus time could not be saved: no workspace is open.")});
    if (SyncManager *sync = data->syncManager())
        sync->stopSessionSegmentsWatcher();
    // The segments the session kept outlive it in the data manager's cache.
    for (FocusSegment *segment : segments) {
        if (segment->parent() == &session)
            segment->setParent(data);
    }
    clearSession();
    Q_EMIT sessionEnded();
    return result;
}

std::expected<void, FocusError> FocusManager::focus(const FocusItem &item, Duration duration)
{
    if (m_currentSession && !m_currentSession->focusedItem()) {
        setPreviousFocusedItemId(item.itemId());
        const QList<FocusSegment *> segments = m_currentSession->segments();
        if (segments.isEmpty())
            return {};
        FocusSegment *last = segments.last();
        last->setFocusedItem(item);
        last->setFocusedItemId(item.itemId());
        last->setFocusedTitle(item.title());
        return storeSegment(*last);
    }
    return startSession(duration, item);
}

std::expected<void, FocusError> FocusManager::focus(Task &task, std::optional<std::chrono::seconds> duration)
{
    return focus(FocusItem::task(&task), duration ? Duration(double(duration->count())) : std::nullopt);
}

void FocusManager::endSessionIfFocusedOn(const QString &id)
{
    if (!m_currentSession)
        return;
    const QList<FocusSegment *> segments = m_currentSession->segments();
    if (segments.isEmpty())
        return;
    const FocusSegment *last = segments.last();
    const std::optional<FocusItemId> itemId = last->focusedItemId();
    const std::optional<FocusItem> item = last->focusedItem();
    if ((itemId && itemId->id() == id) || (item && item->id() == id))
        endSession();
}

// --- the tick

void FocusManager::startTimer()
{
    const bool wasRunning = m_timer.isActive();
    scheduleTick();
    if (!wasRunning)
        Q_EMIT timerChanged();
}

void FocusManager::scheduleTick()
{
    m_timer.cancel();
    m_timer = Platform::Clock::current().schedule(std::chrono::seconds(1), this, [this] {
        scheduleTick();
        Q_EMIT tick();
        handleTick();
    });
}

void FocusManager::stopTimer()
{
    const bool wasRunning = m_timer.isActive();
    m_timer.cancel();
    m_timer = {};
    if (wasRunning)
        Q_EMIT timerChanged();
}

void FocusManager::handleTick()
{
    FocusSession *session = m_currentSession.get();
    if (!session)
        return;
    const QList<FocusSegment *> segments = session->segments();
    if (!segments.isEmpty() && segments.last()->completedAt())
        return;
    session->setTick(session->tick() + 1);
    if (const std::optional<qint64> timer = session->timerSeconds()) {
        const qint64 remaining = std::max<qint64>(0, *timer - session->focusedSeconds(Platform::Date::now()));
        if (remaining < 1)
            endSession();
    }
}

void FocusManager::clearSession()
{
    stopTimer();
    setCurrentSession(nullptr);
}

void FocusManager::refreshSessionFocusedItem(FocusSession &session)
{
    const QList<FocusSegment *> segments = session.segments();
    if (segments.isEmpty())
        return;
    FocusSegment *last = segments.last();
    const std::optional<FocusItemId> itemId = last->focusedItemId();
    if (!itemId) {
        last->setFocusedItem(std::nullopt);
    } else if (const std::optional<FocusItem> current = last->focusedItem(); current && current->itemId() == *itemId) {
        // Already the record it names.
    } else if (m_dataManager) {
        if (itemId->kind() == FocusItemId::Kind::task) {
            if (Task *task = m_dataManager->task(itemId->id()))
                last->setFocusedItem(FocusItem::task(task));
        } else if (List *list = m_dataManager->list(itemId->id())) {
            last->setFocusedItem(FocusItem::list(list));
        }
    }
    Q_EMIT sessionFocusedItemRefreshed(&session);
}

// --- time tracking

bool FocusManager::isTimeTrackingEnabled() const
{
    return !m_featureManager || m_featureManager->isEnabled(Feature::timeTracking);
}

void FocusManager::observeTimeTracking()
{
    if (!m_observesTimeTracking && m_featureManager) {
        m_observesTimeTracking = true;
        connect(m_featureManager, &FeatureManager::featuresChanged, this, [this] {
            if (!isTimeTrackingEnabled())
                endSession();
        });
    }
    if (!isTimeTrackingEnabled())
        endSession();
}

// --- write failures

void FocusManager::watchWrites(const QString &id)
{
    m_pendingWrites.insert(id);
}

void FocusManager::rowsWritten(const QStringList &ids, bool ok, const QString &error)
{
    bool ours = false;
    for (const QString &id : ids)
        ours = m_pendingWrites.remove(id) || ours;
    if (ours && !ok)
        Q_EMIT saveFailed(FocusError{FocusError::Code::writeFailed,
                                     tr("The focus time could not be saved yet: %1. Vostrel keeps trying.").arg(error)});
}

} // namespace Vostrel
