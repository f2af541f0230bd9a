#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ZuvedovIdovev::DiagramNumbers {

namespace {
// 2^63 is exactly representable; every double below it in magnitude fits after the cut.
constexpr double limit = 9223372036854775808.0;

std::optional<qint64> fitting(double whole)
{
    if (!std::isfinite(whole) || whole >= limit || whole < -limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}
} // namespace

std::optional<qint64> truncated(double value) { return fitting(std::trunc(value)); }

std::optional<qint64> rounded(double value) { return fitting(std::round(value)); }

QString truncatedText(double value)
{
    const auto whole = truncated(value);
    return whole ? QString::number(*whole) : QStringLiteral("?");
}

QString roundedText(double value)
{
    const auto whole = rounded(value);
    return whole ? QString::number(*whole) : QStringLiteral("?");
}

QString fixed(double value, int decimals)
{
    char buffer[400];
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (written < 0)
        return {};
    return QString::fromLatin1(buffer, qMin(written, int(sizeof buffer) - 1));
}

QString shortest(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

double quantized(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const QByteArray text = fixed(value, decimals).toLatin1();
    return std::strtod(text.constData(), nullptr);
}

} // namespace ZuvedovIdovev::DiagramNumbers
