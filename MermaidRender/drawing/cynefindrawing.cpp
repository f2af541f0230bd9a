// The Cynefin framework drawn from its layout: tinted domains with their items, the central
// domain's ellipse, then the transition arrows over everything.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::CynefinLayout;
using namespace kit;

void DiagramRenderer::drawCynefin(const CynefinLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    if (layout.title)
        drawText(*layout.title, theme.ink(), painter, layout.size.width() * 0.5, 16 * s, 13, semibold);

    QList<QPainterPath> borders;
    for (const auto &q : layout.quadrants) {
        const QRectF &f = q.frame;
        const QPainterPath box = rectPath(f);
        borders.append(box);
        fill(painter, box, withAlpha(theme.categoricalColor(q.colorIndex), 0.14));
        stroke(painter, box, theme.hairline(), 1);
        drawText(q.name, theme.ink(), painter, f.center().x(), f.top() + 18 * s, 12, semibold);
        drawText(q.heuristic, theme.tertiaryTextColor(), painter, f.center().x(), f.top() + 34 * s, 9, regular);
        for (const auto &item : q.items)
            if (!item.text.isEmpty())
                drawText(item.text, theme.secondaryTextColor(), painter, item.center.x(), item.center.y(), 10.5, regular);
    }

    if (layout.center) {
        const auto &c = *layout.center;
        const QRectF &f = c.frame;
        const QPainterPath ellipse = ellipsePath(f);
        borders.append(ellipse);
        fill(painter, ellipse, theme.canvas());
        stroke(painter, ellipse, withAlpha(theme.ink(), 0.5), 1.2);
        drawText(c.name, theme.ink(), painter, f.center().x(), f.center().y() - 10 * s, 11, semibold);
        drawText(c.heuristic, theme.tertiaryTextColor(), painter, f.center().x(), f.center().y() + 5 * s, 8.5, regular);
        for (const auto &item : c.items)
            drawText(item.text, theme.secondaryTextColor(), painter, item.center.x(), item.center.y(), 8.5, regular);
    }

    for (const auto &move : layout.transitions) {
        stroke(painter, polyline({move.from, move.to}), theme.accent(), 1.4);
        filledHead(painter, move.to, std::atan2(move.to.y() - move.from.y(), move.to.x() - move.from.x()),
                   theme.canvas(), theme.accent());
        if (!move.label)
            continue;
        const QSizeF size = measure(*move.label, 10.5 * t, regular);
        // The plate masks what lies under the label but leaves the domain borders showing.
        fill(painter,
             labelPlate(QRectF(move.labelCenter - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders, 1.2),
             withAlpha(theme.canvas(), 0.88));
        drawText(*move.label, theme.secondaryTextColor(), painter, move.labelCenter.x(), move.labelCenter.y(), 10.5,
                 regular);
    }
}

} // namespace MermaidRender
