#include "Vostrel/focus/focusmanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/store/datamanager.h"

#include <chrono>

namespace Vostrel {

FocusManager::FocusManager(QObject *parent) : QObject(parent) {}

FocusManager::~FocusManager()
{
    m_timer.cancel();
}

DataManager *FocusManager::dataManager() const
{
    return m_dataManager;
}

void FocusManager::setDataManager(DataManager *dataManager)
{
    m_dataManager = dataManager;
}

void FocusManager::setCurrentSession(std::unique_ptr<FocusSession> session)
{
    if (session.get() == m_currentSession.get())
        return;
    m_currentSession = std::move(session);
    Q_EMIT currentSessionChanged();
}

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
        Q_EMIT tick();
        scheduleTick();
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

void FocusManager::clearSession()
{
    stopTimer();
    setCurrentSession(nullptr);
}

void FocusManager::endSession()
{
    if (!m_currentSession)
        return;
    if (DataManager *data = dataManager()) {
        data->saveEndedFocusSession(*m_currentSession);
    } else {
        const QList<FocusSegment *> segments = m_currentSession->segments();
        if (!segments.isEmpty() && !segments.last()->completedAt())
            segments.last()->setCompletedAt(Platform::Date::now());
    }
    SoundManager::shared().playVariation(QStringLiteral("focus_end"), 1, 1);
    clearSession();
    Q_EMIT sessionEnded();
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

void FocusManager::focus(Task &task, std::optional<std::chrono::seconds> duration)
{
    if (m_currentSession && !m_currentSession->segments().isEmpty() && !m_currentSession->isPaused()
        && !m_currentSession->focusedItem()) {
        FocusSegment *running = m_currentSession->segments().last();
        running->setFocusedItemId(FocusItemId::task(task.id()));
        running->setFocusedItem(FocusItem::task(&task));
        return;
    }
    Q_EMIT focusRequested(&task, duration);
}

void FocusManager::focus(const FocusItem &item, std::optional<double> duration)
{
    if (m_currentSession && !m_currentSession->segments().isEmpty() && !m_currentSession->isPaused()
        && !m_currentSession->focusedItem()) {
        FocusSegment *running = m_currentSession->segments().last();
        running->setFocusedItemId(item.kind() == FocusItem::Kind::task ? FocusItemId::task(item.id())
                                                                       : FocusItemId::list(item.id()));
        running->setFocusedItem(item);
        return;
    }
    if (!m_dataManager)
        return;
    endSession();
    setCurrentSession(m_dataManager->makeFocusSession(duration, item));
    m_dataManager->saveFocusSession(*m_currentSession);
    startTimer();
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

} // namespace Vostrel
