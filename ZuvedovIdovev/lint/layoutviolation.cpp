#include "ZuvedovIdovev/lint/layoutviolation.h"

#include <QtCore/QHashFunctions>

namespace ZuvedovIdovev {

QString LayoutViolation::severityText(Severity severity)
{
    return severity == Severity::error ? QStringLiteral("error") : QStringLiteral("warning");
}

std::optional<LayoutViolation::Severity> LayoutViolation::severityFromText(QStringView text)
{
    if (text == u"error")
        return Severity::error;
    if (text == u"warning")
        return Severity::warning;
    return std::nullopt;
}

size_t qHash(const LayoutViolation &violation, size_t seed) noexcept
{
    return qHashMulti(seed, LayoutViolation::severityText(violation.severity), violation.kind,
                      violation.detail);
}

} // namespace ZuvedovIdovev
