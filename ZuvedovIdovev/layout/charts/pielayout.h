#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/piechart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed pie chart: a circle of slices with a legend column to its right.
struct PieLayout
{
    struct Slice
    {
        QString label;
        double value = 0;
        // Value over the total, 0 when the total is not positive.
        double fraction = 0;
        // Radians from the positive x axis, clockwise on screen; the first slice starts at -pi/2.
        double startAngle = 0;
        double endAngle = 0;
        int colorIndex = 0;
    };

    QSizeF size;
    QPointF center;
    double radius = 0;
    std::optional<QString> title;
    QList<Slice> slices;
    // Top-left corner of the legend, whose rows stack downward from it.
    QPointF legendOrigin;
};

namespace DiagramLayoutEngine {
PieLayout layoutPie(const PieChart &chart, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
