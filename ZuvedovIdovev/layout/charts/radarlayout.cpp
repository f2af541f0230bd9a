#include "ZuvedovIdovev/layout/charts/radarlayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// Rings drawn at most; the model keeps its tick count within 1 to 100.
constexpr qint64 maximumRings = 100;

} // namespace

RadarLayout layoutRadar(const RadarChart &chart, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double radius = 108 * s;
    const double top = chart.title ? 26 * s + 14 : 14;
    RadarLayout layout;
    if (chart.title)
        layout.title = singleLineLabel(*chart.title);
    layout.center = {14 + 78 * s + radius, top + 26 * s + radius};
    const QPointF center = layout.center;
    const qsizetype axisCount = chart.axes.size();
    const auto pointAt = [&](double distance, qsizetype axis) {
        const double angle = double(axis) * 2 * std::numbers::pi / double(axisCount)
                             - std::numbers::pi / 2;
        return QPointF(center.x() + distance * std::cos(angle),
                       center.y() + distance * std::sin(angle));
    };

    const qint64 ticks = std::clamp<qint64>(chart.ticks, 1, maximumRings);
    for (qint64 k = 1; k <= ticks; ++k) {
        const double distance = ticks > 1 ? radius * double(k) / double(ticks) : radius;
        RadarLayout::Ring ring;
        for (qsizetype axis = 0; axis < axisCount; ++axis)
            ring.points.append(pointAt(distance, axis));
        layout.rings.append(ring);
    }
    for (qsizetype axis = 0; axis < axisCount; ++axis)
        layout.spokes.append({pointAt(radius, axis), singleLineLabel(chart.axes[axis].label),
                              pointAt(1.16 * radius, axis)});

    double span = chart.maxValue - chart.minValue;
    if (span == 0 || !std::isfinite(span))
        span = 1;
    const double legendTop = center.y() + radius + 26 * s;
    double legendWidth = 0;
    double lastLegendY = legendTop;
    for (qsizetype c = 0; c < chart.curves.size(); ++c) {
        const RadarChart::Curve &model = chart.curves[c];
        RadarLayout::Curve curve;
        curve.colorIndex = int(c);
        if (axisCount > 0) {
            for (qsizetype i = 0; i < model.values.size(); ++i) {
                double distance = (model.values[i] - chart.minValue) / span * radius;
                if (!std::isfinite(distance))
                    distance = 0;
                curve.points.append(pointAt(distance, i));
            }
        }
        layout.curves.append(curve);
        const double y = legendTop + 10 * s + 18 * s * double(c);
        const QString label = singleLineLabel(model.label);
        layout.legend.append({label, QPointF(20, y), QPointF(32, y), int(c)});
        legendWidth = std::max(legendWidth, measure(label, 10.5).width() + 18);
        lastLegendY = y;
    }
    layout.size = {std::max(center.x() + radius + 78 * s + 14, legendWidth + 28),
                   lastLegendY + 14 * s};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
