#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/c4diagram.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev {

// A placed C4 diagram: fixed-width boxes in centred rows ranked by the relations, and one
// orthogonal route per drawable relation.
struct C4Layout
{
    struct Box
    {
        QRectF frame;
        QString stereotype;
        QList<QString> titleLines;
        // The technology line and the wrapped description.
        QList<QString> detailLines;
        bool isPerson = false;
        bool external = false;
        // person 0, system 1, container 2, component 3.
        int colorIndex = 0;
    };
    struct Edge
    {
        QList<QPointF> points;
        std::optional<QString> label;
        QPointF labelPoint;
    };

    // Each dimension within 1 to 3999.
    QSizeF size;
    std::optional<QString> title;
    QList<Box> boxes;
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {

// Retries with fewer text lines per box while the drawing is taller than 3999 points.
C4Layout layoutC4(const std::optional<QString> &title, const QList<C4Diagram::Element> &elements,
                  const QList<C4Diagram::Relation> &relations, const TextMeasure &measure);

struct C4Pass
{
    C4Layout layout;
    // The height before the size is clamped.
    double naturalHeight = 0;
};
C4Pass layoutC4Pass(const std::optional<QString> &title, const QList<C4Diagram::Element> &elements,
                    const QList<C4Diagram::Relation> &relations, const TextMeasure &measure,
                    qsizetype titleLineLimit, qsizetype detailLineLimit);

struct C4LineHeights
{
    double stereotype = 0;
    double title = 0;
    double detail = 0;
};
C4LineHeights c4LineHeights();

QString c4Stereotype(const C4Diagram::Element &element);

// Greedy word wrap at single spaces into at most `lineLimit` lines; a text cut short ends its
// last line with "…". The cut point of that line is found by halving, so a long word costs
// logarithmically many measurements.
QList<QString> wrapC4Text(const QString &text, double fontSize, double width, qsizetype lineLimit,
                          const TextMeasure &measure);

// Each key to the value of its first pair.
QHash<QString, qsizetype> firstIndexByKey(const QList<std::pair<QString, qsizetype>> &pairs);

struct C4Routing
{
    double leftMargin = 0;
    double rightMargin = 0;
    QList<QRectF> frames;
    QList<C4Layout::Edge> edges;
    // The lowest point the runs below the last row need, their room included.
    double bottom = 0;
};
// Routes every relation between two placed elements: each end on its own port of its box side,
// each horizontal run on its own track in the gap below a row (below the last row for the
// relations within it), relations that skip rows out along side lanes; the label on the run
// into the target, clear of the other lines where the run is long enough.
C4Routing routeC4Relations(const QList<C4Diagram::Relation> &relations,
                           const QHash<QString, qsizetype> &aliases, const QList<QRectF> &frames,
                           const QList<qsizetype> &rowOf, const QList<QList<qsizetype>> &rows,
                           double baseWidth, double s, const TextMeasure &measure);

// The number of relation runs in the gap below each row.
QList<qsizetype> c4ChannelLoads(const QList<C4Diagram::Relation> &relations,
                                const QHash<QString, qsizetype> &aliases, const QList<qsizetype> &rowOf,
                                qsizetype rowCount);
// The least distance between two runs in one gap (and from a run to the boxes).
double c4TrackSpacing();

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
