#include "Vostrel/calendar/calendaritem.h"

#include "Vostrel/calendar/event.h"
#include "Vostrel/records/task.h"

#include <QtCore/QDate>

namespace Vostrel {

namespace {

// A string literal's escaped form: quotes, backslashes and control characters escaped.
QString escapedLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\0': out += QLatin1String("\\0"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

CalendarItem CalendarItem::task(Task *task)
{
    CalendarItem item;
    item.m_task = task;
    return item;
}

CalendarItem CalendarItem::event(std::shared_ptr<Event> event)
{
    CalendarItem item;
    item.m_event = std::move(event);
    return item;
}

QString CalendarItem::recordId() const
{
    if (m_task)
        return m_task->id();
    return m_event ? m_event->id() : QString();
}

QString CalendarItem::identifier() const
{
    return m_task ? escapedLiteral(m_task->id()) : recordId();
}

bool CalendarItem::operator==(const CalendarItem &other) const
{
    return isTask() == other.isTask() && recordId() == other.recordId();
}

size_t qHash(const CalendarItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.isTask() ? 0 : 1, item.recordId());
}

std::optional<CalendarLayout> CalendarLayout::fromRawValue(const QString &text)
{
    if (text == QLatin1String("month"))
        return month();
    // toLongLong accepts surrounding spaces; the stored form never has them.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const qint64 days = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return timeGrid(days);
}

QString CalendarLayout::rawValue() const
{
    return m_days ? QString::number(*m_days) : QStringLiteral("month");
}

QString CalendarLayout::title() const
{
    if (!m_days)
        return QStringLiteral("Month");
    if (*m_days == 1)
        return QStringLiteral("Day");
    if (*m_days == 7)
        return QStringLiteral("Week");
    return QString::number(*m_days) + QStringLiteral(" Days");
}

bool CalendarLayout::isSamePeriod(const QDate &a, const QDate &b) const
{
    if (!m_days)
        return a.year() == b.year() && a.month() == b.month();
    if (*m_days == 7) {
        int yearA = 0;
        int yearB = 0;
        const int weekA = a.weekNumber(&yearA);
        const int weekB = b.weekNumber(&yearB);
        return weekA == weekB && yearA == yearB;
    }
    return a == b;
}

} // namespace Vostrel
