#include "ZuvedovIdovev/layout/charts/treemaplayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

TreemapMetrics treemapMetrics()
{
    const double s = effectiveTextScale();
    return {5 * s, 9 * s, 20 * s, 10 * s, 44 * s};
}

bool treemapHeaderFits(const QString &label, const TextMeasure &measure, const QRectF &frame)
{
    if (!(frame.height() > treemapMetrics().headerMinimumHeight))
        return false;
    if (!(frame.width() > 40))
        return false;
    return measure(label, 9.5).width() <= frame.width() - 12;
}

namespace {

double areaValue(const TreemapNode *node)
{
    // A negative or undefined value takes no area; see squarify.
    return std::isfinite(node->value) && node->value > 0 ? node->value : 0;
}

double worstRatio(double sum, double largest, double smallest, double side)
{
    if (smallest <= 0 || sum <= 0 || side <= 0)
        return std::numeric_limits<double>::infinity();
    const double side2 = side * side;
    return std::max(side2 * largest / (sum * sum), (sum * sum) / (side2 * smallest));
}

} // namespace

QList<std::pair<const TreemapNode *, QRectF>> squarify(const QList<const TreemapNode *> &nodes,
                                                       const QRectF &rect)
{
    QList<std::pair<const TreemapNode *, QRectF>> result;
    double total = 0;
    for (const TreemapNode *node : nodes)
        total += areaValue(node);
    if (!(total > 0) || !std::isfinite(total) || !(rect.width() > 0) || !(rect.height() > 0)) {
        for (const TreemapNode *node : nodes)
            result.append({node, QRectF()});
        return result;
    }
    QList<const TreemapNode *> sorted = nodes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TreemapNode *a, const TreemapNode *b) {
        return areaValue(a) > areaValue(b);
    });
    const double scale = rect.width() * rect.height() / total;
    QList<double> areas;
    for (const TreemapNode *node : sorted)
        areas.append(areaValue(node) * scale);

    QRectF remaining = rect;
    qsizetype next = 0;
    while (next < sorted.size()) {
        const double side = std::min(remaining.width(), remaining.height());
        qsizetype end = next + 1;
        double sum = areas[next];
        double largest = areas[next];
        double smallest = areas[next];
        double worst = worstRatio(sum, largest, smallest, side);
        while (end < sorted.size()) {
            const double area = areas[end];
            const double candidate = worstRatio(sum + area, std::max(largest, area),
                                                std::min(smallest, area), side);
            if (std::isnan(candidate) || std::isnan(worst) || candidate > worst)
                break;
            sum += area;
            largest = std::max(largest, area);
            smallest = std::min(smallest, area);
            worst = candidate;
            ++end;
        }
        if (remaining.height() <= remaining.width()) {
            const double width = sum > 0 ? sum / remaining.height() : 0;
            double y = remaining.top();
            for (qsizetype i = next; i < end; ++i) {
                const double height = sum > 0 ? areas[i] / sum * remaining.height() : 0;
                result.append({sorted[i], QRectF(remaining.left(), y, width, height)});
                y += height;
            }
            remaining.setLeft(remaining.left() + width);
        } else {
            const double height = sum > 0 ? sum / remaining.width() : 0;
            double x = remaining.left();
            for (qsizetype i = next; i < end; ++i) {
                const double width = sum > 0 ? areas[i] / sum * remaining.width() : 0;
                result.append({sorted[i], QRectF(x, remaining.top(), width, height)});
                x += width;
            }
            remaining.setTop(remaining.top() + height);
        }
        next = end;
    }
    return result;
}

namespace {

void placeTreemapCell(const TreemapNode &node, int colorIndex, int depth, const QRectF &rect,
                      const TextMeasure &measure, double s, QList<TreemapLayout::Cell> &cells)
{
    if (!(rect.width() > 1) || !(rect.height() > 1))
        return;
    if (node.children.isEmpty()) {
        cells.append({node.label, node.value, rect, colorIndex, true, depth});
        return;
    }
    cells.append({node.label, node.value, rect, colorIndex, false, depth});
    const QRectF inner = rect.adjusted(2, 2, -2, -2);
    const double header = treemapHeaderFits(node.label, measure, rect) ? 16 * s : 0;
    const QRectF area(inner.left(), inner.top() + header, inner.width(), inner.height() - header);
    QList<const TreemapNode *> children;
    for (const TreemapNode &child : node.children)
        children.append(&child);
    for (const auto &[child, childRect] : squarify(children, area))
        placeTreemapCell(*child, colorIndex, depth + 1, childRect, measure, s, cells);
}

} // namespace

TreemapLayout layoutTreemap(const QString &rootLabel, const QList<TreemapNode> &rootChildren,
                            const TextMeasure &measure, double rootValue)
{
    const double s = effectiveTextScale();
    const QRectF area(14, 14, 540 * s, 340 * s);
    TreemapLayout layout;
    if (rootChildren.isEmpty()) {
        placeTreemapCell(TreemapNode{rootLabel, rootValue, {}}, 0, 0, area, measure, s,
                         layout.cells);
    } else {
        QList<const TreemapNode *> children;
        for (const TreemapNode &child : rootChildren)
            children.append(&child);
        const auto placed = squarify(children, area);
        for (qsizetype i = 0; i < placed.size(); ++i)
            placeTreemapCell(*placed[i].first, int(i), 1, placed[i].second, measure, s,
                             layout.cells);
    }
    layout.size = {540 * s + 28, 340 * s + 28};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
