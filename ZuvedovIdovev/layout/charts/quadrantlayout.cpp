#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QuadrantLayout layoutQuadrant(const QuadrantChart &chart, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double side = 460 * s;
    const double top = chart.title ? 26 * s + 14 : 14;
    QuadrantLayout layout;
    if (chart.title)
        layout.title = singleLineLabel(*chart.title);
    layout.dotRadius = 4;
    const QRectF plot(14 + 20 * s, top, side, side);
    layout.plotRect = plot;

    double right = plot.right();
    for (const QuadrantChart::Point &model : chart.points) {
        QuadrantLayout::Point point;
        point.label = singleLineLabel(model.label);
        point.position = {plot.left() + model.x * side, plot.bottom() - model.y * side};
        point.labelPoint = point.position + QPointF(4 + 5, 0);
        right = std::max(right, point.labelPoint.x() + measure(point.label, 10.5).width());
        layout.points.append(point);
    }

    const double half = side / 2;
    layout.quadrantRects = {QRectF(plot.center().x(), plot.top(), half, half),
                            QRectF(plot.left(), plot.top(), half, half),
                            QRectF(plot.left(), plot.center().y(), half, half),
                            QRectF(plot.center().x(), plot.center().y(), half, half)};
    for (qsizetype i = 0; i < std::min<qsizetype>(chart.quadrants.size(), 4); ++i) {
        if (!chart.quadrants[i])
            continue;
        const QRectF &square = layout.quadrantRects[i];
        const double y = i < 2 ? square.top() + 14 * s : square.bottom() - 14 * s;
        layout.quadrantLabels.append({singleLineLabel(*chart.quadrants[i]),
                                      QPointF(square.center().x(), y)});
    }

    const double axisY = plot.bottom() + 11 * s + 4;
    if (chart.xAxisLeft)
        layout.xAxisLabels.append({singleLineLabel(*chart.xAxisLeft),
                                   QPointF(plot.left() + side / 4, axisY)});
    if (chart.xAxisRight)
        layout.xAxisLabels.append({singleLineLabel(*chart.xAxisRight),
                                   QPointF(plot.left() + 3 * side / 4, axisY)});
    if (chart.yAxisBottom)
        layout.yAxisLabels.append({singleLineLabel(*chart.yAxisBottom),
                                   QPointF(plot.left() - 10 * s, plot.top() + 3 * side / 4)});
    if (chart.yAxisTop)
        layout.yAxisLabels.append({singleLineLabel(*chart.yAxisTop),
                                   QPointF(plot.left() - 10 * s, plot.top() + side / 4)});

    layout.size = {right + 14, plot.bottom() + 22 * s + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
