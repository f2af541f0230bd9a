// Paints a render scene: fills with the non-zero rule, strokes with butt caps and miter joins,
// text as glyph runs at the scene's fractional sizes.

#include "MermaidRender/diagramrenderer.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace MermaidRender {

using ZuvedovIdovev::DiagramColor;
using ZuvedovIdovev::RenderScene;

namespace {

QColor toColor(const DiagramColor &c)
{
    auto unit = [](double v) { return float(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
    return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
}

double weightOf(RenderScene::FontWeight w)
{
    switch (w) {
    case RenderScene::FontWeight::regular:
        return DiagramRenderer::regular;
    case RenderScene::FontWeight::medium:
        return DiagramRenderer::medium;
    case RenderScene::FontWeight::semibold:
        return DiagramRenderer::semibold;
    }
    return DiagramRenderer::regular;
}

QPainterPath shapePath(const RenderScene::ShapePath &shape)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::visit(
        [&](const auto &s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RenderScene::RoundedRect>) {
                const QRectF r = s.rect.normalized();
                const double radius = std::clamp(std::isfinite(s.radius) ? s.radius : 0.0, 0.0,
                                                 std::min(r.width(), r.height()) / 2);
                if (radius > 0)
                    path.addRoundedRect(r, radius, radius);
                else
                    path.addRect(r);
            } else if constexpr (std::is_same_v<T, RenderScene::Ellipse>) {
                path.addEllipse(s.rect.normalized());
            } else if constexpr (std::is_same_v<T, RenderScene::Polygon>) {
                if (s.points.isEmpty())
                    return;
                path.moveTo(s.points.first());
                for (qsizetype i = 1; i < s.points.size(); ++i)
                    path.lineTo(s.points[i]);
                path.closeSubpath();
            } else {
                for (const RenderScene::PathVerb &verb : s.verbs) {
                    if (const auto *m = std::get_if<RenderScene::Move>(&verb))
                        path.moveTo(m->point);
                    else if (const auto *l = std::get_if<RenderScene::Line>(&verb))
                        path.lineTo(l->point);
                    else if (const auto *q = std::get_if<RenderScene::Quad>(&verb))
                        path.quadTo(q->control, q->to);
                    else
                        path.closeSubpath();
                }
            }
        },
        shape);
    return path;
}

void strokePath(QPainter &painter, const QPainterPath &path, const RenderScene::Stroke &stroke)
{
    if (!(stroke.width > 0) || !std::isfinite(stroke.width))
        return;
    painter.save();
    DiagramRenderer::setStroke(painter, toColor(stroke.color), stroke.width, stroke.dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void fillPath(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

// The text's own frame: origin at its centre, turned by its rotation.
QTransform textFrame(const RenderScene::Text &text)
{
    QTransform t;
    t.translate(text.center.x(), text.center.y());
    if (text.rotation != 0 && std::isfinite(text.rotation))
        t.rotateRadians(text.rotation);
    return t;
}

QRectF plateRect(const RenderScene::Text &text)
{
    const QSizeF size = DiagramRenderer::measure(text.string, text.fontSize, weightOf(text.weight));
    return QRectF(-size.width() / 2 - 3, -size.height() / 2 - 3, size.width() + 6, size.height() + 6);
}

void paintText(QPainter &painter, const RenderScene::Text &text)
{
    if (!(text.fontSize > 0) || !std::isfinite(text.fontSize))
        return;
    painter.save();
    painter.setTransform(textFrame(text), true);
    if (text.backing)
        fillPath(painter, [&] { QPainterPath p; p.addRect(plateRect(text)); return p; }(),
                 toColor(*text.backing));
    const double weight = weightOf(text.weight);
    const QColor color = toColor(text.color);
    if (!DiagramRenderer::hasLineBreak(text.string)) {
        DiagramRenderer::drawLine(text.string, color, painter, 0, 0, text.fontSize, weight);
    } else {
        const QStringList lines = DiagramRenderer::brLines(text.string);
        double total = 0;
        QList<double> heights;
        for (const QString &line : lines) {
            heights.append(DiagramRenderer::measureLine(line, text.fontSize, weight).height());
            total += heights.last();
        }
        double y = -total / 2;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            DiagramRenderer::drawLine(lines[i], color, painter, 0, y + heights[i] / 2, text.fontSize, weight);
            y += heights[i];
        }
    }
    painter.restore();
}

QRectF united(const QRectF &a, const QRectF &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.united(b);
}

bool finiteRect(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

} // namespace

void DiagramRenderer::paintScene(const RenderScene &scene, QPainter &painter, bool withBackground)
{
    if (withBackground)
        painter.fillRect(QRectF(QPointF(0, 0), scene.size), toColor(scene.background));
    for (const RenderScene::Element &element : scene.elements) {
        if (const auto *shape = std::get_if<RenderScene::Shape>(&element)) {
            const QPainterPath path = shapePath(shape->path);
            if (shape->fill)
                fillPath(painter, path, toColor(*shape->fill));
            if (shape->stroke)
                strokePath(painter, path, *shape->stroke);
        } else if (const auto *line = std::get_if<RenderScene::Polyline>(&element)) {
            if (line->points.size() >= 2) {
                QPainterPath path;
                path.moveTo(line->points.first());
                for (qsizetype i = 1; i < line->points.size(); ++i)
                    path.lineTo(line->points[i]);
                strokePath(painter, path, line->stroke);
                const QColor color = toColor(line->stroke.color);
                const qsizetype n = line->points.size();
                if (line->endArrow)
                    fillPath(painter, arrowHead(line->points[n - 1], line->points[n - 2]), color);
                if (line->startArrow)
                    fillPath(painter, arrowHead(line->points[0], line->points[1]), color);
            }
        } else if (const auto *text = std::get_if<RenderScene::Text>(&element)) {
            paintText(painter, *text);
        }
    }
}

QRectF DiagramRenderer::sceneBounds(const RenderScene &scene)
{
    QRectF bounds;
    for (const RenderScene::Element &element : scene.elements) {
        QRectF r;
        if (const auto *shape = std::get_if<RenderScene::Shape>(&element)) {
            r = shapePath(shape->path).controlPointRect();
            if (shape->stroke && std::isfinite(shape->stroke->width))
                r.adjust(-shape->stroke->width / 2, -shape->stroke->width / 2,
                         shape->stroke->width / 2, shape->stroke->width / 2);
        } else if (const auto *line = std::get_if<RenderScene::Polyline>(&element)) {
            QPainterPath path;
            for (const QPointF &p : line->points)
                path.addRect(QRectF(p, QSizeF(0.001, 0.001)));
            const qsizetype n = line->points.size();
            if (n >= 2 && line->endArrow)
                path.addPath(arrowHead(line->points[n - 1], line->points[n - 2]));
            if (n >= 2 && line->startArrow)
                path.addPath(arrowHead(line->points[0], line->points[1]));
            r = path.controlPointRect();
            const double w = std::isfinite(line->stroke.width) ? line->stroke.width / 2 : 0;
            r.adjust(-w, -w, w, w);
        } else if (const auto *text = std::get_if<RenderScene::Text>(&element)) {
            if (text->string.isEmpty() && !text->backing)
                continue;
            const QSizeF size = measure(text->string, text->fontSize, weightOf(text->weight));
            const QRectF local = text->backing ? plateRect(*text)
                                               : QRectF(-size.width() / 2, -size.height() / 2,
                                                        size.width(), size.height());
            r = textFrame(*text).mapRect(local);
        }
        if (finiteRect(r))
            bounds = united(bounds, r);
    }
    return bounds;
}

qint64 DiagramRenderer::sceneBytes(const RenderScene &scene)
{
    qint64 bytes = sizeof(RenderScene);
    for (const RenderScene::Element &element : scene.elements) {
        bytes += qint64(sizeof(RenderScene::Element));
        if (const auto *shape = std::get_if<RenderScene::Shape>(&element)) {
            if (const auto *polygon = std::get_if<RenderScene::Polygon>(&shape->path))
                bytes += polygon->points.size() * qint64(sizeof(QPointF));
            else if (const auto *path = std::get_if<RenderScene::Path>(&shape->path))
                bytes += path->verbs.size() * qint64(sizeof(RenderScene::PathVerb));
        } else if (const auto *line = std::get_if<RenderScene::Polyline>(&element)) {
            bytes += line->points.size() * qint64(sizeof(QPointF));
        } else if (const auto *text = std::get_if<RenderScene::Text>(&element)) {
            bytes += text->string.size() * 2;
        }
    }
    return bytes;
}

} // namespace MermaidRender
