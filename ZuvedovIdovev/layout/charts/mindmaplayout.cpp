#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"

#include <algorithm>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

struct Item
{
    QString label;
    int depth = 0;
    std::optional<qsizetype> parent;
    QList<qsizetype> children;
    int colorIndex = 0;
    double width = 0;
    double centerY = 0;
};

double mindmapNodeWidth(const QString &label, const TextMeasure &measure, double s)
{
    return std::min(240 * s, std::max(44.0, measure(label, 12).width() + 2 * 12));
}

// Walks the tree without recursion, so a deeply nested map cannot exhaust the stack.
QList<Item> collectMindmapItems(const QString &rootLabel, const QList<MindmapNode> &rootChildren,
                                const TextMeasure &measure, double s)
{
    QList<Item> items;
    items.append({rootLabel, 0, std::nullopt, {}, 0, mindmapNodeWidth(rootLabel, measure, s), 0});
    struct Pending
    {
        const MindmapNode *node;
        qsizetype parent;
        int colorIndex;
    };
    QList<Pending> stack;
    for (qsizetype i = rootChildren.size() - 1; i >= 0; --i)
        stack.append({&rootChildren[i], 0, int(i)});
    while (!stack.isEmpty()) {
        const Pending pending = stack.takeLast();
        const qsizetype index = items.size();
        Item item;
        item.label = pending.node->label;
        item.depth = items[pending.parent].depth + 1;
        item.parent = pending.parent;
        item.colorIndex = pending.colorIndex;
        item.width = mindmapNodeWidth(item.label, measure, s);
        items.append(item);
        items[pending.parent].children.append(index);
        for (qsizetype i = pending.node->children.size() - 1; i >= 0; --i)
            stack.append({&pending.node->children[i], index, pending.colorIndex});
    }
    return items;
}

void placeMindmapRows(QList<Item> &items, double rowHeight)
{
    // Pre-order puts every child after its parent, so a reverse sweep finishes children first;
    // leaves take rows in pre-order.
    double y = 14;
    for (Item &item : items) {
        if (item.children.isEmpty()) {
            item.centerY = y + rowHeight / 2;
            y += rowHeight + 10;
        }
    }
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        Item &item = items[i];
        if (!item.children.isEmpty())
            item.centerY = (items[item.children.first()].centerY
                            + items[item.children.last()].centerY) / 2;
    }
}

} // namespace

MindmapLayout layoutMindmap(const QString &rootLabel, const QList<MindmapNode> &rootChildren,
                            const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double rowHeight = 26 * s;
    QList<Item> items = collectMindmapItems(rootLabel, rootChildren, measure, s);
    placeMindmapRows(items, rowHeight);

    int deepest = 0;
    for (const Item &item : items)
        deepest = std::max(deepest, item.depth);
    QList<double> columnWidth(deepest + 1, 0.0);
    for (const Item &item : items)
        columnWidth[item.depth] = std::max(columnWidth[item.depth], item.width);
    QList<double> columnX(deepest + 1, 14.0);
    for (int d = 1; d <= deepest; ++d)
        columnX[d] = columnX[d - 1] + columnWidth[d - 1] + 34;

    MindmapLayout layout;
    double right = 0;
    double bottom = 0;
    for (const Item &item : items) {
        const QRectF frame(columnX[item.depth], item.centerY - rowHeight / 2, item.width, rowHeight);
        layout.nodes.append({item.label, frame, item.depth, item.colorIndex});
        right = std::max(right, frame.right());
        bottom = std::max(bottom, frame.bottom());
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].parent)
            continue;
        const QRectF &parent = layout.nodes[*items[i].parent].frame;
        const QRectF &own = layout.nodes[i].frame;
        layout.edges.append({QPointF(parent.right(), parent.center().y()),
                             QPointF(own.left(), own.center().y()), items[i].colorIndex});
    }
    layout.size = {right + 14, bottom + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
