// The flowchart drawn from its layout: containers, routes with heads and end markers, label
// plates, then the nodes in their shapes.

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/diagramtheme.h"

#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace MermaidRender {

using ZuvedovIdovev::Flowchart;
using ZuvedovIdovev::FlowchartLayout;

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

void fill(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

void fillAndStroke(QPainter &painter, const QPainterPath &path, const QColor &fillColor,
                   const QColor &strokeColor, double width)
{
    painter.save();
    DiagramRenderer::setStroke(painter, strokeColor, width);
    painter.setBrush(fillColor);
    painter.drawPath(path);
    painter.restore();
}

void stroke(QPainter &painter, const QPainterPath &path, const QColor &color, double width)
{
    painter.save();
    DiagramRenderer::setStroke(painter, color, width);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

QPainterPath winding()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

struct Marker
{
    Flowchart::Edge::Head head;
    QPointF tip;
    QPointF reference;
};

QPointF unit(const QPointF &d, double &length)
{
    length = std::max(std::hypot(d.x(), d.y()), 0.001);
    return d / length;
}

double markerRadius(Flowchart::Edge::Head head)
{
    return head == Flowchart::Edge::Head::circle ? 11 : 7;
}

} // namespace

void DiagramRenderer::drawFlowchart(const FlowchartLayout &layout, const DiagramTheme &theme,
                                    QPainter &painter)
{
    using Head = Flowchart::Edge::Head;
    using Shape = Flowchart::NodeShape;
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const QColor ink35 = withAlpha(theme.ink(), 0.35);
    const QColor ink75 = withAlpha(theme.ink(), 0.75);
    const QColor accent06 = withAlpha(theme.accent(), 0.06);

    // 1. Containers, shallow first; equal depths keep their order.
    QList<const FlowchartLayout::Container *> containers;
    for (const auto &c : layout.containers)
        containers.append(&c);
    std::stable_sort(containers.begin(), containers.end(),
                     [](const auto *a, const auto *b) { return a->depth < b->depth; });
    QList<QPainterPath> borders;
    for (const auto *c : containers) {
        QPainterPath box = winding();
        box.addRoundedRect(c->frame, 6, 6);
        borders.append(box);
        fillAndStroke(painter, box, withAlpha(theme.ink(), 0.04 + 0.03 * std::min(c->depth, 3)),
                      withAlpha(theme.ink(), 0.28), 1);
        if (!c->label.isEmpty())
            drawText(c->label, ink75, painter, c->frame.center().x(), c->frame.top() + 11 * s, 11, semibold);
    }

    // 2. Routes shortened for their heads, with the heads and markers collected.
    QList<StyledRoute> normal, thick;
    QList<std::pair<QPointF, QPointF>> arrows;
    QList<Marker> markers;
    for (const auto &edge : layout.edges) {
        if (edge.invisible)
            continue;
        QList<QPointF> route = edge.points;
        if (edge.hasArrow && route.size() >= 2) {
            const QPointF q = route.last(), p = route[route.size() - 2];
            double length = 0;
            const QPointF u = unit(q - p, length);
            if (edge.head == Head::arrow) {
                route.last() = q - 3 * u;
                arrows.append({route.last(), p});
            } else {
                markers.append({edge.head, q, p});
                route.last() = q - u * std::min(length / 2, markerRadius(edge.head));
            }
        }
        if (edge.backArrow && route.size() >= 2) {
            const QPointF a = route[0], b = route[1];
            double length = 0;
            const QPointF u = unit(a - b, length);
            if (edge.head == Head::arrow) {
                arrows.append({a, b});
            } else {
                markers.append({edge.head, a, b});
                route[0] = a - u * std::min(length / 2, markerRadius(edge.head));
            }
        }
        (edge.thick ? thick : normal).append({route, edge.dashed});
    }

    // 3. Routes.
    strokeRoutes(normal, ink35, painter, 1);
    strokeRoutes(thick, ink35, painter, 2);

    // 4. Arrowheads hide the route beneath with the canvas first.
    for (const auto &[tip, reference] : arrows) {
        const QPainterPath head = arrowHead(tip, reference);
        fill(painter, head, theme.canvas());
        fill(painter, head, ink35);
    }

    // 5. Circle and cross end markers.
    for (const Marker &m : markers) {
        double length = 0;
        const QPointF u = unit(m.tip - m.reference, length);
        const double r = markerRadius(m.head);
        const QPointF c = m.tip - 7 * std::min((length / 2) / r, 1.0) * u;
        if (m.head == Head::circle) {
            QPainterPath dot = winding();
            dot.addEllipse(QRectF(c - QPointF(4, 4), QSizeF(8, 8)));
            fill(painter, dot, theme.canvas());
            fill(painter, dot, ink35);
        } else {
            const double k = 2.8284271247;
            const double a = k * (u.x() - u.y()), b = k * (u.x() + u.y()), cc = k * (u.y() - u.x());
            QPainterPath cross;
            cross.moveTo(c - QPointF(a, b));
            cross.lineTo(c + QPointF(a, b));
            cross.moveTo(c - QPointF(b, cc));
            cross.lineTo(c + QPointF(b, cc));
            stroke(painter, cross, ink35, 1.5);
        }
    }

    // 6. Edge labels on canvas plates.
    for (const auto &edge : layout.edges) {
        if (edge.invisible || !edge.label || edge.label->isEmpty())
            continue;
        const QPointF centre = edge.labelPoint ? *edge.labelPoint : ZuvedovIdovev::pointAlong(edge.points, 0.5);
        const QSizeF size = measure(*edge.label, 10.5 * t, regular);
        const QRectF plate(centre - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                           QSizeF(size.width() + 6, size.height() + 6));
        fill(painter, labelPlate(plate, borders), theme.canvas());
        drawText(*edge.label, theme.secondaryTextColor(), painter, centre.x(), centre.y(), 10.5, regular);
    }

    // 7. Nodes.
    for (const auto &node : layout.nodes) {
        const QRectF r = node.frame;
        QPainterPath outline = winding();
        double labelShift = 0;
        switch (node.shape) {
        case Shape::stateStart: {
            QPainterPath dot = winding();
            dot.addEllipse(r);
            fill(painter, dot, ink75);
            continue;
        }
        case Shape::stateEnd: {
            QPainterPath ring;
            ring.addEllipse(r.adjusted(1, 1, -1, -1));
            stroke(painter, ring, ink75, 1);
            QPainterPath dot = winding();
            dot.addEllipse(r.adjusted(4.5, 4.5, -4.5, -4.5));
            fill(painter, dot, ink75);
            continue;
        }
        case Shape::cylinder: {
            const double ry = std::min(r.height() * 0.14, 7.0);
            const double top = r.top() + ry, bottom = r.bottom() - ry;
            QPainterPath body = winding();
            body.moveTo(r.left(), top);
            body.lineTo(r.left(), bottom);
            body.quadTo(QPointF(r.center().x(), bottom + 2 * ry), QPointF(r.right(), bottom));
            body.lineTo(r.right(), top);
            body.quadTo(QPointF(r.center().x(), top - 2 * ry), QPointF(r.left(), top));
            body.closeSubpath();
            fillAndStroke(painter, body, accent06, ink35, 1);
            QPainterPath rim;
            rim.moveTo(r.left(), top);
            rim.quadTo(QPointF(r.center().x(), top + 2 * ry), QPointF(r.right(), top));
            stroke(painter, rim, ink35, 1);
            drawText(node.label, theme.ink(), painter, r.center().x(), r.center().y() + ry / 2, 12, medium);
            continue;
        }
        case Shape::rounded:
            outline.addRoundedRect(r, 8, 8);
            break;
        case Shape::stadium:
            outline.addRoundedRect(r, r.height() / 2, r.height() / 2);
            break;
        case Shape::diamond:
            outline.moveTo(r.center().x(), r.top());
            outline.lineTo(r.right(), r.center().y());
            outline.lineTo(r.center().x(), r.bottom());
            outline.lineTo(r.left(), r.center().y());
            outline.closeSubpath();
            break;
        case Shape::circle:
        case Shape::doubleCircle:
            outline.addEllipse(r);
            break;
        case Shape::hexagon:
            outline = hexagonPath(r);
            break;
        case Shape::parallelogram:
            outline = flowchartNodePath(u"parallelogram"_qs, r);
            break;
        case Shape::parallelogramAlt:
            outline = flowchartNodePath(u"parallelogramAlt"_qs, r);
            break;
        case Shape::trapezoid:
            outline = flowchartNodePath(u"trapezoid"_qs, r);
            break;
        case Shape::trapezoidAlt:
            outline = flowchartNodePath(u"trapezoidAlt"_qs, r);
            break;
        case Shape::asymmetric:
            outline = flowchartNodePath(u"asymmetric"_qs, r);
            labelShift = std::min(r.width() * 0.22, r.height() * 0.5) / 2;
            break;
        default: // rectangle, subroutine
            outline.addRoundedRect(r, 4, 4);
            break;
        }
        outline.setFillRule(Qt::WindingFill);
        fillAndStroke(painter, outline, accent06, ink35, 1);
        if (node.shape == Shape::subroutine) {
            const double k = std::min(r.width() * 0.25, 6.0);
            QPainterPath bars;
            bars.moveTo(r.left() + k, r.top());
            bars.lineTo(r.left() + k, r.bottom());
            bars.moveTo(r.right() - k, r.top());
            bars.lineTo(r.right() - k, r.bottom());
            stroke(painter, bars, ink35, 1);
        } else if (node.shape == Shape::doubleCircle) {
            QPainterPath inner;
            inner.addEllipse(r.adjusted(4, 4, -4, -4));
            stroke(painter, inner, ink35, 1);
        }
        drawText(node.label, theme.ink(), painter, r.center().x() + labelShift, r.center().y(), 12, medium);
    }
}

} // namespace MermaidRender
