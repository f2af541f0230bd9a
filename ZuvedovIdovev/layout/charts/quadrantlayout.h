#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/quadrantchart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed quadrant chart: a square plot in four quarters with the model's points on it.
struct QuadrantLayout
{
    struct Point
    {
        QString label;
        // Centre of the point's dot.
        QPointF position;
        // Left anchor of the label.
        QPointF labelPoint;
    };
    struct Label
    {
        QString text;
        QPointF center;
    };

    QSizeF size;
    std::optional<QString> title;
    QRectF plotRect;
    double dotRadius = 4;
    QList<Point> points;
    // Top right, top left, bottom left, bottom right.
    QList<QRectF> quadrantRects;
    QList<Label> quadrantLabels;
    QList<Label> xAxisLabels;
    QList<Label> yAxisLabels;
};

namespace DiagramLayoutEngine {
QuadrantLayout layoutQuadrant(const QuadrantChart &chart, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
