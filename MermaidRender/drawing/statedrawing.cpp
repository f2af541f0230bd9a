// The state diagram drawn from its layout: composite boxes by depth, transitions as one rounded
// path, heads and placed labels, then the states by their kind.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/statelayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::StateLayout;
using namespace kit;

void DiagramRenderer::drawState(const StateLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const QColor ink35 = withAlpha(theme.ink(), 0.35);
    const QColor accent06 = withAlpha(theme.accent(), 0.06);
    const QColor ink75 = withAlpha(theme.ink(), 0.75);

    // 1. Composite states, shallow first; equal depths keep their order.
    QList<const StateLayout::Container *> containers;
    for (const auto &c : layout.containers)
        containers.append(&c);
    std::stable_sort(containers.begin(), containers.end(),
                     [](const auto *a, const auto *b) { return a->depth < b->depth; });
    QList<QPainterPath> borders;
    for (const auto *c : containers) {
        const QPainterPath box = rectPath(c->frame, 8);
        borders.append(box);
        fillAndStroke(painter, box, withAlpha(theme.ink(), 0.03), ink35, 1);
        drawText(c->label, theme.ink(), painter, c->frame.center().x(),
                 c->frame.top() + c->titleHeight / 2, 11.5, semibold);
        const double y = c->frame.top() + c->titleHeight;
        const QPainterPath separator = polyline({{c->frame.left(), y}, {c->frame.right(), y}});
        borders.append(separator);
        stroke(painter, separator, withAlpha(theme.ink(), 0.15), 1);
    }

    // 2. All transition lines in one path and one stroke.
    QPainterPath lines;
    for (const auto &edge : layout.edges)
        addRoundedPolyline(edge.points, lines);
    stroke(painter, lines, ink35, 1);

    // 3. Obstacles for the labels.
    QList<QRectF> nodeFrames;
    for (const auto &node : layout.nodes)
        nodeFrames.append(node.frame);
    QList<QList<QRectF>> segments;
    for (const auto &edge : layout.edges)
        segments.append(segmentBoxes(edge.points));

    // 4. Heads and labels; earlier labels take precedence.
    QList<QRectF> placed;
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        const QPointF reference = edge.points.size() >= 2 ? edge.points[edge.points.size() - 2] : edge.start;
        const QPointF d = edge.end - reference;
        filledHead(painter, edge.end, std::atan2(d.y(), d.x()), theme.canvas(), ink35);

        if (!edge.label || edge.label->isEmpty())
            continue;
        QPointF centre;
        if (!edge.labelAnchor) {
            QList<QRectF> avoid = nodeFrames;
            for (qsizetype j = 0; j < segments.size(); ++j)
                if (j != i)
                    avoid.append(segments[j]);
            centre = placeEdgeLabel(edge.points, *edge.label, avoid, placed, layout.size.width(),
                                    layout.size.height());
        } else {
            centre = *edge.labelAnchor;
            const QSizeF size = measure(*edge.label, 10.5 * t, regular);
            placed.append(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
        }
        const QSizeF size = measure(*edge.label, 10.5 * t, regular);
        const QRectF plate(centre - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                           QSizeF(size.width() + 6, size.height() + 6));
        fill(painter, labelPlate(plate, borders), theme.canvas());
        drawText(*edge.label, theme.secondaryTextColor(), painter, centre.x(), centre.y(), 10.5, regular);
    }

    // 5. States.
    using Kind = StateLayout::NodeKind;
    for (const auto &node : layout.nodes) {
        const QRectF r = node.frame;
        switch (node.kind) {
        case Kind::simple:
            fillAndStroke(painter, rectPath(r, 8), accent06, ink35, 1);
            drawText(node.label, theme.ink(), painter, r.center().x(), r.center().y(), 12, medium);
            break;
        case Kind::start:
            fill(painter, ellipsePath(r), ink75);
            break;
        case Kind::end:
            stroke(painter, ellipsePath(r.adjusted(1, 1, -1, -1)), ink75, 1);
            fill(painter, ellipsePath(r.adjusted(4.5, 4.5, -4.5, -4.5)), ink75);
            break;
        case Kind::choice:
            fillAndStroke(painter,
                          polyline({{r.center().x(), r.top()}, {r.right(), r.center().y()},
                                    {r.center().x(), r.bottom()}, {r.left(), r.center().y()}},
                                   true),
                          accent06, ink35, 1);
            break;
        case Kind::fork:
        case Kind::join:
            fill(painter, rectPath(r, 2), withAlpha(theme.ink(), 0.7));
            break;
        }
    }
}

} // namespace MermaidRender
