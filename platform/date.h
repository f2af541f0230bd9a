#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <chrono>
#include <compare>
#include <expected>

namespace Platform {

struct DateParseError
{
    QString text; // the text that did not parse
    QString message() const { return QStringLiteral("\"%1\" is not an ISO 8601 time").arg(text); }
};

// A point in time with microsecond precision, independent of time zones. Records keep
// their times as Date; QDateTime (millisecond precision) is only for formatting in a zone.
class Date
{
public:
    using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

    constexpr Date() = default;
    constexpr explicit Date(TimePoint t) : m_time(t) {}

    static Date now(); // the current Clock's wall time
    static constexpr Date fromMicrosecondsSinceEpoch(qint64 us)
    {
        return Date(TimePoint(std::chrono::microseconds(us)));
    }
    static Date fromSecondsSinceEpoch(double seconds);
    // Seconds since 2001-01-01 00:00:00 UTC, the pasteboard JSON's date form.
    static Date fromSecondsSinceReferenceDate(double seconds);
    static Date fromQDateTime(const QDateTime &dateTime);

    constexpr qint64 microsecondsSinceEpoch() const { return m_time.time_since_epoch().count(); }
    double secondsSinceEpoch() const;
    double secondsSinceReferenceDate() const;
    QDateTime toQDateTime() const;      // in UTC, truncated to milliseconds
    QDateTime toLocalDateTime() const;  // in the system time zone

    Date addingSeconds(double seconds) const;
    Date addingMicroseconds(qint64 us) const { return fromMicrosecondsSinceEpoch(microsecondsSinceEpoch() + us); }
    double secondsTo(const Date &other) const;

    // "2026-01-31T09:05:00.250Z": UTC, milliseconds, or microseconds when there are any.
    QString iso8601String() const;
    // Strict ISO 8601: "YYYY-MM-DDTHH:MM:SS", optional fraction (any digits; microseconds
    // kept), then "Z" or "+HH:MM"/"-HH:MM"/"+HHMM"/"+HH". Anything else is refused.
    static std::expected<Date, DateParseError> parseISO8601(QStringView text);

    constexpr TimePoint timePoint() const { return m_time; }
    constexpr auto operator<=>(const Date &) const = default;
    constexpr bool operator==(const Date &) const = default;

private:
    TimePoint m_time{};
};

// The row and backend reader of times (same rules as Date::parseISO8601).
inline std::expected<Date, DateParseError> parseISO8601Date(QStringView text)
{
    return Date::parseISO8601(text);
}

inline size_t qHash(const Date &d, size_t seed = 0) noexcept
{
    return ::qHash(d.microsecondsSinceEpoch(), seed);
}

} // namespace Platform
