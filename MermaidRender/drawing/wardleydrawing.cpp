// The Wardley map drawn from its layout: plot frame and evolution bands, links, evolution
// arrows, components with their labels, and notes.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::WardleyLayout;
using namespace kit;

void DiagramRenderer::drawWardleyMap(const WardleyLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const QRectF &plot = layout.plotFrame;
    if (layout.title)
        drawText(*layout.title, theme.ink(), painter, layout.size.width() * 0.5, 16 * s, 13, semibold);

    const QPainterPath frame = rectPath(plot);
    stroke(painter, frame, theme.hairline(), 1);
    for (qsizetype i = 1; i < layout.bands.size(); ++i) {
        const double x = layout.bands[i].first;
        strokeDashed(painter, polyline({{x, plot.top()}, {x, plot.bottom()}}), theme.hairline(), 1, 3, 3);
    }
    for (const auto &[x, caption] : layout.bands) {
        const double w = measure(caption, 9 * t, regular).width();
        drawText(caption, theme.tertiaryTextColor(), painter, x + 4 + w / 2, plot.bottom() + 10 * s, 9, regular);
    }
    painter.save();
    painter.translate(plot.left() - 12, plot.center().y());
    painter.rotate(-90);
    drawText(QStringLiteral("Value Chain"), theme.tertiaryTextColor(), painter, 0, 0, 9, regular);
    painter.restore();

    for (const auto &link : layout.links) {
        if (link.isFlow)
            stroke(painter, polyline({link.from, link.to}), theme.accent(), 2);
        else
            stroke(painter, polyline({link.from, link.to}), withAlpha(theme.secondaryTextColor(), 0.55), 1);
    }

    for (const auto &move : layout.evolves) {
        strokeDashed(painter, polyline({move.from, move.to}), theme.accent(), 1.4, 4, 3);
        filledHead(painter, move.to, std::atan2(move.to.y() - move.from.y(), move.to.x() - move.from.x()),
                   theme.canvas(), theme.accent());
        fillAndStroke(painter, ellipsePath(QRectF(move.to - QPointF(4, 4), QSizeF(8, 8))), theme.canvas(),
                      theme.accent(), 1.4);
    }

    // Label halos mask links but leave the plot's frame showing.
    const QList<QPainterPath> borders{frame};
    const QColor halo = withAlpha(theme.canvas(), 0.88);
    for (const auto &node : layout.nodes) {
        const QRectF dot(node.center - QPointF(5, 5), QSizeF(10, 10));
        if (node.isAnchor)
            fillAndStroke(painter, ellipsePath(dot), theme.canvas(), theme.ink(), 1.4);
        else
            fill(painter, ellipsePath(dot), theme.accent());
        if (node.inertia)
            stroke(painter, polyline({node.center + QPointF(9, -7), node.center + QPointF(9, 7)}), theme.ink(), 3);
        const QString label = node.decorator ? node.name + u" ("_qs + *node.decorator + u')' : node.name;
        const double w = measure(label, 10.5 * t, regular).width();
        fill(painter, labelPlate(node.labelFrame.adjusted(-2, -1, 2, 1), borders), halo);
        drawText(label, theme.ink(), painter, node.labelFrame.left() + w / 2, node.labelFrame.center().y(), 10.5,
                 node.isAnchor ? semibold : regular);
    }

    for (const auto &note : layout.notes) {
        const QSizeF size = measure(note.text, 9 * t, regular);
        fill(painter,
             labelPlate(QRectF(note.center - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders),
             halo);
        drawText(note.text, theme.tertiaryTextColor(), painter, note.center.x(), note.center.y(), 9, regular);
    }
}

} // namespace MermaidRender
