#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed radar chart: curves over axes radiating from the centre.
struct RadarChart
{
    struct Axis
    {
        QString key;
        QString label;

        friend bool operator==(const Axis &, const Axis &);
    };

    struct Curve
    {
        QString label;
        QList<double> values; // one per axis

        friend bool operator==(const Curve &, const Curve &);
    };

    std::optional<QString> title;
    QList<Axis> axes;
    QList<Curve> curves;
    double maxValue = 100;
    double minValue = 0;
    qint64 ticks = 5;

    friend bool operator==(const RadarChart &, const RadarChart &);
};

size_t qHash(const RadarChart::Axis &value, size_t seed = 0);
size_t qHash(const RadarChart::Curve &value, size_t seed = 0);
size_t qHash(const RadarChart &value, size_t seed = 0);

} // namespace ZuvedovIdovev
