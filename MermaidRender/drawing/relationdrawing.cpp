// Class and entity-relationship diagrams drawn from their layouts: routes, UML end markers or
// crow's-foot cardinalities, placed relation labels, then the boxes with their member rows.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/classlayout.h"
#include "ZuvedovIdovev/layout/erlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::ClassDiagram;
using ZuvedovIdovev::ClassLayout;
using ZuvedovIdovev::ERDiagram;
using ZuvedovIdovev::ERLayout;
using namespace kit;

namespace {

// The relation labels of both kinds: anchored or placed clear of boxes and other routes, on a
// canvas plate; earlier labels take precedence.
class RelationLabels
{
public:
    template<typename Layout>
    explicit RelationLabels(const Layout &layout) : m_size(layout.size)
    {
        for (const auto &box : layout.boxes)
            m_frames.append(box.frame);
        for (const auto &edge : layout.edges)
            m_segments.append(segmentBoxes(edge.points));
    }

    void draw(QPainter &painter, const DiagramTheme &theme, qsizetype index, const QList<QPointF> &route,
              const QString &label, const std::optional<QPointF> &anchor)
    {
        if (label.isEmpty())
            return;
        const double t = ZuvedovIdovev::DiagramTextScale::current();
        const QSizeF size = DiagramRenderer::measure(label, 10.5 * t, DiagramRenderer::regular);
        QPointF centre;
        if (anchor) {
            centre = *anchor;
            m_placed.append(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
        } else {
            QList<QRectF> avoid = m_frames;
            for (qsizetype j = 0; j < m_segments.size(); ++j)
                if (j != index)
                    avoid.append(m_segments[j]);
            centre = DiagramRenderer::placeEdgeLabel(route, label, avoid, m_placed, m_size.width(),
                                                     m_size.height());
        }
        fill(painter,
             rectPath(QRectF(centre - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                             QSizeF(size.width() + 6, size.height() + 6))),
             theme.canvas());
        DiagramRenderer::drawText(label, theme.secondaryTextColor(), painter, centre.x(), centre.y(), 10.5,
                                  DiagramRenderer::regular);
    }

private:
    QSizeF m_size;
    QList<QRectF> m_frames;
    QList<QList<QRectF>> m_segments;
    QList<QRectF> m_placed;
};

// Draws `text` with its left edge at x, centred on y.
void drawLeft(QPainter &painter, const QString &text, const QColor &color, double x, double y,
              double size, double weight)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double w = DiagramRenderer::measure(text, size * t, weight).width();
    DiagramRenderer::drawText(text, color, painter, x + w / 2, y, size, weight);
}

void strokeRound(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.save();
    QPen pen(sRGBColor(color), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void drawCardinality(QPainter &painter, ERDiagram::Cardinality card, const QColor &color, const QPointF &e,
                     const QPointF &toward)
{
    const double theta = std::atan2(toward.y() - e.y(), toward.x() - e.x());
    const QPointF u(std::cos(theta), std::sin(theta));
    const QPointF n(-std::sin(theta), std::cos(theta));
    QPainterPath marks;
    const auto bar = [&](double at) {
        marks.moveTo(e + at * u + 4.5 * n);
        marks.lineTo(e + at * u - 4.5 * n);
    };
    const auto ring = [&](double at) {
        marks.addEllipse(e + at * u, 3, 3);
    };
    const auto crowsFoot = [&] {
        const QPointF apex = e + 11 * u;
        for (const QPointF &end : {e + u + 5 * n, e + u, e + u - 5 * n}) {
            marks.moveTo(apex);
            marks.lineTo(end);
        }
    };
    switch (card) {
    case ERDiagram::Cardinality::one:
        bar(6);
        bar(9.5);
        break;
    case ERDiagram::Cardinality::zeroOrOne:
        bar(11);
        ring(5.5);
        break;
    case ERDiagram::Cardinality::oneOrMore:
        crowsFoot();
        bar(14);
        break;
    case ERDiagram::Cardinality::zeroOrMore:
        crowsFoot();
        ring(15);
        break;
    }
    strokeRound(painter, marks, color);
}

QPointF referencePoint(const QList<QPointF> &points, const QPointF &fallback)
{
    return points.size() >= 2 ? points[points.size() - 2] : fallback;
}

} // namespace

void DiagramRenderer::drawClassDiagram(const ClassLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    using Kind = ClassDiagram::RelationKind;
    const QColor ink35 = withAlpha(theme.ink(), 0.35);
    const QColor ink18 = withAlpha(theme.ink(), 0.18);
    const QColor accent06 = withAlpha(theme.accent(), 0.06);

    QList<StyledRoute> routes;
    for (const auto &edge : layout.edges)
        routes.append({edge.points, edge.kind == Kind::realization || edge.kind == Kind::dependency});
    strokeRoutes(routes, ink35, painter, 1);

    RelationLabels labels(layout);
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        const QPointF r = referencePoint(edge.points, edge.start);
        const double theta = std::atan2(edge.end.y() - r.y(), edge.end.x() - r.x());
        const QPointF u(std::cos(theta), std::sin(theta));
        const QPointF n(-std::sin(theta), std::cos(theta));
        const QPointF tip = edge.end - 3 * u;
        switch (edge.kind) {
        case Kind::inheritance:
        case Kind::realization:
            fillAndStroke(painter, polyline({tip, tip - 11 * u + 6 * n, tip - 11 * u - 6 * n}, true),
                          theme.canvas(), ink35, 1);
            break;
        case Kind::composition:
        case Kind::aggregation:
            fillAndStroke(painter,
                          polyline({tip, tip - 7 * u + 4.5 * n, tip - 14 * u, tip - 7 * u - 4.5 * n}, true),
                          edge.kind == Kind::composition ? ink35 : theme.canvas(), ink35, 1);
            break;
        case Kind::association:
        case Kind::dependency:
            filledHead(painter, tip, std::atan2(tip.y() - r.y(), tip.x() - r.x()), theme.canvas(), ink35);
            break;
        case Kind::link:
            break;
        }
        labels.draw(painter, theme, i, edge.points, edge.label.value_or(QString()), edge.labelAnchor);
    }

    for (const auto &box : layout.boxes) {
        const QRectF &f = box.frame;
        fillAndStroke(painter, rectPath(f, 4), accent06, ink35, 1);
        drawText(box.label, theme.ink(), painter, f.center().x(), f.top() + box.nameHeight / 2, 12, semibold);
        double y = f.top() + box.nameHeight;
        const double x0 = f.left() + 12;
        for (const QList<QString> *rows : {&box.attributes, &box.methods}) {
            if (rows->isEmpty())
                continue;
            stroke(painter, polyline({{f.left(), y}, {f.right(), y}}), ink18, 1);
            for (qsizetype i = 0; i < rows->size(); ++i)
                drawLeft(painter, rows->at(i), theme.secondaryTextColor(), x0,
                         y + 5 + (i + 0.5) * box.rowHeight, 10.5, regular);
            y += 5 + rows->size() * box.rowHeight;
        }
    }
}

void DiagramRenderer::drawERDiagram(const ERLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const QColor ink35 = withAlpha(theme.ink(), 0.35);
    const QColor ink18 = withAlpha(theme.ink(), 0.18);
    const QColor accent06 = withAlpha(theme.accent(), 0.06);

    QList<StyledRoute> routes;
    for (const auto &edge : layout.edges)
        routes.append({edge.points, !edge.identifying});
    strokeRoutes(routes, ink35, painter, 1);

    RelationLabels labels(layout);
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        const bool routed = edge.points.size() >= 2;
        drawCardinality(painter, edge.fromCard, ink35, edge.start, routed ? edge.points[1] : edge.end);
        drawCardinality(painter, edge.toCard, ink35, edge.end, routed ? edge.points[edge.points.size() - 2] : edge.start);
        labels.draw(painter, theme, i, edge.points, edge.label, edge.labelAnchor);
    }

    for (const auto &box : layout.boxes) {
        const QRectF &f = box.frame;
        fillAndStroke(painter, rectPath(f, 4), accent06, ink35, 1);
        drawText(box.name, theme.ink(), painter, f.center().x(), f.top() + box.nameHeight / 2, 12, semibold);
        if (box.attributes.isEmpty())
            continue;
        const double y = f.top() + box.nameHeight;
        stroke(painter, polyline({{f.left(), y}, {f.right(), y}}), ink18, 1);
        const double x0 = f.left() + 12;
        for (qsizetype i = 0; i < box.attributes.size(); ++i) {
            const auto &attribute = box.attributes[i];
            const double cy = y + 5 + (i + 0.5) * box.rowHeight;
            drawLeft(painter, attribute.type, theme.secondaryTextColor(), x0, cy, 10.5, regular);
            const double typeWidth = measure(attribute.type, 10.5 * t, regular).width();
            drawLeft(painter, attribute.name, theme.ink(), x0 + typeWidth + 8, cy, 10.5, medium);
            const QString keys = attribute.keyBadge();
            if (!keys.isEmpty()) {
                const double w = measure(keys, 10.5 * t, semibold).width();
                drawText(keys, theme.secondaryTextColor(), painter, f.right() - 10 - w / 2, cy, 10.5, semibold);
            }
        }
    }
}

} // namespace MermaidRender
