#pragma once

#include "platform/calendarstore.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace Vostrel {

// A calendar of the calendar store as the application lists and chooses it. Two values are
// the same calendar when their store identifiers are equal.
class EventCalendar
{
public:
    // The source the local store's calendars belong to.
    static inline const QString localSourceTitle = QStringLiteral("On My Computer");

    explicit EventCalendar(Platform::StoredCalendar calendar, QString sourceTitle = {})
        : m_calendar(std::move(calendar)), m_sourceTitle(std::move(sourceTitle))
    {
    }

    QString id() const { return m_calendar.identifier; }
    QString title() const { return m_calendar.title; }
    const Platform::StoredCalendar &storeCalendar() const { return m_calendar; }
    // The title of the calendar's source as the settings show it; the local source unless
    // another was given.
    QString sourceDisplayTitle() const { return m_sourceTitle.isEmpty() ? localSourceTitle : m_sourceTitle; }

    // The order of source titles in the calendar settings: "iCloud" first, "Other" last, the
    // rest in descending order of plain text comparison.
    static bool isSourceOrderedBefore(const QString &a, const QString &b);
    // The calendars grouped by source in that order, each group in the given order.
    static QList<EventCalendar> groupedBySource(const QList<EventCalendar> &calendars);

    bool operator==(const EventCalendar &other) const { return id() == other.id(); }

private:
    Platform::StoredCalendar m_calendar;
    QString m_sourceTitle;
};

inline size_t qHash(const EventCalendar &calendar, size_t seed = 0) noexcept
{
    return ::qHash(calendar.id(), seed);
}

} // namespace Vostrel
