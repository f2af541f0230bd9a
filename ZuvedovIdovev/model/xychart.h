#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed XY chart: bar and line series over categories along the horizontal axis.
struct XYChart
{
    enum class SeriesKind { bar, line };

    struct Series
    {
        SeriesKind kind = SeriesKind::bar;
        QList<double> values;

        friend bool operator==(const Series &, const Series &);
    };

    std::optional<QString> title;
    std::optional<QString> xAxisTitle;
    QList<QString> categories;
    std::optional<QString> yAxisTitle;
    std::optional<double> yMin;
    std::optional<double> yMax;
    QList<Series> series;

    friend bool operator==(const XYChart &, const XYChart &);
};

size_t qHash(const XYChart::Series &value, size_t seed = 0);
size_t qHash(const XYChart &value, size_t seed = 0);

} // namespace ZuvedovIdovev
