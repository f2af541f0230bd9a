#pragma once

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// Lines of a label: "<br>" tags and escaped "\n" break it; pieces trimmed of spaces and tabs,
// empty ones dropped.
QList<QString> labelLines(const QString &label);
// The label's lines joined with one space, or the trimmed text when it has none.
QString singleLineLabel(const QString &label);
// True when the label holds "<br" (any case), a backslash and n, or a line-break character.
bool labelHasLineBreaks(const QString &label);

// The label broken into lines that each measure at most `width` at `fontSize`: at its own breaks
// (as labelLines), then between words, and a word wider than a line between its user-perceived
// characters (a single character wider than the line stands alone). Nothing for a blank label.
QList<QString> fittedLines(const QString &label, double fontSize, double width,
                           const TextMeasure &measure);

// Layouts measure at regular weight; a text drawn semibold is at most this much wider.
inline constexpr double semiboldWidening = 1.25;

// The corner points of a slanted or notched flowchart node's outline (parallelograms,
// trapezoids, the asymmetric flag); nothing for the other shapes.
QList<QPointF> nodeOutlinePolygon(Flowchart::NodeShape shape, const QRectF &frame);

// How far two collinear runs of two routes may share a line: 8 when either route is empty or
// their ends meet (within 1 point), else 0.5.
double doubledRunTolerance(const QList<QPointF> &a, const QList<QPointF> &b);

// Positions of the pairs that close cycles, found depth first from each id in order, following
// each vertex's pairs in list order.
QSet<qsizetype> backEdgeIndices(const QList<QString> &ids, const QList<IdPair> &pairs);

// The polyline without repeated points and without points inside straight axis-parallel runs.
QList<QPointF> tidyPolyline(const QList<QPointF> &points);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
