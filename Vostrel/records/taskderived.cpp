// The status change of a task and the values derived from its fields.
#include "Vostrel/records/task.h"

#include "Vostrel/records/status.h"
#include "Vostrel/values/datetexts.h"
#include "Vostrel/values/rank.h"
#include "platform/sharedcalendar.h"

namespace Vostrel {

void Task::setStatus(Status &status)
{
    // Only a linked object counts: a task whose statusId already names the status but whose
    // object is not linked yet still gets linked below.
    if (m_status && m_status->id() == status.id())
        return;
    linkStatus(&status);
    setStatusId(status.id());

    const bool closing = status.isClosed();
    if (m_closedAt.has_value() == closing)
        return; // open to open, or done to cancelled: the closing time stays
    setClosedAt(closing ? std::optional(Platform::Date::now()) : std::nullopt);
    if (!closing) {
        // A reopened task comes first again, in its list and on its day.
        setRankInList(generateRank(Platform::Date::now()));
        setRankInDate(generateRank(Platform::Date::now()));
    }
}

StatusCategory Task::statusCategory() const
{
    if (m_status)
        return m_status->category();
    return m_closedAt ? StatusCategory::done : StatusCategory::notStarted;
}

bool Task::isActionable() const
{
    if (!m_recurrence || !m_date)
        return true;
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    return calendar.startOfDay(*m_date) <= calendar.startOfDay(Platform::Date::now());
}

bool Task::hasProperties() const
{
    const auto ai = m_assignment.aiAssignee();
    return m_date || m_deadline || m_duration || m_priority || m_recurrence || m_notes
           || m_location || m_focusedDuration || !m_subtasks.isEmpty() || !m_attachments.isEmpty()
           || !m_attachedNoteIds.isEmpty() || !m_comments.isEmpty()
           || m_assignment.assigneeId().has_value() || ai.has_value();
}

std::optional<Platform::Date> Task::effectiveDate() const
{
    return m_date ? m_date : m_deadline;
}

QString Task::displayTitle() const
{
    return m_title.isEmpty() ? untitledTitle : m_title;
}

std::optional<QString> Task::streakText() const
{
    if (!m_recurrence)
        return std::nullopt;
    const int streak = m_recurrence->streak(m_completedDays);
    if (streak < 1)
        return std::nullopt;
    return QString::number(streak);
}

std::optional<QString> Task::dateText(bool showsDay) const
{
    if (!m_date)
        return std::nullopt;
    return scheduleText(*m_date, m_hasTime, m_duration, showsDay);
}

std::optional<QString> Task::durationText(bool showsDay) const
{
    if (!m_duration)
        return std::nullopt;
    const QString compact = formatDurationCompact(wholeSeconds(*m_duration));
    if (!m_date)
        return compact;
    // The date text already shows the duration: as a time range on a timed task that lasts
    // a second or more, or after the day on an untimed task whose day is shown.
    if (m_hasTime)
        return m_duration->count() >= 1.0 ? std::nullopt : std::optional(compact);
    return showsDay ? std::nullopt : std::optional(compact);
}

} // namespace Vostrel
