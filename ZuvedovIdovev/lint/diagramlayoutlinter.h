#pragma once

#include "ZuvedovIdovev/lint/layoutviolation.h"
#include "ZuvedovIdovev/scene/diagramscene.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>

namespace ZuvedovIdovev {

// Checks a diagram scene against geometric rules: edges through boxes or loose from them,
// doubled and hooked connectors, overlapping or escaping boxes and labels, labels on the
// fixtures of their route, marks outside a plot and too many crossings. Pure; never fails.
//
// Items with a coordinate that is not finite are reported once ("non-finite-geometry") and left
// out of every rule. Candidates come from uniform grids, and a work budget stops a scene too big
// to check in reasonable time with the warning "lint-truncated" after what was found so far.
namespace DiagramLayoutLinter {

struct GridAlignment
{
    double unit = 4;
    qint64 nodes = 0;
    qint64 nodesOnGrid = 0;
    qint64 coordsOnGrid = 0;
    qint64 coordsTotal = 0;

    double nodeFraction() const;
    double coordFraction() const;
    // "92% of node coords on the 4px grid (2/3 boxes fully aligned)"
    QString summary() const;
    friend bool operator==(const GridAlignment &, const GridAlignment &) = default;
};

// Exact pair checks one lint may make before it stops with "lint-truncated".
inline constexpr qint64 defaultWorkBudget = 40'000'000;

QList<LayoutViolation> lint(const DiagramScene &scene, qint64 workBudget = defaultWorkBudget);
// The scene's counts, its findings one per line (or "✓ clean") and the grid line.
QString report(const DiagramScene &scene);
// Absent for a unit not above 0, a scene kind without a grid, or a scene without nodes.
std::optional<GridAlignment> gridAlignment(const DiagramScene &scene, double unit = 4);
// The report of diagram source text under the default spacing; absent for text over the size
// limit or without a recognised diagram.
std::optional<QString> reportForSource(QStringView text, const TextMeasure &measure);

// Shared measures of the rules.
double clippedLength(const QPointF &a, const QPointF &b, const QRectF &rect);
bool polylinesCross(const QList<QPointF> &a, const QList<QPointF> &b);
std::optional<QPointF> segmentIntersection(const QPointF &p1, const QPointF &p2, const QPointF &q1,
                                           const QPointF &q2);
double pointSegmentDistance(const QPointF &c, const QPointF &a, const QPointF &b);

} // namespace DiagramLayoutLinter

} // namespace ZuvedovIdovev
