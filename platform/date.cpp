#include "platform/date.h"

#include "platform/clock.h"

#include <QtCore/QTimeZone>

#include <cmath>

namespace Platform {

namespace {

using namespace std::chrono;

// 2001-01-01T00:00:00Z in seconds since 1970.
constexpr qint64 kReferenceDateOffsetSeconds = 978'307'200;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 roundedMicroseconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<qint64>(std::llround(seconds * 1'000'000.0));
}

// A small cursor over the text being parsed; every read checks bounds.
struct Reader
{
    QStringView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    QChar peek() const { return atEnd() ? QChar() : text[pos]; }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    // Exactly `count` decimal digits.
    std::optional<int> digits(int count)
    {
        if (pos + count > text.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = text[pos + i];
            if (!isDigit(c))
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        pos += count;
        return value;
    }
};

} // namespace

Date Date::now()
{
    return Clock::current().now();
}

Date Date::fromSecondsSinceEpoch(double seconds)
{
    return fromMicrosecondsSinceEpoch(roundedMicroseconds(seconds));
}

Date Date::fromSecondsSinceReferenceDate(double seconds)
{
    return fromMicrosecondsSinceEpoch(roundedMicroseconds(seconds) + kReferenceDateOffsetSeconds * 1'000'000);
}

Date Date::fromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return Date();
    return fromMicrosecondsSinceEpoch(dateTime.toMSecsSinceEpoch() * 1000);
}

double Date::secondsSinceEpoch() const
{
    return static_cast<double>(microsecondsSinceEpoch()) / 1'000'000.0;
}

double Date::secondsSinceReferenceDate() const
{
    return static_cast<double>(microsecondsSinceEpoch() - kReferenceDateOffsetSeconds * 1'000'000) / 1'000'000.0;
}

QDateTime Date::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(microsecondsSinceEpoch(), 1000), Qt::UTC);
}

QDateTime Date::toLocalDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(microsecondsSinceEpoch(), 1000), Qt::LocalTime);
}

Date Date::addingSeconds(double seconds) const
{
    return addingMicroseconds(roundedMicroseconds(seconds));
}

double Date::secondsTo(const Date &other) const
{
    return static_cast<double>(other.microsecondsSinceEpoch() - microsecondsSinceEpoch()) / 1'000'000.0;
}

QString Date::iso8601String() const
{
    const qint64 us = microsecondsSinceEpoch();
    const qint64 days = floorDiv(us, 86'400'000'000LL);
    const qint64 inDay = us - days * 86'400'000'000LL;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    const qint64 secondsInDay = inDay / 1'000'000;
    const qint64 fraction = inDay % 1'000'000;
    const int hour = int(secondsInDay / 3600);
    const int minute = int(secondsInDay / 60 % 60);
    const int second = int(secondsInDay % 60);

    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(int(ymd.year()), 4, 10, QLatin1Char('0'))
                       .arg(unsigned(ymd.month()), 2, 10, QLatin1Char('0'))
                       .arg(unsigned(ymd.day()), 2, 10, QLatin1Char('0'))
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(minute, 2, 10, QLatin1Char('0'))
                       .arg(second, 2, 10, QLatin1Char('0'));
    // Whole milliseconds keep the usual three digits; anything finer keeps all six so that
    // a time read from the backend is written back unchanged.
    if (fraction % 1000 == 0)
        text += QStringLiteral(".%1Z").arg(fraction / 1000, 3, 10, QLatin1Char('0'));
    else
        text += QStringLiteral(".%1Z").arg(fraction, 6, 10, QLatin1Char('0'));
    return text;
}

std::expected<Date, DateParseError> Date::parseISO8601(QStringView text)
{
    const auto fail = [&] { return std::unexpected(DateParseError{text.toString()}); };
    Reader r{text};

    const auto year = r.digits(4);
    if (!year || !r.take(u'-'))
        return fail();
    const auto month = r.digits(2);
    if (!month || !r.take(u'-'))
        return fail();
    const auto day = r.digits(2);
    if (!day || !r.take(u'T'))
        return fail();
    const auto hour = r.digits(2);
    if (!hour || !r.take(u':'))
        return fail();
    const auto minute = r.digits(2);
    if (!minute || !r.take(u':'))
        return fail();
    const auto second = r.digits(2);
    if (!second)
        return fail();

    qint64 fractionMicros = 0;
    if (r.take(u'.')) {
        int count = 0;
        while (Reader::isDigit(r.peek())) {
            if (count < 6)
                fractionMicros = fractionMicros * 10 + (r.peek().unicode() - u'0');
            ++count;
            ++r.pos;
        }
        if (count == 0)
            return fail();
        for (int i = count; i < 6; ++i)
            fractionMicros *= 10;
    }

    int offsetMinutes = 0;
    if (r.take(u'Z')) {
        // UTC
    } else if (r.peek() == u'+' || r.peek() == u'-') {
        const int sign = r.peek() == u'-' ? -1 : 1;
        ++r.pos;
        const auto offsetHours = r.digits(2);
        if (!offsetHours || *offsetHours > 23)
            return fail();
        int offsetMins = 0;
        if (!r.atEnd()) {
            r.take(u':');
            const auto mins = r.digits(2);
            if (!mins || *mins > 59)
                return fail();
            offsetMins = *mins;
        }
        offsetMinutes = sign * (*offsetHours * 60 + offsetMins);
    } else {
        return fail(); // a time without a zone is ambiguous
    }
    if (!r.atEnd())
        return fail();

    const year_month_day ymd{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                             std::chrono::day{unsigned(*day)}};
    if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59)
        return fail();

    const qint64 days = sys_days{ymd}.time_since_epoch().count();
    const qint64 seconds = days * 86'400 + *hour * 3600 + *minute * 60 + *second - offsetMinutes * 60LL;
    return fromMicrosecondsSinceEpoch(seconds * 1'000'000 + fractionMicros);
}

} // namespace Platform
