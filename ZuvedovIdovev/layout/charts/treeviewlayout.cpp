#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

struct RowPass
{
    const TextMeasure &measure;
    double rowHeight = 0;
    double maxRight = 0;
    TreeViewLayout &layout;

    double centerLine(qsizetype row) const
    {
        return 14 + double(row) * rowHeight + rowHeight / 2;
    }

    qsizetype placeTreeViewRow(const TreeViewNode &node, int depth)
    {
        const qsizetype index = layout.rows.size();
        const double y = centerLine(index);
        const double glyphX = 14 + double(depth) * 20;
        TreeViewLayout::Row row;
        row.label = node.label;
        row.description = node.description;
        row.isDirectory = node.isDirectory;
        row.depth = depth;
        row.glyphFrame = QRectF(glyphX, y - 6.5, 13, 13);
        row.textOrigin = {row.glyphFrame.right() + 6, y};
        double right = row.textOrigin.x() + measure(node.label, 12).width();
        if (node.description) {
            row.descriptionOrigin = QPointF(right + 8, y);
            right += measure(*node.description, 10.5).width() + 8;
        }
        maxRight = std::max(maxRight, right);
        row.frame = QRectF(glyphX, y - rowHeight / 2, right - glyphX, rowHeight);
        layout.rows.append(row);

        QList<qsizetype> childRows;
        for (const TreeViewNode &child : node.children)
            childRows.append(placeTreeViewRow(child, depth + 1));
        if (!childRows.isEmpty()) {
            const double glyphMid = layout.rows[index].glyphFrame.center().x();
            const double glyphBottom = layout.rows[index].glyphFrame.bottom();
            layout.connectors.append({{glyphMid, glyphBottom + 1},
                                      {glyphMid, centerLine(childRows.last())}});
            for (const qsizetype child : childRows)
                layout.connectors.append({{glyphMid, centerLine(child)},
                                          {glyphMid + 20 - 6.5 - 2, centerLine(child)}});
        }
        return index;
    }
};

} // namespace

TreeViewLayout layoutTreeView(const TreeViewDiagram &diagram, const TextMeasure &measure)
{
    TreeViewLayout layout;
    RowPass pass{measure, 22 * effectiveTextScale(), 0, layout};
    for (const TreeViewNode &root : diagram.roots)
        pass.placeTreeViewRow(root, 0);
    layout.size = {pass.maxRight + 14, double(layout.rows.size()) * pass.rowHeight + 28};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
