#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <utility>

namespace ZuvedovIdovev {

// Width and height of a text drawn on one line at a font size in points.
using TextMeasure = std::function<QSizeF(const QString &text, double fontSize)>;

namespace DiagramLayoutEngine {

// The current text scale, never below 1.
double effectiveTextScale();

// Lines of a label: "<br>" tags and escaped "\n" break it; pieces trimmed, empty ones dropped.
QList<QString> labelLines(const QString &label);
// The label's lines joined with one space, or the trimmed text when it has none.
QString singleLineLabel(const QString &label);

// Positions of the pairs that close cycles, found depth first from each id in order.
QSet<qsizetype> backEdgeIndices(const QList<QString> &ids,
                                const QList<std::pair<QString, QString>> &pairs);

// The polyline without repeated points and without points inside straight axis-parallel runs.
QList<QPointF> tidyPolyline(const QList<QPointF> &points);

} // namespace DiagramLayoutEngine

// The length of the part of the segment from a to b inside the rectangle; 0 when it misses.
double clippedSegmentLength(const QPointF &a, const QPointF &b, const QRectF &rect);

} // namespace ZuvedovIdovev
