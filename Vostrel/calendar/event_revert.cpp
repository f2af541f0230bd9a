// Repeating events: which spans a save asks about, and dropping edits the user cancelled.

#include "Vostrel/calendar/event.h"

namespace Vostrel {

QList<EventSpan> Event::spansToConfirm() const
{
    if (isDraft() || !hasRecurrenceRules() || !hasChanges())
        return {};
    // A new rule cannot apply to the past occurrences, so only the later ones can take it.
    if (m_source.recurrenceRule != m_stored.recurrenceRule)
        return {EventSpan::futureEvents};
    return {EventSpan::thisEvent, EventSpan::futureEvents};
}

void Event::setRecurrenceRule(const QString &rule)
{
    if (m_source.recurrenceRule == rule)
        return;
    m_source.recurrenceRule = rule;
    Q_EMIT recurrenceRuleChanged();
}

void Event::resetSource()
{
    m_source = m_stored;
}

void Event::reloadFromSource()
{
    Q_EMIT titleChanged();
    Q_EMIT notesChanged();
    Q_EMIT locationTextChanged();
    Q_EMIT startDateChanged();
    Q_EMIT endDateChanged();
    Q_EMIT isAllDayChanged();
    Q_EMIT recurrenceRuleChanged();
    Q_EMIT sourceChanged();
}

} // namespace Vostrel
