#include "Vostrel/calendar/calendarmanager.h"

#include <QtCore/QTimer>

namespace Vostrel {

void CalendarManager::setIsRefreshing(bool refreshing)
{
    if (m_isRefreshing == refreshing)
        return;
    m_isRefreshing = refreshing;
    Q_EMIT isRefreshingChanged();
}

void CalendarManager::refreshCalendars()
{
    if (m_isRefreshing)
        return;
    setIsRefreshing(true);
    // The calendar list follows the store's own change notices; the events are read again.
    QTimer::singleShot(0, this, [this] {
        reloadEvents();
        setIsRefreshing(false);
    });
}

} // namespace Vostrel
