#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/gitgraph.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed git graph: one lane per branch, commits left to right in creation order.
struct GitGraphLayout
{
    struct Commit
    {
        // Centre of the 14 x 14 dot.
        QPointF center;
        int colorIndex = 0;
        QString id;
        std::optional<QString> label;
        std::optional<QPointF> labelCenter;
        // Drawn centred above the commit.
        std::optional<QString> tag;
        bool isMerge = false;
    };
    struct Edge
    {
        QPointF from;
        QPointF to;
        int colorIndex = 0;
    };
    struct LaneLabel
    {
        QString name;
        // Left anchor of the name.
        QPointF point;
        int colorIndex = 0;
    };

    QSizeF size;
    QList<Commit> commits;
    QList<Edge> edges;
    QList<LaneLabel> laneLabels;
};

namespace DiagramLayoutEngine {
GitGraphLayout layoutGitGraph(const GitGraph &graph, const TextMeasure &measure);
// The pill behind a commit's tag, just above its dot.
QRectF gitTagFrame(const QString &tag, const QPointF &commitCenter, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
