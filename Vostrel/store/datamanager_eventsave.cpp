// Saves of repeating events that wait for the user's choice of span.

#include "Vostrel/calendar/event.h"
#include "Vostrel/store/datamanager.h"

namespace Vostrel {

std::optional<DataManager::EventSaveConfirmation> DataManager::eventSaveToConfirm() const
{
    if (!m_eventSaveToConfirm || !m_eventSaveToConfirm->event)
        return std::nullopt;
    return m_eventSaveToConfirm;
}

void DataManager::clearEventSaveToConfirm()
{
    if (!m_eventSaveToConfirm)
        return;
    if (Event *event = m_eventSaveToConfirm->event)
        disconnect(event, &QObject::destroyed, this, &DataManager::clearEventSaveToConfirm);
    m_eventSaveToConfirm.reset();
    Q_EMIT eventSaveToConfirmChanged();
}

std::expected<void, Platform::CalendarStoreError> DataManager::holdEventSave(Event &event, const QList<EventSpan> &spans)
{
    const std::optional<EventSaveConfirmation> waiting = eventSaveToConfirm();
    if (waiting && waiting->event != &event) {
        // One question at a time: the later edit is dropped.
        revertEventEdits(event);
        return std::unexpected(Platform::CalendarStoreError{
            Platform::CalendarStoreError::Code::superseded,
            QStringLiteral("Another change of a repeating event waits for your choice.")});
    }
    if (waiting && waiting->spans == spans)
        return {};
    clearEventSaveToConfirm();
    m_eventSaveToConfirm = EventSaveConfirmation{&event, spans};
    connect(&event, &QObject::destroyed, this, &DataManager::clearEventSaveToConfirm);
    Q_EMIT eventSaveToConfirmChanged();
    return {};
}

void DataManager::relinkEventCalendar(Event &event) const
{
    const QString id = event.source().calendarIdentifier;
    if (id.isEmpty() || (event.calendar() && event.calendar()->id() == id))
        return;
    resolveEventCalendar(event);
}

void DataManager::revertEventEdits(Event &event) const
{
    event.resetSource();
    event.reloadFromSource();
    relinkEventCalendar(event);
}

} // namespace Vostrel
