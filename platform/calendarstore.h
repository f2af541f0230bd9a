#pragma once

#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace Platform {

class Database;

// Why the calendar store refused a read or a write. Nothing was written.
struct CalendarStoreError
{
    enum class Code {
        unavailable,  // no store is open
        database,     // SQLite failed (message holds its text)
        notFound,     // no event or calendar with that identifier
        noCalendar,   // an event must belong to a calendar of the store
        readOnly,     // the calendar does not accept changes
        invalidDates, // the end lies before the start
        superseded,   // another change of a repeating event waits for the user's choice of span
    };

    Code code;
    QString message;
};

// One calendar of the store.
struct StoredCalendar
{
    QString identifier; // made by the store on the first save
    QString title;
    QString colorName;
    bool allowsContentModifications = true;

    bool operator==(const StoredCalendar &) const = default;
};

// One event of the store, as a value: reading gives a copy, saving writes it back.
struct CalendarEvent
{
    QString eventIdentifier;    // empty until the store first saves it
    QString calendarIdentifier; // empty: no calendar chosen yet
    QString title;
    QString notes;
    std::optional<QString> location;
    Date startDate;
    Date endDate;
    bool isAllDay = false;
    // Repetition and invitations, kept as given.
    QString recurrenceRule;    // an RRULE text; empty: the event does not repeat
    QStringList attendees;     // the invitees' addresses, the organizer left out
    bool organizedByUser = true; // false: another person organizes it and invited the user

    bool operator==(const CalendarEvent &) const = default;
};

// How far a write reaches for a repeating event. The store keeps single events only, so
// both reach the one event; callers still say which they mean.
enum class CalendarSpan { thisEvent, futureEvents };

// The local calendar store: calendars and their events kept in SQLite, read and written
// synchronously on the caller's thread (main thread). Every committed change emits
// `changed()` once.
class CalendarStore : public QObject
{
    Q_OBJECT
public:
    // ":memory:" keeps a private in-memory store. The tables are made when missing.
    static std::expected<std::unique_ptr<CalendarStore>, CalendarStoreError> open(const QString &path);
    ~CalendarStore() override;

    // In title order (then identifier).
    std::expected<QList<StoredCalendar>, CalendarStoreError> calendars() const;
    std::optional<StoredCalendar> calendar(const QString &identifier) const;
    // Inserts a calendar with an empty identifier (and gives it one) or updates the one with
    // that identifier; an unknown identifier is refused.
    std::expected<void, CalendarStoreError> saveCalendar(StoredCalendar &calendar);

    // The calendar chosen for new events; else the first modifiable calendar; none without.
    std::optional<StoredCalendar> defaultCalendarForNewEvents() const;
    std::expected<void, CalendarStoreError> setDefaultCalendarForNewEvents(const QString &identifier);

    std::optional<CalendarEvent> event(const QString &identifier) const;
    // Events that overlap [start, end), by start date.
    std::expected<QList<CalendarEvent>, CalendarStoreError> events(const Date &start, const Date &end) const;
    // Inserts an event with an empty identifier (and gives it one) or updates the stored one.
    // Refused for an unknown identifier, a missing or unknown calendar, a calendar that
    // accepts no changes, or an end before the start.
    std::expected<void, CalendarStoreError> saveEvent(CalendarEvent &event, CalendarSpan span);
    std::expected<void, CalendarStoreError> removeEvent(const QString &identifier, CalendarSpan span);

Q_SIGNALS:
    void changed();

private:
    explicit CalendarStore(std::unique_ptr<Database> database);
    std::expected<void, CalendarStoreError> checkEvent(const CalendarEvent &event) const;

    std::unique_ptr<Database> m_database;
};

} // namespace Platform
