#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>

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

private:
    int column(double x) const;
    int row(double y) const;

    QList<QRectF> m_rects;
    double m_left = 0;
    double m_top = 0;
    double m_cell = 1;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::vector<qsizetype>> m_cells;
    std::vector<qsizetype> m_oversized; // rectangles spanning too many cells to file
    mutable std::vector<quint32> m_stamps;
    mutable quint32 m_stamp = 0;
};

} // namespace ZuvedovIdovev
