#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/radarchart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed radar chart: spokes around a centre, tick rings, one closed curve per series and a
// legend below.
struct RadarLayout
{
    struct Ring
    {
        QList<QPointF> points;
    };
    struct Spoke
    {
        QPointF end;
        QString label;
        QPointF labelPoint;
    };
    struct Curve
    {
        QList<QPointF> points;
        int colorIndex = 0;
    };
    struct LegendEntry
    {
        QString label;
        QPointF swatchCenter;
        QPointF labelPoint;
        int colorIndex = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    QPointF center;
    QList<Ring> rings;
    QList<Spoke> spokes;
    QList<Curve> curves;
    QList<LegendEntry> legend;
};

namespace DiagramLayoutEngine {
// A chart without axes gives its curves no points: their values have no angle to stand on.
RadarLayout layoutRadar(const RadarChart &chart, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
