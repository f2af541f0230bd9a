#include "ZuvedovIdovev/layout/flowchartgridsnap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ZuvedovIdovev::FlowchartGridSnap {

namespace {

constexpr double attachDistance = 8;

struct Extent
{
    double minX, maxX, minY, maxY;
};

Extent extent(const QRectF &r)
{
    const QRectF n = r.normalized();
    return {n.left(), n.right(), n.top(), n.bottom()};
}

QRectF boxSnap(const QRectF &frame, double g)
{
    const Extent e = extent(frame);
    const double minX = std::floor(e.minX / g) * g;
    const double minY = std::floor(e.minY / g) * g;
    const double maxX = std::max(std::ceil(e.maxX / g) * g, minX + g);
    const double maxY = std::max(std::ceil(e.maxY / g) * g, minY + g);
    return {minX, minY, maxX - minX, maxY - minY};
}

QPointF pointSnap(const QPointF &p, double g)
{
    return {std::round(p.x() / g) * g, std::round(p.y() / g) * g};
}

double outsideDistance(const QPointF &p, const Extent &e)
{
    const double dx = std::max({e.minX - p.x(), 0.0, p.x() - e.maxX});
    const double dy = std::max({e.minY - p.y(), 0.0, p.y() - e.maxY});
    return std::hypot(dx, dy);
}

bool insideOrOn(const QPointF &p, const Extent &e)
{
    return p.x() >= e.minX && p.x() <= e.maxX && p.y() >= e.minY && p.y() <= e.maxY;
}

QPointF snapEnd(const QPointF &p, const FlowchartLayout &input, const QList<QRectF> &nodeFrames,
                const QList<QRectF> &containerFrames, double g)
{
    std::optional<qsizetype> node;
    double dN = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i < input.nodes.size(); ++i) {
        const double d = outsideDistance(p, extent(input.nodes[i].frame));
        if (!node || d < dN) {
            node = i;
            dN = d;
        }
    }
    std::optional<qsizetype> container;
    double dC = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i < input.containers.size(); ++i) {
        const Extent e = extent(input.containers[i].frame);
        const double d = insideOrOn(p, e)
            ? std::min({p.x() - e.minX, e.maxX - p.x(), p.y() - e.minY, e.maxY - p.y()})
            : outsideDistance(p, e);
        if (!container || d < dC) {
            container = i;
            dC = d;
        }
    }
    if (container && dC < dN && dC <= attachDistance)
        return nearestBorderPoint(p, containerFrames[*container]);
    if (node && dN <= attachDistance)
        return nearestBorderPoint(p, nodeFrames[*node]);
    return pointSnap(p, g);
}

double along(const QPointF &p, bool xAxis) { return xAxis ? p.x() : p.y(); }

} // namespace

QPointF nearestBorderPoint(const QPointF &point, const QRectF &rect)
{
    const Extent e = extent(rect);
    const QPointF c(std::clamp(point.x(), e.minX, e.maxX), std::clamp(point.y(), e.minY, e.maxY));
    const double left = c.x() - e.minX;
    const double right = e.maxX - c.x();
    const double top = c.y() - e.minY;
    const double bottom = e.maxY - c.y();
    const double m = std::min({left, right, top, bottom});
    if (m == left)
        return {e.minX, c.y()};
    if (m == right)
        return {e.maxX, c.y()};
    if (m == top)
        return {c.x(), e.minY};
    return {c.x(), e.maxY};
}

void restoreEndSegments(QList<QPointF> &points, const QList<QPointF> &earlier, double grid)
{
    const qsizetype n = points.size();
    if (n < 4 || n != earlier.size())
        return;
    const qsizetype sides[2][3] = {{0, 1, 2}, {n - 1, n - 2, n - 3}};
    for (const auto &[c, d, e] : sides) {
        const bool xAxis = std::abs(earlier[c].x() - earlier[d].x()) >= 0.5;
        const double target = std::min(19.5, std::abs(along(earlier[c], xAxis) - along(earlier[d], xAxis)));
        const double step = along(points[d], xAxis) >= along(points[c], xAxis) ? grid : -grid;
        for (int i = 0; i < 4; ++i) {
            if (!(target - 0.01 > std::abs(along(points[c], xAxis) - along(points[d], xAxis))))
                break;
            if (xAxis) {
                points[d].rx() += step;
                points[e].rx() += step;
            } else {
                points[d].ry() += step;
                points[e].ry() += step;
            }
        }
    }
}

FlowchartLayout snapToGrid(const FlowchartLayout &layout, double grid)
{
    if (!(grid > 0) || !std::isfinite(grid))
        return layout;
    const double g = grid;
    FlowchartLayout out = layout;
    QList<QRectF> nodeFrames;
    QList<QRectF> containerFrames;
    for (auto &node : out.nodes) {
        node.frame = boxSnap(node.frame, g);
        nodeFrames.append(node.frame);
    }
    for (auto &container : out.containers) {
        container.frame = boxSnap(container.frame, g);
        containerFrames.append(container.frame);
    }
    for (qsizetype i = 0; i < out.edges.size(); ++i) {
        auto &edge = out.edges[i];
        const auto &before = layout.edges[i];
        edge.start = snapEnd(before.start, layout, nodeFrames, containerFrames, g);
        edge.end = snapEnd(before.end, layout, nodeFrames, containerFrames, g);
        for (QPointF &p : edge.points)
            p = pointSnap(p, g);
        if (!edge.points.isEmpty()) {
            edge.points.first() = edge.start;
            edge.points.last() = edge.end;
        }
        restoreEndSegments(edge.points, before.points, g);
        if (edge.labelPoint)
            edge.labelPoint = pointSnap(*edge.labelPoint, g);
    }
    double maxX = layout.size.width();
    double maxY = layout.size.height();
    if (!nodeFrames.isEmpty() || !containerFrames.isEmpty()) {
        maxX = -std::numeric_limits<double>::infinity();
        maxY = -std::numeric_limits<double>::infinity();
        for (const QList<QRectF> *frames : {&nodeFrames, &containerFrames})
            for (const QRectF &f : *frames) {
                maxX = std::max(maxX, f.right());
                maxY = std::max(maxY, f.bottom());
            }
    }
    out.size = QSizeF(std::ceil(std::max(layout.size.width(), maxX) / g) * g,
                      std::ceil(std::max(layout.size.height(), maxY) / g) * g);
    return out;
}

} // namespace ZuvedovIdovev::FlowchartGridSnap
