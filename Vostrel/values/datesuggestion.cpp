#include "Vostrel/values/datesuggestion.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

namespace Vostrel {

namespace {

// Base-10 integer with an optional sign and nothing else; none on overflow.
std::optional<qint64> parseInteger(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype index = 0;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        index = 1;
    }
    if (index == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; index < text.size(); ++index) {
        const char16_t c = text.at(index).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

} // namespace

std::optional<Platform::Date> DateSuggestion::parseDayNumber(QStringView text)
{
    const auto number = parseInteger(text.trimmed());
    if (!number || *number < 1 || *number > 31)
        return std::nullopt;
    const int dayNumber = int(*number);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate today = Platform::Date::now().toQDateTime().toTimeZone(zone).date();
    if (!today.isValid())
        return std::nullopt;
    const int firstOffset = dayNumber < today.day() ? 1 : 0;
    for (int offset = firstOffset; offset < firstOffset + 3; ++offset) {
        const QDate month = today.addMonths(offset);
        if (!month.isValid() || dayNumber > month.daysInMonth())
            continue;
        const QDate day(month.year(), month.month(), dayNumber);
        const QDateTime start = day.startOfDay(zone);
        if (!start.isValid())
            continue;
        return Platform::Date::fromQDateTime(start);
    }
    return std::nullopt;
}

bool DateSuggestion::containsTime(QStringView text)
{
    const QString lowered = text.toString().toLower();
    for (const QString &word : {QStringLiteral("noon"), QStringLiteral("midnight"), QStringLiteral(" at ")}) {
        if (lowered.contains(word))
            return true;
    }
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("\\d{1,2}:\\d{2}"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("\\d{1,2}\\s*(am|pm)"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption),
    };
    for (const QRegularExpression &pattern : patterns) {
        if (pattern.isValid() && pattern.match(lowered).hasMatch())
            return true;
    }
    return false;
}

} // namespace Vostrel
