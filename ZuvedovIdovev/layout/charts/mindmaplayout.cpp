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
    QList<QString> lines = {};
    double height = 0;
    // The band of rows the node and its subtree take, and where the node sits in it, both from
    // the band's top.
    double band = 0;
    double ownCentre = 0;
    // Where the band of each child starts, from the top of the children's rows.
    double childOffset = 0;
    // How far the children's rows sit below the band's top, to make room for a tall parent.
    double childShift = 0;
};

// The root is drawn semibold, the other nodes regular, both at 10.5; a box is measured at 12 and
// keeps 12 on either side of its text. A label wider than the widest box wraps.
void fitMindmapNode(Item &item, const TextMeasure &measure, double s, double rowHeight, double linePitch)
{
    const double widening = item.depth == 0 ? semiboldWidening : 1.0;
    const double cap = 240 * s;
    double natural = 0;
    if (labelHasLineBreaks(item.label)) {
        for (const QString &line : labelLines(item.label))
            natural = std::max(natural, measure(line, 12).width());
    } else {
        natural = measure(item.label, 12).width();
    }
    item.width = std::min(cap, std::max(44.0, widening * natural + 2 * 12));
    item.lines = fittedLines(item.label, 10.5, (item.width - 2 * 12) / widening, measure);
    item.height = rowHeight + double(std::max<qsizetype>(item.lines.size(), 1) - 1) * linePitch;
}

// Walks the tree without recursion, so a deeply nested map cannot exhaust the stack.
QList<Item> collectMindmapItems(const QString &rootLabel, const QList<MindmapNode> &rootChildren)
{
    QList<Item> items;
    Item root;
    root.label = rootLabel;
    items.append(root);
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
        items.append(item);
        items[pending.parent].children.append(index);
        for (qsizetype i = pending.node->children.size() - 1; i >= 0; --i)
            stack.append({&pending.node->children[i], index, pending.colorIndex});
    }
    return items;
}

// Leaves take rows from the top, 10 apart, in pre-order; a parent sits halfway between its first
// and its last child. A node taller than its children's rows moves them down so that it keeps
// clear of the rows of its neighbours; with boxes of one row this never happens.
void placeMindmapRows(QList<Item> &items)
{
    // Pre-order puts every child after its parent: a reverse sweep finishes children first.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        Item &item = items[i];
        if (item.children.isEmpty()) {
            item.band = item.height;
            item.ownCentre = item.height / 2;
            continue;
        }
        double rows = 0;
        for (qsizetype child : item.children) {
            if (rows > 0)
                rows += 10;
            items[child].childOffset = rows;
            rows += items[child].band;
        }
        const Item &first = items[item.children.first()];
        const Item &last = items[item.children.last()];
        const double centre = (first.childOffset + first.ownCentre + last.childOffset + last.ownCentre) / 2;
        item.childShift = std::max(0.0, item.height / 2 - centre);
        item.ownCentre = centre + item.childShift;
        item.band = std::max(rows + item.childShift, item.ownCentre + item.height / 2);
    }
    // Then the bands are placed from the top, parents before their children.
    QList<double> bandTop(items.size(), 14.0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        if (item.parent)
            bandTop[i] = bandTop[*item.parent] + items[*item.parent].childShift + item.childOffset;
        item.centerY = bandTop[i] + item.ownCentre;
    }
}

} // namespace

MindmapLayout layoutMindmap(const QString &rootLabel, const QList<MindmapNode> &rootChildren,
                            const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double rowHeight = 26 * s;
    const double linePitch = 14 * s;
    QList<Item> items = collectMindmapItems(rootLabel, rootChildren);
    for (Item &item : items)
        fitMindmapNode(item, measure, s, rowHeight, linePitch);
    placeMindmapRows(items);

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
    layout.linePitch = linePitch;
    double right = 0;
    double bottom = 0;
    for (const Item &item : items) {
        const QRectF frame(columnX[item.depth], item.centerY - item.height / 2, item.width, item.height);
        layout.nodes.append({item.label, frame, item.depth, item.colorIndex, item.lines});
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
