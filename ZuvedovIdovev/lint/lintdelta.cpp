#include "ZuvedovIdovev/lint/lintdelta.h"

#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"

#include <QtCore/QSet>

#include <algorithm>

namespace ZuvedovIdovev {

namespace {
qint64 errors(const QList<LayoutViolation> &violations)
{
    return std::count_if(violations.begin(), violations.end(), [](const LayoutViolation &v) {
        return v.severity == LayoutViolation::Severity::error;
    });
}
} // namespace

LintDelta LintDelta::between(const DiagramScene &before, const DiagramScene &after)
{
    const QList<LayoutViolation> b = DiagramLayoutLinter::lint(before);
    const QList<LayoutViolation> a = DiagramLayoutLinter::lint(after);
    const QSet<LayoutViolation> inBefore(b.begin(), b.end());
    const QSet<LayoutViolation> inAfter(a.begin(), a.end());
    LintDelta delta;
    for (const LayoutViolation &v : b)
        if (!inAfter.contains(v))
            delta.cleared.append(v);
    for (const LayoutViolation &v : a)
        if (!inBefore.contains(v))
            delta.introduced.append(v);
    delta.errorsBefore = errors(b);
    delta.errorsAfter = errors(a);
    return delta;
}

QString LintDelta::summary() const
{
    const qint64 c = errors(cleared);
    const qint64 i = errors(introduced);
    if (errorsAfter == 0 && errorsBefore > 0)
        return u"\u2713 fixed ("_qs + QString::number(errorsBefore) + u" \u2192 0 errors)";
    if (i > 0)
        return u"\u2717 regressed (+"_qs + QString::number(i) + u" errors)";
    if (c > 0)
        return u"\u2193 improved ("_qs + QString::number(errorsBefore) + u" \u2192 "
            + QString::number(errorsAfter) + u" errors)";
    return u"= no error change ("_qs + QString::number(errorsAfter) + u" errors)";
}

} // namespace ZuvedovIdovev
