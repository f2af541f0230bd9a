#include "ZuvedovIdovev/lint/spatialgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev {

namespace {
constexpr int maxCellsPerSide = 512;
constexpr qint64 maxCellsPerItem = 1024;

// Clamped in floating point first, so that no huge or NaN value reaches the integer.
int cellIndex(double position, int count)
{
    const double cell = std::floor(position);
    if (!(cell > 0))
        return 0;
    if (cell >= double(count - 1))
        return count - 1;
    return int(cell);
}
} // namespace

SpatialGrid::SpatialGrid(const QList<QRectF> &rects)
    : m_rects(rects), m_firstColumn(std::size_t(rects.size()), -1), m_firstRow(std::size_t(rects.size()), -1),
      m_stamps(std::size_t(rects.size()), 0)
{
    if (rects.isEmpty())
        return;
    double left = rects.first().left(), right = rects.first().right();
    double top = rects.first().top(), bottom = rects.first().bottom();
    for (const QRectF &r : rects) {
        left = std::min(left, r.left());
        right = std::max(right, r.right());
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    const double width = std::max(right - left, 1.0);
    const double height = std::max(bottom - top, 1.0);
    // Cells about as large as a typical item keep both the cells per item and the items per
    // cell small.
    std::vector<double> extents;
    extents.reserve(std::size_t(rects.size()));
    for (const QRectF &r : rects)
        extents.push_back(std::max(r.width(), r.height()));
    const auto middle = extents.begin() + std::ptrdiff_t(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    m_cell = std::max({std::sqrt(width * height / double(rects.size())), *middle,
                       width / maxCellsPerSide, height / maxCellsPerSide, 1.0});
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(m_cell))
        m_cell = std::numeric_limits<double>::infinity(); // one cell holds everything
    m_left = left;
    m_top = top;
    m_columns = std::isfinite(m_cell) ? std::clamp(int(width / m_cell) + 1, 1, maxCellsPerSide + 1) : 1;
    m_rows = std::isfinite(m_cell) ? std::clamp(int(height / m_cell) + 1, 1, maxCellsPerSide + 1) : 1;
    const std::size_t cells = std::size_t(m_columns) * std::size_t(m_rows);
    m_start.assign(cells + 1, 0);
    // Two passes: count each cell's rectangles, then file them at their cell's offset.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<qsizetype> next;
        if (pass == 1) {
            for (std::size_t c = 0; c < cells; ++c)
                m_start[c + 1] += m_start[c];
            m_filed.resize(std::size_t(m_start[cells]));
            next.assign(m_start.begin(), m_start.end() - 1);
        }
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const QRectF &r = rects[i];
            const int c0 = column(r.left()), c1 = column(r.right());
            const int r0 = row(r.top()), r1 = row(r.bottom());
            if (qint64(c1 - c0 + 1) * qint64(r1 - r0 + 1) > maxCellsPerItem) {
                if (pass == 0)
                    m_oversized.push_back(i);
                continue;
            }
            m_firstColumn[std::size_t(i)] = c0;
            m_firstRow[std::size_t(i)] = r0;
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) {
                    const std::size_t c = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
                    if (pass == 0)
                        ++m_start[c + 1];
                    else
                        m_filed[std::size_t(next[c]++)] = i;
                }
        }
    }
}

int SpatialGrid::column(double x) const
{
    return cellIndex((x - m_left) / m_cell, m_columns);
}

int SpatialGrid::row(double y) const
{
    return cellIndex((y - m_top) / m_cell, m_rows);
}

std::vector<qsizetype> SpatialGrid::query(const QRectF &q) const
{
    std::vector<qsizetype> found;
    if (m_rects.isEmpty() || !std::isfinite(q.left()) || !std::isfinite(q.top())
        || !std::isfinite(q.right()) || !std::isfinite(q.bottom()))
        return found;
    if (++m_stamp == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_stamp = 1;
    }
    auto consider = [&](qsizetype i) {
        if (m_stamps[std::size_t(i)] == m_stamp)
            return;
        m_stamps[std::size_t(i)] = m_stamp;
        if (meet(m_rects[i], q))
            found.push_back(i);
    };
    const int c0 = column(q.left()), c1 = column(q.right());
    const int r0 = row(q.top()), r1 = row(q.bottom());
    for (int y = r0; y <= r1; ++y)
        for (int x = c0; x <= c1; ++x)
            for (qsizetype k = m_start[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)],
                           end = m_start[std::size_t(y) * std::size_t(m_columns) + std::size_t(x) + 1];
                 k < end; ++k)
                consider(m_filed[std::size_t(k)]);
    for (qsizetype i : m_oversized)
        consider(i);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace ZuvedovIdovev
