#include "ZuvedovIdovev/layout/charts/blocklayout.h"

#include <QtCore/QHash>

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

struct Placed
{
    qsizetype col = 0;
    qsizetype row = 0;
    QRectF frame;
};

} // namespace

BlockLayout layoutBlock(const BlockDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const qsizetype columns = std::clamp<qint64>(diagram.columns, 1, 12);
    const qsizetype rows = std::max<qsizetype>((diagram.blocks.size() + columns - 1) / columns, 1);

    double cell = 96;
    for (const BlockDiagram::Block &block : diagram.blocks) {
        if (block.shape != BlockDiagram::Shape::space)
            cell = std::max(cell, measure(block.label, 12).width() + 30);
    }
    cell = std::min(cell, 220 * s);
    const double c = double(columns);
    const double r = double(rows);
    const double width = c * cell + 30 * (c - 1) + 36;
    const double height = 46 * r + 42 * (r - 1) + 36;

    BlockLayout layout;
    QHash<QString, Placed> placed;
    for (qsizetype i = 0; i < diagram.blocks.size(); ++i) {
        const BlockDiagram::Block &block = diagram.blocks[i];
        const qsizetype column = i % columns;
        const qsizetype row = i / columns;
        if (block.shape == BlockDiagram::Shape::space)
            continue;
        const QRectF frame(18 + double(column) * (cell + 30), 18 + double(row) * 88, cell, 46);
        layout.nodes.append({frame, block.label, block.shape, int(row)});
        if (!placed.contains(block.id))
            placed.insert(block.id, {column, row, frame});
    }

    const auto clampY = [&](double y) { return std::min(std::max(y, 4.0), height - 4); };
    const auto clampX = [&](double x) { return std::min(std::max(x, 4.0), width - 4); };
    const auto laneBelowRow = [&](qsizetype k) { return clampY(18 + 88 * double(k) + 46 + 21); };
    const auto laneAboveRow = [&](qsizetype k) { return clampY(18 + 88 * double(k) - 21); };
    const auto laneRightOf = [&](qsizetype k) {
        return clampX(18 + double(k) * (cell + 30) + cell + 15);
    };
    const auto laneLeftOf = [&](qsizetype k) { return clampX(18 + double(k) * (cell + 30) - 15); };

    for (const BlockDiagram::Edge &edge : diagram.edges) {
        const auto source = placed.constFind(edge.from);
        const auto target = placed.constFind(edge.to);
        if (source == placed.cend() || target == placed.cend())
            continue;
        const QRectF &f1 = source->frame;
        const QRectF &f2 = target->frame;
        const qsizetype c1 = source->col;
        const qsizetype r1 = source->row;
        const qsizetype c2 = target->col;
        const qsizetype r2 = target->row;
        QList<QPointF> points;
        if (r1 == r2 && std::abs(c1 - c2) == 1) {
            if (c1 < c2)
                points = {{f1.right(), f1.center().y()}, {f2.left(), f2.center().y()}};
            else
                points = {{f1.left(), f1.center().y()}, {f2.right(), f2.center().y()}};
        } else if (r1 == r2) {
            if (r1 != rows - 1) {
                const double lane = laneBelowRow(r1);
                points = {{f1.center().x(), f1.bottom()}, {f1.center().x(), lane},
                          {f2.center().x(), lane}, {f2.center().x(), f2.bottom()}};
            } else {
                const double lane = laneAboveRow(r1);
                points = {{f1.center().x(), f1.top()}, {f1.center().x(), lane},
                          {f2.center().x(), lane}, {f2.center().x(), f2.top()}};
            }
        } else if (c1 == c2 && std::abs(r1 - r2) == 1) {
            if (r1 < r2)
                points = {{f1.center().x(), f1.bottom()}, {f2.center().x(), f2.top()}};
            else
                points = {{f1.center().x(), f1.top()}, {f2.center().x(), f2.bottom()}};
        } else if (c1 == c2) {
            if (c1 != columns - 1) {
                const double lane = laneRightOf(c1);
                points = {{f1.right(), f1.center().y()}, {lane, f1.center().y()},
                          {lane, f2.center().y()}, {f2.right(), f2.center().y()}};
            } else {
                const double lane = laneLeftOf(c1);
                points = {{f1.left(), f1.center().y()}, {lane, f1.center().y()},
                          {lane, f2.center().y()}, {f2.left(), f2.center().y()}};
            }
        } else {
            const bool down = r1 < r2;
            const double startY = down ? f1.bottom() : f1.top();
            const double endY = down ? f2.top() : f2.bottom();
            const double y1 = down ? laneBelowRow(r1) : laneAboveRow(r1);
            if (std::abs(r1 - r2) == 1) {
                points = {{f1.center().x(), startY}, {f1.center().x(), y1},
                          {f2.center().x(), y1}, {f2.center().x(), endY}};
            } else {
                const double y2 = down ? laneAboveRow(r2) : laneBelowRow(r2);
                const double x = c1 < c2 ? laneLeftOf(c2) : laneRightOf(c2);
                points = {{f1.center().x(), startY}, {f1.center().x(), y1}, {x, y1},
                          {x, y2}, {f2.center().x(), y2}, {f2.center().x(), endY}};
            }
        }
        layout.edges.append({points, edge.label});
    }
    layout.size = {std::min(std::max(width, 120.0), 3800.0),
                   std::min(std::max(height, 80.0), 3800.0)};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
