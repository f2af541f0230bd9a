#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>
#include <vector>

namespace ZuvedovIdovev {

// A uniform spatial hash of square cells: items (numbers in the caller's list) filed under the
// cells their rectangle touches, so proximity tests look only at nearby items. Items that cannot
// be filed under a bounded set of cells (non-finite, huge or enormous rectangles) go to
// `everywhere` and come back from every query.
class PlacementGrid
{
public:
    struct Cell
    {
        int x = 0;
        int y = 0;
        friend bool operator==(const Cell &, const Cell &) = default;
    };
    // Cells to non-zero numbers, in one open-addressed array: filing and lookups run for every
    // item and query, where a general hash costs several times more.
    class CellTable
    {
    public:
        bool isEmpty() const { return m_count == 0; }
        qsizetype size() const { return m_count; }
        bool contains(const Cell &cell) const { return value(cell) != 0; }
        // The cell's number, 0 when it has none.
        int value(const Cell &cell) const
        {
            if (m_slots.empty())
                return 0;
            for (size_t i = home(cell);; i = (i + 1) & m_mask) {
                const Slot &slot = m_slots[i];
                if (slot.value == 0)
                    return 0;
                if (slot.cell == cell)
                    return slot.value;
            }
        }
        // The cell's number for writing, 0 when new.
        int &operator[](const Cell &cell);
        void reserve(qsizetype count);

    private:
        struct Slot
        {
            Cell cell;
            int value = 0;
        };
        size_t home(const Cell &cell) const
        {
            quint64 h = (quint64(quint32(cell.x)) << 32) | quint32(cell.y);
            h *= 0x9E3779B97F4A7C15ull;
            return size_t(h >> 32) & m_mask;
        }
        void grow(size_t capacity);

        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        qsizetype m_count = 0;
    };
    struct CellRange
    {
        int x0, x1, y0, y1;
    };

    static PlacementGrid fromRects(const QList<QRectF> &rects);
    static PlacementGrid fromPoints(const QList<QPointF> &points);

    // Columns and rows a rectangle touches; nothing when it must be filed everywhere. A max edge
    // on a cell boundary touches the next cell.
    static std::optional<CellRange> cellRange(const QRectF &rect, double size);

    void insert(int item, const QRectF &rect);
    // Every item that may touch the rectangle, ascending, without repeats.
    QList<int> candidates(const QRectF &rect) const;
    // Whether `test` holds for any item that may touch the rectangle. Items come in no set
    // order and may repeat; nothing is allocated.
    template<typename Test>
    bool anyCandidate(const QRectF &rect, Test &&test) const
    {
        for (int item : everywhere)
            if (test(item))
                return true;
        const auto range = cellRange(rect, size);
        if (!range) {
            for (const Entry &entry : entries)
                if (test(entry.item))
                    return true;
            return false;
        }
        for (int x = range->x0; x <= range->x1; ++x)
            for (int y = range->y0; y <= range->y1; ++y)
                for (int e = cells.value(Cell{x, y}) - 1; e >= 0; e = entries[size_t(e)].next)
                    if (test(entries[size_t(e)].item))
                        return true;
        return false;
    }
    // Points-only grids: how many items' points lie in the rectangle (max edges outside).
    int countPoints(const QRectF &rect, const QList<QPointF> &points) const;

    // The items filed under the cell, in filing order.
    QList<int> itemsIn(const Cell &cell) const;

    double size = 64;
    bool pointsOnly = false;
    // Each cell's filings are a chain through `entries`, the latest first: filing allocates no
    // list per cell. A cell maps to its latest entry's position plus one.
    struct Entry
    {
        int item = 0;
        int next = -1;
    };
    CellTable cells;
    std::vector<Entry> entries;
    QList<int> everywhere;
};

} // namespace ZuvedovIdovev
