#pragma once

// Small painting steps the per-kind drawings share; each sets what it uses and restores the
// painter afterwards.

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/diagramtheme.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace MermaidRender::kit {

inline QColor withAlpha(QColor color, double alpha)
{
    color = sRGBColor(color);
    color.setAlphaF(float(alpha));
    return color;
}

// Each straight piece of a route grown by 4 points on every side: where labels must not sit.
inline QList<QRectF> segmentBoxes(const QList<QPointF> &points)
{
    QList<QRectF> boxes;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const QPointF low(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        boxes.append(QRectF(low - QPointF(4, 4),
                            QSizeF(std::abs(a.x() - b.x()) + 8, std::abs(a.y() - b.y()) + 8)));
    }
    return boxes;
}

inline QPainterPath winding()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

inline QPainterPath rectPath(const QRectF &r, double radius = 0)
{
    QPainterPath path = winding();
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

inline QPainterPath ellipsePath(const QRectF &r)
{
    QPainterPath path = winding();
    path.addEllipse(r);
    return path;
}

inline QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path = winding();
    bool first = true;
    for (const QPointF &p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

inline void fill(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(sRGBColor(color));
    painter.drawPath(path);
    painter.restore();
}

inline void stroke(QPainter &painter, const QPainterPath &path, const QColor &color, double width,
                   bool dashed = false)
{
    painter.save();
    DiagramRenderer::setStroke(painter, sRGBColor(color), width, dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// A dash pattern of `on` and `off` points, whatever the width.
inline void strokeDashed(QPainter &painter, const QPainterPath &path, const QColor &color,
                         double width, double on, double off)
{
    painter.save();
    DiagramRenderer::setStroke(painter, sRGBColor(color), width);
    QPen pen = painter.pen();
    if (width > 0)
        pen.setDashPattern({on / width, off / width});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

inline void fillAndStroke(QPainter &painter, const QPainterPath &path, const QColor &fillColor,
                          const QColor &strokeColor, double width)
{
    painter.save();
    DiagramRenderer::setStroke(painter, sRGBColor(strokeColor), width);
    painter.setBrush(sRGBColor(fillColor));
    painter.drawPath(path);
    painter.restore();
}

// The closed head at `tip` pointing along angle `a`, filled with the canvas first so the line
// beneath does not show through a translucent colour.
inline void filledHead(QPainter &painter, const QPointF &tip, double a, const QColor &canvas,
                       const QColor &color)
{
    const QPainterPath head = polyline({tip, tip - 8.5 * QPointF(std::cos(a - 0.4), std::sin(a - 0.4)),
                                        tip - 8.5 * QPointF(std::cos(a + 0.4), std::sin(a + 0.4))},
                                       true);
    fill(painter, head, canvas);
    fill(painter, head, color);
}

} // namespace MermaidRender::kit
