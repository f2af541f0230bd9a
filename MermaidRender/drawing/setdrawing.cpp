// Tree views and Venn diagrams drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"
#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::TreeViewLayout;
using ZuvedovIdovev::VennLayout;
using namespace kit;

namespace {

void drawGlyph(QPainter &painter, const TreeViewLayout::Row &row, const DiagramTheme &theme)
{
    const QRectF &g = row.glyphFrame;
    if (row.isDirectory) {
        QPainterPath folder = winding();
        folder.addRoundedRect(QRectF(g.left(), g.top() + 1, g.width() * 0.45, 3), 1, 1);
        folder.addRoundedRect(QRectF(g.left(), g.top() + 3, g.width(), g.height() - 4), 2, 2);
        fillAndStroke(painter, folder, withAlpha(theme.accent(), 0.28), theme.accent(), 1);
        return;
    }
    fillAndStroke(painter,
                  polyline({{g.left() + 1, g.top()}, {g.right() - 4, g.top()}, {g.right() - 1, g.top() + 4},
                            {g.right() - 1, g.bottom()}, {g.left() + 1, g.bottom()}},
                           true),
                  theme.canvas(), theme.secondaryTextColor(), 1);
    stroke(painter, polyline({{g.right() - 4, g.top()}, {g.right() - 4, g.top() + 4}, {g.right() - 1, g.top() + 4}}),
           theme.secondaryTextColor(), 1);
}

} // namespace

void DiagramRenderer::drawTreeView(const TreeViewLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    QPainterPath connectors;
    for (const auto &points : layout.connectors) {
        if (points.size() < 2)
            continue;
        connectors.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            connectors.lineTo(points[i]);
    }
    stroke(painter, connectors, theme.hairline(), 1);
    for (const auto &row : layout.rows) {
        drawGlyph(painter, row, theme);
        const double w = measure(row.label, 12 * t, regular).width();
        drawText(row.label, theme.ink(), painter, row.textOrigin.x() + w / 2, row.textOrigin.y(), 12,
                 row.isDirectory ? semibold : regular);
        if (row.description && row.descriptionOrigin) {
            const double wd = measure(*row.description, 10.5 * t, regular).width();
            drawText(*row.description, theme.tertiaryTextColor(), painter, row.descriptionOrigin->x() + wd / 2,
                     row.descriptionOrigin->y(), 10.5, regular);
        }
    }
}

void DiagramRenderer::drawVennDiagram(const VennLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    QList<QPainterPath> outlines;
    for (const auto &circle : layout.circles) {
        const double r = circle.radius;
        outlines.append(ellipsePath(QRectF(circle.center - QPointF(r, r), QSizeF(2 * r, 2 * r))));
    }
    for (qsizetype i = 0; i < layout.circles.size(); ++i)
        fill(painter, outlines[i], withAlpha(theme.categoricalColor(layout.circles[i].colorIndex), 0.26));
    for (qsizetype i = 0; i < layout.circles.size(); ++i)
        stroke(painter, outlines[i], theme.categoricalColor(layout.circles[i].colorIndex), 1.5);

    // Halos mask what lies under a label but leave the set outlines showing.
    const QColor halo = withAlpha(theme.canvas(), 0.88);
    const auto haloAt = [&](const QString &text, const QPointF &c) {
        const QSizeF size = measure(text, 10.5 * t, regular);
        fill(painter,
             labelPlate(QRectF(c - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        outlines, 1.5),
             halo);
    };
    for (const auto &circle : layout.circles) {
        if (!circle.label || circle.label->isEmpty())
            continue;
        haloAt(*circle.label, circle.labelCenter);
        drawText(*circle.label, theme.ink(), painter, circle.labelCenter.x(), circle.labelCenter.y(), 10.5, semibold);
    }
    for (const auto &region : layout.regionLabels) {
        haloAt(region.text, region.center);
        drawText(region.text, theme.secondaryTextColor(), painter, region.center.x(), region.center.y(), 10.5, regular);
    }
}

} // namespace MermaidRender
