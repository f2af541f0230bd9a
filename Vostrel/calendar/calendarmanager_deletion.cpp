// Deleting from the calendar: what is deleted at once and what waits for an alert.

#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"

namespace Vostrel {

void CalendarManager::requestEventDeletion(const std::shared_ptr<Event> &event)
{
    if (!event)
        return;
    if (event->isOrganizedByUser() && event->attendees().isEmpty()) {
        deleteEvent(event);
        return;
    }
    setEventPendingAttendeeDeletion(event);
    setAttendeeDeleteIsDecline(!event->isOrganizedByUser());
    setShowAttendeeDeleteAlert(true);
}

void CalendarManager::deleteEvent(const std::shared_ptr<Event> &event)
{
    if (!event)
        return;
    if (event->hasRecurrenceRules()) {
        setEventPendingDeletion(event);
        setShowRecurringDeleteAlert(true);
        return;
    }
    if (!m_dataManager)
        return;
    if (m_dataManager->deleteEvents({event}, EventSpan::thisEvent))
        clearSelection();
}

void CalendarManager::deleteRecurringEvent(EventSpan span)
{
    if (m_eventPendingDeletion && m_dataManager) {
        if (m_dataManager->deleteEvents({m_eventPendingDeletion}, span))
            clearSelection();
    }
    setEventPendingDeletion(nullptr);
    setShowRecurringDeleteAlert(false);
}

void CalendarManager::confirmAttendeeDeletion()
{
    const std::shared_ptr<Event> event = m_eventPendingAttendeeDeletion;
    setEventPendingAttendeeDeletion(nullptr);
    setShowAttendeeDeleteAlert(false);
    setEditedItem(std::nullopt);
    if (event)
        deleteEvent(event);
}

void CalendarManager::deleteSelection()
{
    if (m_selectedItems.size() == 1 && !m_selectedItems.cbegin()->isTask()) {
        requestEventDeletion(m_selectedItems.cbegin()->eventRecord());
        return;
    }
    QList<Task *> tasks;
    QList<std::shared_ptr<Event>> events;
    for (const CalendarItem &item : std::as_const(m_selectedItems)) {
        if (item.isTask())
            tasks.append(item.taskRecord());
        else if (item.eventRecord())
            events.append(item.eventRecord());
    }
    if (!tasks.isEmpty()) {
        setTasksPendingDeletion(tasks);
        setShowTaskDeleteAlert(true);
    }
    if (!events.isEmpty() && m_dataManager) {
        if (m_dataManager->deleteEvents(events, EventSpan::thisEvent))
            clearSelection();
    }
}

void CalendarManager::unschedulePendingTasks()
{
    finishPendingTasks(false);
}

void CalendarManager::deletePendingTasks()
{
    finishPendingTasks(true);
}

void CalendarManager::finishPendingTasks(bool remove)
{
    const QList<Task *> tasks = tasksPendingDeletion();
    if (m_dataManager && !tasks.isEmpty()) {
        if (remove)
            m_dataManager->deleteTasks(tasks);
        else
            m_dataManager->unscheduleTasks(tasks);
    }
    clearSelection();
    setTasksPendingDeletion({});
    setShowTaskDeleteAlert(false);
}

void CalendarManager::setShowRecurringDeleteAlert(bool show)
{
    if (m_showRecurringDeleteAlert == show)
        return;
    m_showRecurringDeleteAlert = show;
    Q_EMIT showRecurringDeleteAlertChanged();
}

void CalendarManager::setEventPendingDeletion(const std::shared_ptr<Event> &event)
{
    if (m_eventPendingDeletion == event)
        return;
    m_eventPendingDeletion = event;
    Q_EMIT eventPendingDeletionChanged();
}

void CalendarManager::setShowAttendeeDeleteAlert(bool show)
{
    if (m_showAttendeeDeleteAlert == show)
        return;
    m_showAttendeeDeleteAlert = show;
    Q_EMIT showAttendeeDeleteAlertChanged();
}

void CalendarManager::setAttendeeDeleteIsDecline(bool decline)
{
    if (m_attendeeDeleteIsDecline == decline)
        return;
    m_attendeeDeleteIsDecline = decline;
    Q_EMIT attendeeDeleteIsDeclineChanged();
}

void CalendarManager::setEventPendingAttendeeDeletion(const std::shared_ptr<Event> &event)
{
    if (m_eventPendingAttendeeDeletion == event)
        return;
    m_eventPendingAttendeeDeletion = event;
    Q_EMIT eventPendingAttendeeDeletionChanged();
}

void CalendarManager::setShowTaskDeleteAlert(bool show)
{
    if (m_showTaskDeleteAlert == show)
        return;
    m_showTaskDeleteAlert = show;
    Q_EMIT showTaskDeleteAlertChanged();
}

QList<Task *> CalendarManager::tasksPendingDeletion() const
{
    QList<Task *> tasks;
    for (const QPointer<Task> &task : m_tasksPendingDeletion) {
        if (task)
            tasks.append(task.data());
    }
    return tasks;
}

void CalendarManager::setTasksPendingDeletion(const QList<Task *> &tasks)
{
    QList<QPointer<Task>> held;
    for (Task *task : tasks)
        held.append(task);
    if (held == m_tasksPendingDeletion)
        return;
    m_tasksPendingDeletion = held;
    Q_EMIT tasksPendingDeletionChanged();
}

} // namespace Vostrel
