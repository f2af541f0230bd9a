#pragma once

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"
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

// Positions of the pairs that close cycles, found depth first from each id in order, following
// each vertex's pairs in list order.
QSet<qsizetype> backEdgeIndices(const QList<QString> &ids, const QList<IdPair> &pairs);

// The polyline without repeated points and without points inside straight axis-parallel runs.
QList<QPointF> tidyPolyline(const QList<QPointF> &points);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
