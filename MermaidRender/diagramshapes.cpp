// Shape and connector primitives shared by the graph-like drawings.

#include "MermaidRender/diagramrenderer.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace MermaidRender {

namespace {

double length(const QPointF &p)
{
    return std::hypot(p.x(), p.y());
}

// Adds a circular corner at p between the incoming direction from `from` and the outgoing one to
// `to`, as a tangent arc of radius r: a line to the first tangent point, then the arc.
void addTangentArc(QPainterPath &path, const QPointF &from, const QPointF &p, const QPointF &to,
                   double r)
{
    const QPointF a = from - p;
    const QPointF b = to - p;
    const double la = length(a), lb = length(b);
    if (la < 1e-9 || lb < 1e-9 || r <= 0) {
        path.lineTo(p);
        return;
    }
    const QPointF u1 = a / la, u2 = b / lb;
    const double cosTheta = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    const double theta = std::acos(cosTheta); // angle between the two legs at p
    if (theta < 1e-6 || std::abs(M_PI - theta) < 1e-6) {
        path.lineTo(p);
        return;
    }
    const double d = r / std::tan(theta / 2);
    const QPointF t1 = p + u1 * d, t2 = p + u2 * d;
    const double turn = M_PI - theta;
    const double handle = 4.0 / 3.0 * std::tan(turn / 4) * r;
    path.lineTo(t1);
    path.cubicTo(t1 - u1 * handle, t2 - u2 * handle, t2);
}

QRectF grown(const QRectF &r, double d)
{
    return QRectF(r.x() - d, r.y() - d, r.width() + 2 * d, r.height() + 2 * d);
}

double overlapArea(const QRectF &a, const QRectF &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return std::max(0.0, w) * std::max(0.0, h);
}

} // namespace

void DiagramRenderer::setStroke(QPainter &painter, const QColor &color, double width, bool dashed)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (dashed && width > 0)
        pen.setDashPattern({4 / width, 3 / width}); // Qt's pattern is in pen widths
    pen.setCosmetic(false);
    painter.setPen(pen);
}

QPainterPath DiagramRenderer::roundedRoutePath(const QList<QPointF> &points, double maxRadius)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF a = points[i - 1], p = points[i], b = points[i + 1];
        const double r = std::min({maxRadius, length(p - a) / 2, length(b - p) / 2});
        addTangentArc(path, a, p, b, r);
    }
    path.lineTo(points.last());
    return path;
}

void DiagramRenderer::addRoundedPolyline(const QList<QPointF> &points, QPainterPath &path)
{
    if (points.size() < 2)
        return;
    path.addPath(roundedRoutePath(points));
}

void DiagramRenderer::strokeRoutes(const QList<StyledRoute> &routes, const QColor &color,
                                   QPainter &painter, double lineWidth)
{
    for (const bool dashedPass : {false, true}) {
        QPainterPath path;
        bool any = false;
        for (const StyledRoute &route : routes) {
            if (route.dashed != dashedPass || route.points.size() < 2)
                continue;
            path.addPath(roundedRoutePath(route.points));
            any = true;
        }
        if (!any)
            continue;
        painter.save();
        setStroke(painter, color, lineWidth, dashedPass);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
}

QPointF DiagramRenderer::placeEdgeLabel(const QList<QPointF> &route, const QString &label,
                                        const QList<QRectF> &avoid, QList<QRectF> &placed,
                                        double canvasWidth, double canvasHeight)
{
    const QSizeF measured = measure(label, 10.5 * ZuvedovIdovev::DiagramTextScale::current(), regular);
    const QSizeF box(measured.width() + 6, measured.height() + 2);
    const QSizeF half = box / 2;
    QList<QRectF> obstacles = avoid;
    if (!route.isEmpty()) {
        obstacles.append(QRectF(route.first() - QPointF(18, 18), QSizeF(36, 36)));
        obstacles.append(QRectF(route.last() - QPointF(18, 18), QSizeF(36, 36)));
    }
    const QPointF m = ZuvedovIdovev::pointAlong(route, 0.5);
    struct Candidate
    {
        QPointF center;
        double penalty;
    };
    QList<Candidate> candidates;
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const QPointF p = route[i], q = route[i + 1];
        const QPointF s = (p + q) / 2;
        const double dx = q.x() - p.x(), dy = q.y() - p.y();
        const double distance = 0.08 * length(s - m);
        if (std::abs(dy) < 1) {
            candidates.append({s, distance + 2 * std::max(0.0, box.width() - std::abs(dx))});
        } else if (std::abs(dx) < 1) {
            candidates.append({QPointF(p.x() + 6 + half.width(), s.y()), distance + 6});
            candidates.append({QPointF(p.x() - 6 - half.width(), s.y()), distance + 6});
        }
    }
    candidates.append({m, 14});
    double bestScore = std::numeric_limits<double>::infinity();
    QPointF best;
    bool chosen = false;
    for (const Candidate &c : candidates) {
        QPointF center = c.center;
        center.setX(std::clamp(center.x(), half.width(), std::max(half.width(), canvasWidth - half.width())));
        center.setY(std::clamp(center.y(), half.height(), std::max(half.height(), canvasHeight - half.height())));
        const QRectF rect(center - QPointF(half.width(), half.height()), box);
        double score = c.penalty;
        for (const QRectF &o : obstacles)
            score += 4 * overlapArea(rect, grown(o, 3));
        for (const QRectF &o : placed)
            score += 6 * overlapArea(rect, grown(o, 4));
        if (!chosen || score < bestScore) {
            bestScore = score;
            best = center;
            chosen = true;
        }
    }
    placed.append(QRectF(best - QPointF(half.width(), half.height()), box));
    return best;
}

QPainterPath DiagramRenderer::hexagonPath(const QRectF &r)
{
    const double k = std::min(0.22 * r.width(), 0.5 * r.height());
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    path.lineTo(r.left() + k, r.top());
    path.lineTo(r.right() - k, r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.right() - k, r.bottom());
    path.lineTo(r.left() + k, r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath DiagramRenderer::flowchartNodePath(const QString &shape, const QRectF &r)
{
    const double k = std::min(0.22 * r.width(), 0.5 * r.height());
    QList<QPointF> v;
    if (shape == QLatin1String("parallelogram"))
        v = {{r.left() + k, r.top()}, {r.right(), r.top()}, {r.right() - k, r.bottom()}, {r.left(), r.bottom()}};
    else if (shape == QLatin1String("parallelogramAlt"))
        v = {{r.left(), r.top()}, {r.right() - k, r.top()}, {r.right(), r.bottom()}, {r.left() + k, r.bottom()}};
    else if (shape == QLatin1String("trapezoid"))
        v = {{r.left() + k, r.top()}, {r.right() - k, r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
    else if (shape == QLatin1String("trapezoidAlt"))
        v = {{r.left(), r.top()}, {r.right(), r.top()}, {r.right() - k, r.bottom()}, {r.left() + k, r.bottom()}};
    else if (shape == QLatin1String("asymmetric"))
        v = {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()},
             {r.left() + k, r.center().y()}};
    QPainterPath path;
    if (v.isEmpty()) {
        path.addRoundedRect(r, 4, 4);
        return path;
    }
    path.moveTo(v.first());
    for (qsizetype i = 1; i < v.size(); ++i)
        path.lineTo(v[i]);
    path.closeSubpath();
    return path;
}

QPainterPath DiagramRenderer::arrowHead(const QPointF &tip, const QPointF &from)
{
    const double theta = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(tip);
    path.lineTo(tip - 8.5 * QPointF(std::cos(theta - 0.4), std::sin(theta - 0.4)));
    path.lineTo(tip - 8.5 * QPointF(std::cos(theta + 0.4), std::sin(theta + 0.4)));
    path.closeSubpath();
    return path;
}

} // namespace MermaidRender

namespace MermaidRender {

QPainterPath DiagramRenderer::labelPlate(const QRectF &plate, const QList<QPainterPath> &borders,
                                         double borderWidth)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(plate);
    QPainterPathStroker stroker;
    stroker.setWidth(borderWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    const QRectF reach = plate.adjusted(-borderWidth * 10, -borderWidth * 10, borderWidth * 10,
                                        borderWidth * 10);
    for (const QPainterPath &border : borders) {
        if (!border.controlPointRect().intersects(reach))
            continue;
        path = path.subtracted(stroker.createStroke(border));
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace MermaidRender
