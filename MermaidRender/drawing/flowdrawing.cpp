// Swimlane flows and mind maps drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <numbers>

namespace MermaidRender {

using ZuvedovIdovev::Flowchart;
using ZuvedovIdovev::MindmapLayout;
using ZuvedovIdovev::SwimlaneLayout;
using namespace kit;

void DiagramRenderer::drawSwimlaneDiagram(const SwimlaneLayout &layout, const DiagramTheme &theme,
                                          QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    QList<QPainterPath> borders;
    for (qsizetype k = 0; k < layout.lanes.size(); ++k) {
        const auto &lane = layout.lanes[k];
        const QPainterPath band = rectPath(lane.band);
        borders.append(band);
        fill(painter, band, withAlpha(theme.categoricalColor(k), 0.07));
        stroke(painter, band, theme.hairline(), 1);
        if (lane.label.isEmpty())
            continue;
        painter.save();
        painter.translate(lane.band.left() + 12, lane.band.center().y());
        painter.rotate(-90);
        drawText(lane.label, theme.secondaryTextColor(), painter, 0, 0, 10, semibold);
        painter.restore();
    }

    const QColor line = withAlpha(theme.secondaryTextColor(), 0.75);
    for (const auto &edge : layout.edges) {
        if (!edge.points.isEmpty()) {
            QPainterPath path;
            path.moveTo(edge.points.first());
            for (qsizetype i = 1; i < edge.points.size(); ++i)
                path.lineTo(edge.points[i]);
            stroke(painter, path, line, 1.2, edge.dashed);
        }
        if (edge.points.size() >= 2) {
            const QPointF p = edge.points.last(), q = edge.points[edge.points.size() - 2];
            filledHead(painter, p, std::atan2(p.y() - q.y(), p.x() - q.x()), theme.canvas(), line);
        }
        if (edge.label && edge.labelCenter) {
            const QSizeF size = measure(*edge.label, 10.5 * t, regular);
            const QPointF c = *edge.labelCenter;
            // The halo interrupts the line, never a lane's border.
            fill(painter,
                 labelPlate(QRectF(c - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                                   QSizeF(size.width() + 6, size.height() + 6)),
                            borders),
                 theme.canvas());
            drawText(*edge.label, theme.secondaryTextColor(), painter, c.x(), c.y(), 10.5, regular);
        }
    }

    using Shape = Flowchart::NodeShape;
    for (const auto &node : layout.nodes) {
        const QRectF &f = node.frame;
        QPainterPath outline;
        switch (node.shape) {
        case Shape::rounded: outline = rectPath(f, 8); break;
        case Shape::stadium: outline = rectPath(f, f.height() / 2); break;
        case Shape::diamond:
            outline = polyline({{f.center().x(), f.top()}, {f.right(), f.center().y()}, {f.center().x(), f.bottom()},
                                {f.left(), f.center().y()}},
                               true);
            break;
        case Shape::circle: outline = ellipsePath(f); break;
        default: outline = rectPath(f, 3); break;
        }
        fillAndStroke(painter, outline, withAlpha(theme.accent(), 0.1), withAlpha(theme.ink(), 0.75), 1.2);
        drawText(node.label, theme.ink(), painter, f.center().x(), f.center().y(), 12, regular);
    }
}

void DiagramRenderer::drawMindmap(const MindmapLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    for (const auto &edge : layout.edges) {
        const double h = std::max(8.0, (edge.to.x() - edge.from.x()) / 2);
        QPainterPath path;
        path.moveTo(edge.from);
        path.cubicTo(QPointF(edge.from.x() + h, edge.from.y()), QPointF(edge.to.x() - h, edge.to.y()), edge.to);
        painter.save();
        QPen pen(sRGBColor(withAlpha(theme.categoricalColor(edge.colorIndex), 0.55)), 2, Qt::SolidLine, Qt::RoundCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
    for (const auto &node : layout.nodes) {
        const QRectF &f = node.frame;
        const bool root = node.depth == 0;
        if (root) {
            fill(painter, rectPath(f, 8), theme.accent());
        } else {
            const QColor colour = theme.categoricalColor(node.colorIndex);
            fill(painter, rectPath(f, 7), withAlpha(colour, 0.16));
            stroke(painter, rectPath(f.adjusted(0.5, 0.5, -0.5, -0.5), 7), withAlpha(colour, 0.5), 1);
        }
        // A wrapped label is drawn line by line, the lines centred on the box together.
        const QList<QString> lines = node.lines.isEmpty() ? QList<QString>{node.label} : node.lines;
        for (qsizetype k = 0; k < lines.size(); ++k)
            drawText(lines[k], root ? QColor(Qt::white) : theme.ink(), painter, f.center().x(),
                     f.center().y() + (double(k) - double(lines.size() - 1) / 2) * layout.linePitch, 10.5,
                     root ? semibold : regular);
    }
}

} // namespace MermaidRender
