#include "ZuvedovIdovev/layout/charts/xychartlayout.h"

#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

QString valueLabel(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    char buffer[400];
    if (std::abs(value) >= 100)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    else if (value == std::trunc(value))
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
    QString text = QString::fromLatin1(buffer);
    // A negative zero ("-0") reads as plain 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace

XYChartLayout layoutXYChart(const XYChart &chart)
{
    const double s = effectiveTextScale();
    const double top = chart.title ? 14 + 26 * s : 14;
    const qsizetype n = std::max<qsizetype>(chart.categories.size(), 1);

    bool anyValue = false;
    double maxV = 1;
    double minV = 0;
    for (const XYChart::Series &series : chart.series) {
        for (const double value : series.values) {
            if (!std::isfinite(value))
                continue;
            if (!anyValue) {
                maxV = minV = value;
                anyValue = true;
            } else {
                maxV = std::max(maxV, value);
                minV = std::min(minV, value);
            }
        }
    }
    double hi = 1;
    if (maxV > 0) {
        const double m = std::pow(10.0, std::floor(std::log10(maxV)));
        const double q = maxV / m;
        const double nice = q <= 1 ? m : q <= 2 ? 2 * m : q <= 5 ? 5 * m : 10 * m;
        hi = chart.yMax && *chart.yMax > nice ? *chart.yMax : nice;
    } else if (chart.yMax && *chart.yMax > 1) {
        hi = *chart.yMax;
    }
    double lo = chart.yMin && *chart.yMin <= minV ? *chart.yMin : minV;
    if (lo > 0)
        lo = 0;
    double range = hi - lo;
    if (range == 0)
        range = 1;

    XYChartLayout layout;
    const QRectF plot(14 + 44 * s, top, 56 * s * double(n), 240 * s);
    layout.plotRect = plot;
    const double slot = plot.width() / double(n);
    const auto categoryX = [&](qsizetype i) { return plot.left() + (double(i) + 0.5) * slot; };
    // A value that is not finite stands on the lower end rather than off the drawing.
    const auto valueY = [&](double v) {
        const double y = plot.bottom() - (v - lo) / range * plot.height();
        return std::isfinite(y) ? y : plot.bottom();
    };
    const double zero = valueY(std::max(lo, 0.0));

    qsizetype barSeriesCount = 0;
    for (const XYChart::Series &series : chart.series)
        barSeriesCount += series.kind == XYChart::SeriesKind::bar ? 1 : 0;
    const double group = 0.7 * slot;
    const double subSlot = group / double(std::max<qsizetype>(barSeriesCount, 1));
    qsizetype barIndex = 0;
    for (qsizetype si = 0; si < chart.series.size(); ++si) {
        const XYChart::Series &series = chart.series[si];
        if (series.kind != XYChart::SeriesKind::bar)
            continue;
        for (qsizetype k = 0; k < std::min(series.values.size(), n); ++k) {
            const double y = valueY(series.values[k]);
            const double x = categoryX(k) - group / 2 + double(barIndex) * subSlot + 0.1 * subSlot;
            layout.bars.append({QRectF(x, std::min(zero, y), 0.8 * subSlot, std::abs(zero - y)),
                                int(si)});
        }
        ++barIndex;
    }
    for (qsizetype si = 0; si < chart.series.size(); ++si) {
        const XYChart::Series &series = chart.series[si];
        if (series.kind != XYChart::SeriesKind::line)
            continue;
        XYChartLayout::Line line;
        line.colorIndex = int(si);
        for (qsizetype k = 0; k < std::min(series.values.size(), n); ++k)
            line.points.append({categoryX(k), valueY(series.values[k])});
        if (!line.points.isEmpty())
            layout.lines.append(line);
    }
    for (qsizetype i = 0; i < chart.categories.size(); ++i)
        layout.xLabels.append({singleLineLabel(chart.categories[i]),
                               QPointF(categoryX(i), plot.bottom() + 11 * s)});
    for (int t = 0; t <= 4; ++t) {
        const double v = lo + double(t) * range * 0.25;
        layout.yLabels.append({valueLabel(v), QPointF(plot.left() - 6, valueY(v))});
    }
    if (chart.yAxisTitle)
        layout.yAxisTitle = XYChartLayout::Label{singleLineLabel(*chart.yAxisTitle),
                                                 QPointF(20, plot.center().y())};
    const double below = chart.xAxisTitle ? 38 * s : 22 * s;
    if (chart.xAxisTitle)
        layout.xAxisTitle = XYChartLayout::Label{singleLineLabel(*chart.xAxisTitle),
                                                 QPointF(plot.center().x(), plot.bottom() + below - 2)};
    if (chart.title)
        layout.title = singleLineLabel(*chart.title);
    layout.size = {plot.right() + 14, plot.bottom() + below + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
