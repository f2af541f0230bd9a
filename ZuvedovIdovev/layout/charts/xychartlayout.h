#pragma once

#include "ZuvedovIdovev/model/xychart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed XY chart: a plot with bars and lines over categories, five value labels and titles.
struct XYChartLayout
{
    struct Bar
    {
        QRectF frame;
        // The position of the bar's series among all series.
        int colorIndex = 0;
    };
    struct Line
    {
        QList<QPointF> points;
        int colorIndex = 0;
    };
    struct Label
    {
        QString text;
        QPointF center;
    };

    QSizeF size;
    std::optional<QString> title;
    QRectF plotRect;
    QList<Bar> bars;
    QList<Line> lines;
    QList<Label> xLabels;
    QList<Label> yLabels;
    // Drawn a quarter turn, centred on its point.
    std::optional<Label> yAxisTitle;
    std::optional<Label> xAxisTitle;
};

namespace DiagramLayoutEngine {
XYChartLayout layoutXYChart(const XYChart &chart);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
