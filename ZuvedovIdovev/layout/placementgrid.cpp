#include "ZuvedovIdovev/layout/placementgrid.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

int &PlacementGrid::CellTable::operator[](const Cell &cell)
{
    // Kept at most half full, so probes stay short.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow(std::max<size_t>(16, m_slots.size() * 2));
    for (size_t i = home(cell);; i = (i + 1) & m_mask) {
        Slot &slot = m_slots[i];
        if (slot.value == 0) {
            slot.cell = cell;
            ++m_count;
            return slot.value;
        }
        if (slot.cell == cell)
            return slot.value;
    }
}

void PlacementGrid::CellTable::reserve(qsizetype count)
{
    size_t capacity = 16;
    while (capacity < size_t(std::max<qsizetype>(count, 0)) * 2)
        capacity *= 2;
    if (capacity > m_slots.size())
        grow(capacity);
}

void PlacementGrid::CellTable::grow(size_t capacity)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    for (const Slot &slot : old) {
        if (slot.value == 0)
            continue;
        size_t i = home(slot.cell);
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
}

PlacementGrid PlacementGrid::fromRects(const QList<QRectF> &rects)
{
    PlacementGrid grid;
    grid.size = 64;
    grid.pointsOnly = false;
    // Rectangles often span several cells: the table is sized for all of them at once rather
    // than grown and rehashed on the way.
    qsizetype cellCount = 0;
    for (const QRectF &rect : rects)
        if (const auto range = cellRange(rect, grid.size))
            cellCount += qsizetype(range->x1 - range->x0 + 1) * (range->y1 - range->y0 + 1);
    grid.entries.reserve(size_t(cellCount));
    grid.cells.reserve(cellCount);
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
    // The drawing helpers' edges (see DiagramGeometry), worked out here: this runs for every
    // filing and query.
    const double x0 = rect.x(), x1 = rect.x() + rect.width();
    const double y0 = rect.y(), y1 = rect.y() + rect.height();
    const double q[4] = {std::min(x0, x1) / size, std::max(x0, x1) / size, std::min(y0, y1) / size,
                         std::max(y0, y1) / size};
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
    if (rect.width() == 0 && rect.height() == 0) {
        // A point lies in one cell: the range worked out for its two coordinates only.
        const double qx = rect.x() / size;
        const double qy = rect.y() / size;
        if (!std::isfinite(qx) || !std::isfinite(qy) || std::abs(qx) >= 1e9 || std::abs(qy) >= 1e9) {
            everywhere.append(item);
            return;
        }
        int &latest = cells[Cell{int(std::floor(qx)), int(std::floor(qy))}];
        entries.push_back({item, latest - 1});
        latest = int(entries.size());
        return;
    }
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
    for (int e = cells.value(cell) - 1; e >= 0; e = entries[e].next)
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
            for (int y = range->y0; y <= range->y1; ++y)
                for (int e = cells.value(Cell{x, y}) - 1; e >= 0; e = entries[e].next)
                    out.append(entries[e].item);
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
    // DiagramGeometry::contains, with the edges worked out once.
    const double x0 = DiagramGeometry::minX(rect), x1 = DiagramGeometry::maxX(rect);
    const double y0 = DiagramGeometry::minY(rect), y1 = DiagramGeometry::maxY(rect);
    auto countItem = [&](int item) {
        if (item < 0 || item >= points.size())
            return;
        const QPointF &p = points[item];
        if (p.x() >= x0 && p.x() < x1 && p.y() >= y0 && p.y() < y1)
            ++count;
    };
    for (int item : everywhere)
        countItem(item);
    const auto range = cellRange(rect, size);
    if (range) {
        for (int x = range->x0; x <= range->x1; ++x)
            for (int y = range->y0; y <= range->y1; ++y)
                for (int e = cells.value(Cell{x, y}) - 1; e >= 0; e = entries[e].next)
                    countItem(entries[e].item);
    } else {
        for (const Entry &entry : entries)
            countItem(entry.item);
    }
    return count;
}

} // namespace ZuvedovIdovev
