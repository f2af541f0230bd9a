#pragma once

#include "Vostrel/calendar/datachangeevent.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/calendar/eventspan.h"
#include "platform/calendarstore.h"
#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// One event of the calendar store, held for editing. The setters change the held store
// event (`source()`); nothing reaches the store until the data manager saves it.
class Event : public QObject
{
    Q_OBJECT
public:
    explicit Event(Platform::CalendarEvent source, QObject *parent = nullptr);
    ~Event() override;

    const Platform::CalendarEvent &source() const { return m_source; }
    // The store's copy as last read or saved, without the edits made through the setters
    // since; a reload compares against it, so unsaved edits survive an unchanged store.
    const Platform::CalendarEvent &storedSource() const { return m_stored; }
    // Takes the store's copy back after a save (its identifier above all).
    void setSource(const Platform::CalendarEvent &source);
    // The store's identifier; empty until first saved.
    QString eventIdentifier() const { return m_source.eventIdentifier; }
    // The store's identifier, or for a draft that was never saved an id of its own, so two
    // drafts are never taken for one another.
    QString id() const;
    bool isDraft() const { return m_source.eventIdentifier.isEmpty(); }
    // Tells occurrences apart: the identifier and the start.
    QString occurrenceKey() const { return systemOccurrenceKey(m_source); }
    static QString systemOccurrenceKey(const Platform::CalendarEvent &event);

    QString title() const { return m_source.title; }
    void setTitle(const QString &title);
    QString notes() const { return m_source.notes; }
    void setNotes(const QString &notes);
    std::optional<QString> locationText() const { return m_source.location; }
    void setLocationText(const std::optional<QString> &location);
    Platform::Date startDate() const { return m_source.startDate; }
    void setStartDate(const Platform::Date &date);
    Platform::Date endDate() const { return m_source.endDate; }
    void setEndDate(const Platform::Date &date);
    bool isAllDay() const { return m_source.isAllDay; }
    void setIsAllDay(bool allDay);
    // Setting it moves the store event into that calendar; none leaves the store event's.
    const std::optional<EventCalendar> &calendar() const { return m_calendar; }
    void setCalendar(const std::optional<EventCalendar> &calendar);

    // The values a change record keeps of this event: title, dates, all-day flag, notes,
    // location and the calendar's id; no draft id.
    DataChangeEvent changeValues() const;

    // Waiting for confirmation: repetition, invitations and edits not yet saved.
    // The stored event repeats.
    bool hasRecurrenceRules() const { return !m_stored.recurrenceRule.isEmpty(); }
    QString recurrenceRule() const { return m_source.recurrenceRule; }
    void setRecurrenceRule(const QString &rule);
    QStringList attendees() const { return m_source.attendees; }
    bool isOrganizedByUser() const { return m_source.organizedByUser; }
    // Edits made since the last read or save.
    bool hasChanges() const { return m_source != m_stored; }
    // The spans a save of the edits must choose between: none for a draft, a stored event that
    // does not repeat, or no edits; only futureEvents when the repetition itself was edited.
    QList<EventSpan> spansToConfirm() const;
    // Drops the unsaved edits; reloadFromSource then tells observers.
    void resetSource();
    // Announces every field again from the store event held.
    void reloadFromSource();

Q_SIGNALS:
    void sourceChanged();
    void titleChanged();
    void notesChanged();
    void locationTextChanged();
    void startDateChanged();
    void endDateChanged();
    void isAllDayChanged();
    void calendarChanged();
    void recurrenceRuleChanged();

private:
    Platform::CalendarEvent m_source;
    Platform::CalendarEvent m_stored;
    std::optional<EventCalendar> m_calendar;
    QString m_draftId;
};

} // namespace Vostrel
