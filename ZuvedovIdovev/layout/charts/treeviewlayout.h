#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/treeviewdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed tree view: one row per node in depth-first order, indented by depth, with elbow
// connectors from each parent's glyph to its children.
struct TreeViewLayout
{
    struct Row
    {
        QString label;
        std::optional<QString> description;
        bool isDirectory = false;
        int depth = 0;
        QRectF glyphFrame;
        // Left end of the label on the row's centre line.
        QPointF textOrigin;
        std::optional<QPointF> descriptionOrigin;
        // From the glyph's left edge to the end of the row's text.
        QRectF frame;
    };

    QSizeF size;
    QList<Row> rows;
    QList<QList<QPointF>> connectors;
};

namespace DiagramLayoutEngine {
TreeViewLayout layoutTreeView(const TreeViewDiagram &diagram, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
