#pragma once

#include "ZuvedovIdovev/lint/layoutviolation.h"
#include "ZuvedovIdovev/scene/diagramscene.h"

#include <QtCore/QList>

namespace ZuvedovIdovev {

// How the linter's findings changed between two layouts of one diagram.
struct LintDelta
{
    QList<LayoutViolation> cleared;
    QList<LayoutViolation> introduced;
    qint64 errorsBefore = 0;
    qint64 errorsAfter = 0;

    static LintDelta between(const DiagramScene &before, const DiagramScene &after);
    // "✓ fixed (3 → 0 errors)", "✗ regressed (+1 errors)", "↓ improved (3 → 2 errors)" or
    // "= no error change (2 errors)".
    QString summary() const;
};

} // namespace ZuvedovIdovev
