#pragma once

// Small geometry shared by the routing passes: a point's coordinate along or across a run
// (horizontal runs go along x), and whether a point lies in a frame grown by one point.

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

namespace ZuvedovIdovev::DiagramLayoutEngine {

inline double mainOf(const QPointF &p, bool horizontal) { return horizontal ? p.x() : p.y(); }
inline double crossOf(const QPointF &p, bool horizontal) { return horizontal ? p.y() : p.x(); }

inline void setMain(QPointF &p, bool horizontal, double v)
{
    if (horizontal)
        p.setX(v);
    else
        p.setY(v);
}

inline void setCross(QPointF &p, bool horizontal, double v)
{
    if (horizontal)
        p.setY(v);
    else
        p.setX(v);
}

// Touching counts as inside.
inline bool inGrown(const QPointF &p, const QList<QRectF> &frames)
{
    for (const auto &f : frames) {
        const QRectF g = DiagramGeometry::standardized(f).adjusted(-1, -1, 1, 1);
        if (p.x() >= g.left() && p.x() <= g.right() && p.y() >= g.top() && p.y() <= g.bottom())
            return true;
    }
    return false;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
