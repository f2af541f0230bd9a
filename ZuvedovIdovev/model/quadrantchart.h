#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed quadrant chart: points in the unit square, four named quadrants and axis end labels.
struct QuadrantChart
{
    struct Point
    {
        QString label;
        double x = 0;
        double y = 0;

        friend bool operator==(const Point &, const Point &);
    };

    std::optional<QString> title;
    std::optional<QString> xAxisLeft;
    std::optional<QString> xAxisRight;
    std::optional<QString> yAxisBottom;
    std::optional<QString> yAxisTop;
    // Always four entries: quadrants 1 to 4.
    QList<std::optional<QString>> quadrants{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    QList<Point> points;

    friend bool operator==(const QuadrantChart &, const QuadrantChart &);
};

size_t qHash(const QuadrantChart::Point &value, size_t seed = 0);
size_t qHash(const QuadrantChart &value, size_t seed = 0);

} // namespace ZuvedovIdovev
