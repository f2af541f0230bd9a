#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/treemap.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <utility>

namespace ZuvedovIdovev {

// A placed treemap: nested rectangles, parents before their descendants.
struct TreemapLayout
{
    struct Cell
    {
        QString label;
        double value = 0;
        QRectF frame;
        // The value rank of the cell's top-level ancestor among the root's children.
        int colorIndex = 0;
        bool isLeaf = false;
        // 1 for the root's children; 0 only for a root drawn alone.
        int depth = 0;
    };

    QSizeF size;
    QList<Cell> cells;
};

namespace DiagramLayoutEngine {

struct TreemapMetrics
{
    double labelInset = 0;
    double labelDrop = 0;
    double headerDrop = 0;
    double valueDrop = 0;
    // The least height a parent cell must exceed to get a header.
    double headerMinimumHeight = 0;
};
TreemapMetrics treemapMetrics();

// Whether a parent cell of this frame has room for its header band.
bool treemapHeaderFits(const QString &label, const TextMeasure &measure, const QRectF &frame);

// Squarified rows of cells, largest value first. Values at or below zero get no area: a node
// cannot be given a negative share of a rectangle.
QList<std::pair<const TreemapNode *, QRectF>> squarify(const QList<const TreemapNode *> &nodes,
                                                       const QRectF &rect);

TreemapLayout layoutTreemap(const QString &rootLabel, const QList<TreemapNode> &rootChildren,
                            const TextMeasure &measure, double rootValue);

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
