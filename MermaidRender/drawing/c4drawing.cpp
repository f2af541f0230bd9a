// The C4 diagram drawn from its layout: title, relationship lines with solid heads, tinted
// element boxes (paler and dashed when external, a head above people), then the labels.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::C4Layout;
using namespace kit;

void DiagramRenderer::drawC4Diagram(const C4Layout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);

    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * s, 12.5, semibold);

    const QColor lineColour = withAlpha(theme.ink(), 0.5);
    const QColor headColour = withAlpha(theme.ink(), 1);
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        QPainterPath line;
        line.moveTo(edge.points.first());
        for (qsizetype i = 1; i < edge.points.size(); ++i)
            line.lineTo(edge.points[i]);
        painter.save();
        setStroke(painter, lineColour, 1);
        QPen pen = painter.pen();
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.restore();
        const QPointF tip = edge.points.last(), from = edge.points[edge.points.size() - 2];
        const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
        fill(painter,
             polyline({tip, tip - 8.5 * QPointF(std::cos(a - 0.4), std::sin(a - 0.4)),
                       tip - 8.5 * QPointF(std::cos(a + 0.4), std::sin(a + 0.4))},
                      true),
             headColour);
    }

    QList<QPainterPath> borders;
    for (const auto &box : layout.boxes) {
        const QRectF &f = box.frame;
        const QColor tint = theme.categoricalColor(box.colorIndex);
        const QPainterPath outline = rectPath(f, 6);
        borders.append(outline);
        fill(painter, outline, withAlpha(tint, box.external ? 0.06 : 0.14));
        stroke(painter, outline, withAlpha(tint, box.external ? 0.45 : 0.65), 1, box.external);
        if (box.isPerson)
            fill(painter, ellipsePath(QRectF(f.center().x() - 7, f.top() - 8, 14, 14)), withAlpha(tint, 0.85));
        drawText(box.stereotype, theme.secondaryTextColor(), painter, f.center().x(), f.top() + 10 + 13 * s / 2,
                 9.5, regular);
        double y = f.top() + 10 + 13 * s + 3;
        for (const QString &line : box.titleLines) {
            drawText(line, theme.ink(), painter, f.center().x(), y + 16 * s / 2, 12, semibold);
            y += 16 * s;
        }
        y += 4;
        for (const QString &line : box.detailLines) {
            drawText(line, theme.secondaryTextColor(), painter, f.center().x(), y + 13 * s / 2, 10, regular);
            y += 13 * s;
        }
    }

    for (const auto &edge : layout.edges) {
        if (!edge.label)
            continue;
        const QSizeF size = measure(*edge.label, 10.5 * t, regular);
        // Labels cover the boxes they overlap, but never their borders.
        fill(painter,
             labelPlate(QRectF(edge.labelPoint - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders),
             theme.canvas());
        drawText(*edge.label, theme.secondaryTextColor(), painter, edge.labelPoint.x(), edge.labelPoint.y(), 10.5,
                 regular);
    }
}

} // namespace MermaidRender
