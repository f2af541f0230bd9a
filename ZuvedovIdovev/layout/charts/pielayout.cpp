#include "ZuvedovIdovev/layout/charts/pielayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZuvedovIdovev::DiagramLayoutEngine {

PieLayout layoutPie(const PieChart &chart, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    constexpr double radius = 76;
    PieLayout layout;
    layout.radius = radius;
    const double top = chart.title ? 26 * s + 14 : 14;

    double total = 0;
    for (const PieChart::Slice &slice : chart.slices)
        total += slice.value;

    double angle = -std::numbers::pi / 2;
    double legendWidth = chart.slices.isEmpty() ? 80 : 0;
    for (qsizetype i = 0; i < chart.slices.size(); ++i) {
        const PieChart::Slice &model = chart.slices[i];
        PieLayout::Slice slice;
        slice.label = singleLineLabel(model.label);
        slice.value = model.value;
        slice.fraction = total > 0 ? model.value / total : 0;
        if (!std::isfinite(slice.fraction))
            slice.fraction = 0;
        slice.startAngle = angle;
        slice.endAngle = angle + 2 * std::numbers::pi * slice.fraction;
        slice.colorIndex = int(i);
        angle = slice.endAngle;
        legendWidth = std::max(
            legendWidth, measure(slice.label + QStringLiteral(" (0000)"), 10.5).width() + 22);
        layout.slices.append(slice);
    }

    double titleWidth = 0;
    if (chart.title) {
        layout.title = singleLineLabel(*chart.title);
        const double characters = double(std::max<qsizetype>(layout.title->size(), 1));
        titleWidth = std::max(measure(*layout.title, 12.5).width(), 6 * characters);
    }
    const double legendHeight = 20 * s * double(chart.slices.size());
    layout.center = {radius + std::max(titleWidth / 2 - radius + 14 * s, 14.0), top + radius};
    layout.legendOrigin = {layout.center.x() + radius + 28,
                           top + std::max(0.0, (2 * radius - legendHeight) / 2)};
    layout.size = {std::max(layout.legendOrigin.x() + legendWidth + 14,
                            layout.center.x() + titleWidth / 2 + 14 * s),
                   top + std::max(legendHeight, 2 * radius) + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
