#include "ZuvedovIdovev/layout/placementgrid.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

size_t qHash(const PlacementGrid::Cell &cell, size_t seed)
{
    // One mix of both coordinates: cells are looked up for every item and query.
    return ::qHash((quint64(quint32(cell.x)) << 32) | quint32(cell.y), seed);
}

PlacementGrid PlacementGrid::fromRects(const QList<QRectF> &rects)
{
    PlacementGrid grid;
    grid.size = 64;
    grid.pointsOnly = false;
    grid.entries.reserve(size_t(rects.size()));
    grid.cells.reserve(rects.size());
    for (qsizetype i = 0; i < rects.size(); ++i)
        grid.insert(int(i), rects[i]);
    return grid;
}

PlacementGrid PlacementGrid::fromPoints(const QList<QPointF> &points)
{
    PlacementGrid grid;
    grid.size = 8;
    grid.pointsOnly = true;
    grid.entries.reserve(size_t(points.size()));
    grid.cells.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        grid.insert(int(i), QRectF(points[i], QSizeF(0, 0)));
    return grid;
}

std::optional<PlacementGrid::CellRange> PlacementGrid::cellRange(const QRectF &rect, double size)
{
    const double q[4] = {DiagramGeometry::minX(rect) / size, DiagramGeometry::maxX(rect) / size,
                         DiagramGeometry::minY(rect) / size, DiagramGeometry::maxY(rect) / size};
    for (double v : q)
        if (!std::isfinite(v) || std::abs(v) >= 1e9)
            return std::nullopt;
    const CellRange range{int(std::floor(q[0])), int(std::floor(q[1])), int(std::floor(q[2])),
                          int(std::floor(q[3]))};
    const long long count = (long long)(range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1);
    if (count >= 4097)
        return std::nullopt;
    return range;
}

void PlacementGrid::insert(int item, const QRectF &rect)
{
    const auto range = cellRange(rect, size);
    if (!range) {
        everywhere.append(item);
        return;
    }
    for (int x = range->x0; x <= range->x1; ++x)
        for (int y = range->y0; y <= range->y1; ++y) {
            int &latest = cells[Cell{x, y}];
            entries.push_back({item, latest - 1});
            latest = int(entries.size());
        }
}

QList<int> PlacementGrid::itemsIn(const Cell &cell) const
{
    QList<int> out;
    const auto it = cells.constFind(cell);
    if (it != cells.constEnd())
        for (int e = *it - 1; e >= 0; e = entries[e].next)
            out.prepend(entries[e].item);
    return out;
}

QList<int> PlacementGrid::candidates(const QRectF &rect) const
{
    QList<int> out;
    const auto range = cellRange(rect, size);
    if (range) {
        // Room for a typical query up front: growing the list one step at a time costs more
        // than the query itself.
        out.reserve(everywhere.size() + 32);
        out.append(everywhere);
        for (int x = range->x0; x <= range->x1; ++x)
            for (int y = range->y0; y <= range->y1; ++y) {
                const auto it = cells.constFind(Cell{x, y});
                if (it != cells.constEnd())
                    for (int e = *it - 1; e >= 0; e = entries[e].next)
                        out.append(entries[e].item);
            }
    } else {
        out.reserve(everywhere.size() + qsizetype(entries.size()));
        out.append(everywhere);
        for (const Entry &entry : entries)
            out.append(entry.item);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int PlacementGrid::countPoints(const QRectF &rect, const QList<QPointF> &points) const
{
    int count = 0;
    auto countItem = [&](int item) {
        if (item >= 0 && item < points.size() && DiagramGeometry::contains(rect, points[item]))
            ++count;
    };
    for (int item : everywhere)
        countItem(item);
    const auto range = cellRange(rect, size);
    if (range) {
        for (int x = range->x0; x <= range->x1; ++x)
            for (int y = range->y0; y <= range->y1; ++y) {
                const auto it = cells.constFind(Cell{x, y});
                if (it != cells.constEnd())
                    for (int e = *it - 1; e >= 0; e = entries[e].next)
                        countItem(entries[e].item);
            }
    } else {
        for (const Entry &entry : entries)
            countItem(entry.item);
    }
    return count;
}

} // namespace ZuvedovIdovev
