#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>

#include <algorithm>
#include <vector>

namespace ZuvedovIdovev {

// A uniform grid of rectangles for finding candidates quickly: a query returns, in ascending
// order, the indices of every stored rectangle that may meet the query rectangle (edges touching
// count). It is a filter only; callers still apply their exact test. Rectangles must be finite.
class SpatialGrid
{
public:
    explicit SpatialGrid(const QList<QRectF> &rects);

    // Indices whose rectangle meets `query` (closed on all sides), ascending, no repeats.
    std::vector<qsizetype> query(const QRectF &query) const;
    qsizetype size() const { return m_rects.size(); }
    // Calls visit(a, b), a < b, once for every pair of stored rectangles that meet (closed on
    // all sides), in no particular order. Each pair is taken in the one cell that holds the
    // corner of their common rectangle, so no pair needs remembering.
    template<typename Visit>
    void forEachMeetingPair(Visit &&visit) const;

private:
    int column(double x) const;
    int row(double y) const;
    static bool meet(const QRectF &a, const QRectF &b)
    {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
    }

    QList<QRectF> m_rects;
    double m_left = 0;
    double m_top = 0;
    double m_cell = 1;
    int m_columns = 1;
    int m_rows = 1;
    // Cell c holds m_filed[m_start[c]] up to m_filed[m_start[c + 1]], ascending.
    std::vector<qsizetype> m_start;
    std::vector<qsizetype> m_filed;
    // The cell column and row of each rectangle's top-left corner; -1 for an oversized one.
    std::vector<int> m_firstColumn, m_firstRow;
    std::vector<qsizetype> m_oversized; // rectangles spanning too many cells to file
    mutable std::vector<quint32> m_stamps;
    mutable quint32 m_stamp = 0;
};

template<typename Visit>
void SpatialGrid::forEachMeetingPair(Visit &&visit) const
{
    if (m_rects.isEmpty())
        return;
    for (int y = 0; y < m_rows; ++y) {
        for (int x = 0; x < m_columns; ++x) {
            const std::size_t c = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
            const qsizetype *first = m_filed.data() + m_start[c], *last = m_filed.data() + m_start[c + 1];
            for (const qsizetype *p = first; p != last; ++p) {
                const QRectF &a = m_rects[*p];
                for (const qsizetype *q = p + 1; q != last; ++q) {
                    // The column and row are monotonic, so the corner's cell is the larger of
                    // the two first cells.
                    if (std::max(m_firstColumn[std::size_t(*p)], m_firstColumn[std::size_t(*q)]) != x
                        || std::max(m_firstRow[std::size_t(*p)], m_firstRow[std::size_t(*q)]) != y)
                        continue;
                    if (meet(a, m_rects[*q]))
                        visit(*p, *q);
                }
            }
        }
    }
    for (qsizetype o : m_oversized) {
        for (qsizetype i = 0; i < m_rects.size(); ++i) {
            if (i == o || (m_firstColumn[std::size_t(i)] < 0 && i < o))
                continue;
            if (meet(m_rects[o], m_rects[i]))
                visit(std::min(o, i), std::max(o, i));
        }
    }
}

} // namespace ZuvedovIdovev
