#pragma once

#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscene.h"

#include <cmath>

namespace ZuvedovIdovev::SceneDrawing {

// Small constructors the render scene builders share, so each builder reads as its drawing
// order.

using Scene = RenderScene;
using Weight = RenderScene::FontWeight;
using Elements = QList<RenderScene::Element>;

inline RenderScene::Stroke stroke(const DiagramColor &color, double width, bool dashed = false)
{
    return {color, width, dashed};
}

inline RenderScene::Shape shape(RenderScene::ShapePath path, std::optional<DiagramColor> fill,
                                std::optional<RenderScene::Stroke> outline = std::nullopt)
{
    return {std::move(path), fill, outline};
}

inline RenderScene::Shape roundedRect(const QRectF &rect, double radius,
                                      std::optional<DiagramColor> fill,
                                      std::optional<RenderScene::Stroke> outline = std::nullopt)
{
    return shape(RenderScene::RoundedRect{rect, radius}, fill, outline);
}

inline RenderScene::Shape ellipse(const QRectF &rect, std::optional<DiagramColor> fill,
                                  std::optional<RenderScene::Stroke> outline = std::nullopt)
{
    return shape(RenderScene::Ellipse{rect}, fill, outline);
}

inline RenderScene::Shape polygon(QList<QPointF> points, std::optional<DiagramColor> fill,
                                  std::optional<RenderScene::Stroke> outline = std::nullopt)
{
    return shape(RenderScene::Polygon{std::move(points)}, fill, outline);
}

inline RenderScene::Shape path(QList<RenderScene::PathVerb> verbs, std::optional<DiagramColor> fill,
                               std::optional<RenderScene::Stroke> outline = std::nullopt)
{
    return shape(RenderScene::Path{std::move(verbs)}, fill, outline);
}

inline RenderScene::Polyline polyline(QList<QPointF> points, RenderScene::Stroke line,
                                      bool startArrow = false, bool endArrow = false)
{
    return {std::move(points), line, startArrow, endArrow};
}

inline RenderScene::Text text(const QString &string, const QPointF &center, double fontSize,
                              Weight weight, const DiagramColor &color,
                              std::optional<DiagramColor> backing = std::nullopt,
                              double rotation = 0)
{
    return {string, center, fontSize, weight, color, backing, rotation};
}

inline RenderScene::Move moveTo(const QPointF &p) { return {p}; }
inline RenderScene::Line lineTo(const QPointF &p) { return {p}; }
inline RenderScene::Quad quadTo(const QPointF &to, const QPointF &control) { return {to, control}; }

// A filled arrowhead drawn by the builder: tip at the line's end, the other corners 8.5 back
// along the line at 0.4 radians either side.
inline RenderScene::Shape filledHead(const QPointF &tip, const QPointF &from, const DiagramColor &fill)
{
    const double theta = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    return polygon({tip, tip - 8.5 * QPointF(std::cos(theta - 0.4), std::sin(theta - 0.4)),
                    tip - 8.5 * QPointF(std::cos(theta + 0.4), std::sin(theta + 0.4))},
                   fill);
}

inline QRectF insetRect(const QRectF &r, double d)
{
    return QRectF(r.x() + d, r.y() + d, r.width() - 2 * d, r.height() - 2 * d);
}

inline double measuredWidth(const TextMeasure &measure, const QString &string, double fontSize)
{
    return measure ? measure(string, fontSize).width() : 0;
}

inline RenderScene finish(const Elements &elements, const QSizeF &size, const RenderTheme &theme,
                          const TextMeasure &measure)
{
    return RenderScene::assemble(elements, size, theme.canvas, measure);
}

// The diagram's title, centred at the top.
inline void appendTitle(Elements &elements, const std::optional<QString> &title, const QSizeF &size,
                        const RenderTheme &theme)
{
    if (title && !title->isEmpty())
        elements.append(text(*title, {size.width() / 2, 14 * effectiveTextScale()}, 12.5, Weight::semibold,
                             theme.ink));
}

// Tinted section bands with their names in the top-left corner, as timelines and journeys
// draw them.
template<typename Sections>
void appendSectionBands(Elements &elements, const Sections &sections, const RenderTheme &theme,
                        const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    for (const auto &section : sections) {
        elements.append(roundedRect(section.frame, 6, theme.paletteColor(section.colorIndex).withAlpha(0.1)));
        if (!section.name.isEmpty())
            elements.append(text(section.name,
                                 {section.frame.left() + 8 + measuredWidth(measure, section.name, 9.5) / 2,
                                  section.frame.top() + 10 * s},
                                 9.5, Weight::semibold, theme.tertiaryText));
    }
}

} // namespace ZuvedovIdovev::SceneDrawing
