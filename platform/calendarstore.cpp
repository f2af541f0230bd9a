#include "platform/calendarstore.h"

#include "platform/database.h"
#include "platform/rowcursor.h"
#include "platform/uuid.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

namespace Platform {

namespace {

std::unexpected<CalendarStoreError> failure(CalendarStoreError::Code code, const QString &message)
{
    return std::unexpected(CalendarStoreError{code, message});
}

std::unexpected<CalendarStoreError> databaseFailure(const DatabaseError &error)
{
    return failure(CalendarStoreError::Code::database, error.message);
}

const QString schema[] = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS calendars (identifier TEXT PRIMARY KEY NOT NULL, "
                   "title TEXT NOT NULL, color TEXT NOT NULL, modifiable INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS events (identifier TEXT PRIMARY KEY NOT NULL, "
                   "calendar TEXT NOT NULL REFERENCES calendars(identifier) ON DELETE CASCADE, "
                   "title TEXT NOT NULL, notes TEXT NOT NULL, location TEXT, "
                   "start_us INTEGER NOT NULL, end_us INTEGER NOT NULL, all_day INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS events_by_start ON events (start_us)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS store_settings (key TEXT PRIMARY KEY NOT NULL, value TEXT)"),
};

// Columns added after the first stores were made; an older store gets them when opened.
const QList<std::pair<QString, QString>> addedEventColumns = {
    {QStringLiteral("recurrence_rule"), QStringLiteral("TEXT NOT NULL DEFAULT ''")},
    {QStringLiteral("attendees"), QStringLiteral("TEXT NOT NULL DEFAULT '[]'")},
    {QStringLiteral("organized_by_user"), QStringLiteral("INTEGER NOT NULL DEFAULT 1")},
};

const QString eventColumns = QStringLiteral(
    "identifier, calendar, title, notes, location, start_us, end_us, all_day, recurrence_rule, attendees, "
    "organized_by_user");

QString attendeesText(const QStringList &attendees)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(attendees)).toJson(QJsonDocument::Compact));
}

// Anything but an array of strings reads as no attendees.
QStringList attendeesFromText(const QString &text)
{
    QStringList attendees;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (value.isString())
            attendees.append(value.toString());
    }
    return attendees;
}

std::expected<CalendarEvent, RowError> eventFromRow(const RowCursor &row)
{
    CalendarEvent event;
    auto identifier = row.getString(u"identifier");
    auto calendar = row.getString(u"calendar");
    auto title = row.getString(u"title");
    auto notes = row.getString(u"notes");
    auto location = row.getStringOptional(u"location");
    auto start = row.getInt64(u"start_us");
    auto end = row.getInt64(u"end_us");
    auto allDay = row.getBool(u"all_day");
    auto recurrence = row.getString(u"recurrence_rule");
    auto attendees = row.getString(u"attendees");
    auto organizedByUser = row.getBool(u"organized_by_user");
    for (const RowError *error : {identifier ? nullptr : &identifier.error(), calendar ? nullptr : &calendar.error(),
                                  title ? nullptr : &title.error(), notes ? nullptr : &notes.error(),
                                  location ? nullptr : &location.error(), start ? nullptr : &start.error(),
                                  end ? nullptr : &end.error(), allDay ? nullptr : &allDay.error(),
                                  recurrence ? nullptr : &recurrence.error(), attendees ? nullptr : &attendees.error(),
                                  organizedByUser ? nullptr : &organizedByUser.error()}) {
        if (error)
            return std::unexpected(*error);
    }
    event.eventIdentifier = *identifier;
    event.calendarIdentifier = *calendar;
    event.title = *title;
    event.notes = *notes;
    event.location = *location;
    event.startDate = Date::fromMicrosecondsSinceEpoch(*start);
    event.endDate = Date::fromMicrosecondsSinceEpoch(*end);
    event.isAllDay = *allDay;
    event.recurrenceRule = *recurrence;
    event.attendees = attendeesFromText(*attendees);
    event.organizedByUser = *organizedByUser;
    return event;
}

std::expected<StoredCalendar, RowError> calendarFromRow(const RowCursor &row)
{
    auto identifier = row.getString(u"identifier");
    auto title = row.getString(u"title");
    auto color = row.getString(u"color");
    auto modifiable = row.getBool(u"modifiable");
    for (const RowError *error : {identifier ? nullptr : &identifier.error(), title ? nullptr : &title.error(),
                                  color ? nullptr : &color.error(), modifiable ? nullptr : &modifiable.error()}) {
        if (error)
            return std::unexpected(*error);
    }
    return StoredCalendar{*identifier, *title, *color, *modifiable};
}

} // namespace

std::expected<std::unique_ptr<CalendarStore>, CalendarStoreError> CalendarStore::open(const QString &path)
{
    auto database = Database::open(path);
    if (!database)
        return databaseFailure(database.error());
    const auto made = (*database)->writeTransactionSync([](Transaction &transaction) -> std::expected<void, DatabaseError> {
        for (const QString &statement : schema) {
            if (auto done = transaction.execute(statement); !done)
                return done;
        }
        QSet<QString> present;
        if (auto read = transaction.query(QStringLiteral("PRAGMA table_info(events)"), {},
                                          [&](const RowCursor &row) {
                                              if (auto name = row.getString(u"name"))
                                                  present.insert(*name);
                                          });
            !read)
            return read;
        for (const auto &[column, type] : addedEventColumns) {
            if (present.contains(column))
                continue;
            if (auto done = transaction.execute(QStringLiteral("ALTER TABLE events ADD COLUMN %1 %2").arg(column, type));
                !done)
                return done;
        }
        return {};
    });
    if (!made)
        return databaseFailure(made.error());
    return std::unique_ptr<CalendarStore>(new CalendarStore(std::move(*database)));
}

CalendarStore::CalendarStore(std::unique_ptr<Database> database) : m_database(std::move(database)) {}

CalendarStore::~CalendarStore() = default;

std::expected<QList<StoredCalendar>, CalendarStoreError> CalendarStore::calendars() const
{
    QList<StoredCalendar> result;
    const auto read = m_database->readSync([&](Transaction &transaction) {
        return transaction.query(QStringLiteral("SELECT * FROM calendars ORDER BY title, identifier"), {},
                                 [&](const RowCursor &row) {
                                     // A row that does not read is left out; the others still list.
                                     if (auto calendar = calendarFromRow(row))
                                         result.append(*calendar);
                                 });
    });
    if (!read)
        return databaseFailure(read.error());
    return result;
}

std::optional<StoredCalendar> CalendarStore::calendar(const QString &identifier) const
{
    std::optional<StoredCalendar> result;
    (void)m_database->readSync([&](Transaction &transaction) {
        return transaction.query(QStringLiteral("SELECT * FROM calendars WHERE identifier = ?"), {identifier},
                                 [&](const RowCursor &row) {
                                     if (auto calendar = calendarFromRow(row))
                                         result = *calendar;
                                 });
    });
    return result;
}

std::expected<void, CalendarStoreError> CalendarStore::saveCalendar(StoredCalendar &calendar)
{
    const bool isNew = calendar.identifier.isEmpty();
    if (!isNew && !this->calendar(calendar.identifier))
        return failure(CalendarStoreError::Code::notFound, QStringLiteral("No calendar with this identifier."));
    StoredCalendar written = calendar;
    if (isNew)
        written.identifier = newUuidString().toUpper();
    const auto saved = m_database->writeTransactionSync([&](Transaction &transaction) {
        return transaction.execute(
            QStringLiteral("INSERT INTO calendars (identifier, title, color, modifiable) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT(identifier) DO UPDATE SET title = excluded.title, "
                           "color = excluded.color, modifiable = excluded.modifiable"),
            {written.identifier, written.title, written.colorName, written.allowsContentModifications});
    });
    if (!saved)
        return databaseFailure(saved.error());
    calendar = written;
    Q_EMIT changed();
    return {};
}

std::optional<StoredCalendar> CalendarStore::defaultCalendarForNewEvents() const
{
    std::optional<QString> chosen;
    (void)m_database->readSync([&](Transaction &transaction) {
        return transaction.query(QStringLiteral("SELECT value FROM store_settings WHERE key = 'defaultCalendar'"), {},
                                 [&](const RowCursor &row) {
                                     if (auto value = row.getStringOptional(u"value"))
                                         chosen = *value;
                                 });
    });
    if (chosen) {
        // A chosen calendar that was removed or became read-only no longer counts.
        if (auto calendar = this->calendar(*chosen); calendar && calendar->allowsContentModifications)
            return calendar;
    }
    const auto all = calendars();
    if (!all)
        return std::nullopt;
    for (const StoredCalendar &calendar : *all) {
        if (calendar.allowsContentModifications)
            return calendar;
    }
    return std::nullopt;
}

std::expected<void, CalendarStoreError> CalendarStore::setDefaultCalendarForNewEvents(const QString &identifier)
{
    if (!calendar(identifier))
        return failure(CalendarStoreError::Code::notFound, QStringLiteral("No calendar with this identifier."));
    const auto saved = m_database->writeTransactionSync([&](Transaction &transaction) {
        return transaction.execute(QStringLiteral("INSERT OR REPLACE INTO store_settings (key, value) "
                                                  "VALUES ('defaultCalendar', ?)"),
                                   {identifier});
    });
    if (!saved)
        return databaseFailure(saved.error());
    Q_EMIT changed();
    return {};
}

std::optional<CalendarEvent> CalendarStore::event(const QString &identifier) const
{
    std::optional<CalendarEvent> result;
    (void)m_database->readSync([&](Transaction &transaction) {
        return transaction.query(QStringLiteral("SELECT %1 FROM events WHERE identifier = ?").arg(eventColumns),
                                 {identifier}, [&](const RowCursor &row) {
                                     if (auto event = eventFromRow(row))
                                         result = *event;
                                 });
    });
    return result;
}

std::expected<QList<CalendarEvent>, CalendarStoreError> CalendarStore::events(const Date &start, const Date &end) const
{
    QList<CalendarEvent> result;
    const auto read = m_database->readSync([&](Transaction &transaction) {
        return transaction.query(
            QStringLiteral("SELECT %1 FROM events WHERE start_us < ? AND end_us > ? ORDER BY start_us, identifier")
                .arg(eventColumns),
            {end.microsecondsSinceEpoch(), start.microsecondsSinceEpoch()}, [&](const RowCursor &row) {
                if (auto event = eventFromRow(row))
                    result.append(*event);
            });
    });
    if (!read)
        return databaseFailure(read.error());
    return result;
}

std::expected<void, CalendarStoreError> CalendarStore::checkEvent(const CalendarEvent &event) const
{
    if (event.calendarIdentifier.isEmpty())
        return failure(CalendarStoreError::Code::noCalendar, QStringLiteral("The event has no calendar."));
    const std::optional<StoredCalendar> calendar = this->calendar(event.calendarIdentifier);
    if (!calendar)
        return failure(CalendarStoreError::Code::noCalendar, QStringLiteral("The event's calendar does not exist."));
    if (!calendar->allowsContentModifications)
        return failure(CalendarStoreError::Code::readOnly, QStringLiteral("The calendar accepts no changes."));
    if (event.endDate < event.startDate)
        return failure(CalendarStoreError::Code::invalidDates, QStringLiteral("The event ends before it starts."));
    return {};
}

std::expected<void, CalendarStoreError> CalendarStore::saveEvent(CalendarEvent &event, CalendarSpan)
{
    const bool isNew = event.eventIdentifier.isEmpty();
    std::optional<CalendarEvent> stored;
    if (!isNew) {
        stored = this->event(event.eventIdentifier);
        if (!stored)
            return failure(CalendarStoreError::Code::notFound, QStringLiteral("No event with this identifier."));
        // Moving an event out of a read-only calendar would change that calendar too.
        if (stored->calendarIdentifier != event.calendarIdentifier) {
            const auto from = calendar(stored->calendarIdentifier);
            if (from && !from->allowsContentModifications)
                return failure(CalendarStoreError::Code::readOnly, QStringLiteral("The calendar accepts no changes."));
        }
    }
    if (auto valid = checkEvent(event); !valid)
        return valid;
    if (stored && *stored == event)
        return {};
    CalendarEvent written = event;
    if (isNew)
        written.eventIdentifier = newUuidString().toUpper();
    const auto saved = m_database->writeTransactionSync([&](Transaction &transaction) {
        return transaction.execute(
            QStringLiteral("INSERT INTO events (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT(identifier) DO UPDATE SET calendar = excluded.calendar, "
                           "title = excluded.title, notes = excluded.notes, location = excluded.location, "
                           "start_us = excluded.start_us, end_us = excluded.end_us, all_day = excluded.all_day, "
                           "recurrence_rule = excluded.recurrence_rule, attendees = excluded.attendees, "
                           "organized_by_user = excluded.organized_by_user")
                .arg(eventColumns),
            {written.eventIdentifier, written.calendarIdentifier, written.title, written.notes,
             written.location ? QVariant(*written.location) : QVariant(), written.startDate.microsecondsSinceEpoch(),
             written.endDate.microsecondsSinceEpoch(), written.isAllDay, written.recurrenceRule,
             attendeesText(written.attendees), written.organizedByUser});
    });
    if (!saved)
        return databaseFailure(saved.error());
    event = written;
    Q_EMIT changed();
    return {};
}

std::expected<void, CalendarStoreError> CalendarStore::removeEvent(const QString &identifier, CalendarSpan)
{
    const std::optional<CalendarEvent> stored = event(identifier);
    if (!stored)
        return failure(CalendarStoreError::Code::notFound, QStringLiteral("No event with this identifier."));
    const auto calendar = this->calendar(stored->calendarIdentifier);
    if (calendar && !calendar->allowsContentModifications)
        return failure(CalendarStoreError::Code::readOnly, QStringLiteral("The calendar accepts no changes."));
    const auto removed = m_database->writeTransactionSync([&](Transaction &transaction) {
        return transaction.execute(QStringLiteral("DELETE FROM events WHERE identifier = ?"), {identifier});
    });
    if (!removed)
        return databaseFailure(removed.error());
    Q_EMIT changed();
    return {};
}

} // namespace Platform
