#include "ZuvedovIdovev/scene/renderscene.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/scene/diagramlayoutdispatch.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

QString RenderScene::weightText(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular: return QStringLiteral("regular");
    case FontWeight::medium: return QStringLiteral("medium");
    case FontWeight::semibold: return QStringLiteral("semibold");
    }
    return QStringLiteral("regular");
}

std::optional<RenderScene::FontWeight> RenderScene::weightFromText(QStringView text)
{
    for (FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold})
        if (text == weightText(weight))
            return weight;
    return std::nullopt;
}

RenderScene RenderScene::assemble(const QList<Element> &elements, const QSizeF &size,
                                  const DiagramColor &background, const TextMeasure &measure)
{
    RenderScene scene{size, background, {}};
    scene.elements.reserve(elements.size());
    for (const Element &element : elements) {
        const Text *text = std::get_if<Text>(&element);
        if (!text || !DiagramLayoutEngine::labelHasLineBreaks(text->string)) {
            scene.elements.append(element);
            continue;
        }
        const QList<QString> lines = DiagramLayoutEngine::labelLines(text->string);
        const double sine = std::sin(text->rotation);
        const double cosine = std::cos(text->rotation);
        QList<double> heights;
        double total = 0;
        for (const QString &line : lines) {
            heights.append(measure ? measure(line, text->fontSize).height() : 0);
            total += heights.last();
        }
        QList<Text> placed;
        double running = -total / 2;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double offset = running + heights[i] / 2;
            running += heights[i];
            Text line = *text;
            line.string = lines[i];
            line.center = {text->center.x() - offset * sine, text->center.y() + offset * cosine};
            placed.append(line);
        }
        if (placed.size() == 1) {
            scene.elements.append(placed.first());
            continue;
        }
        if (text->backing) {
            double widest = 0;
            double height = 0;
            const QList<QString> measured = lines.isEmpty() ? QList<QString>{QString()} : lines;
            for (const QString &line : measured) {
                const QSizeF extent = measure ? measure(line, text->fontSize) : QSizeF();
                widest = std::max(widest, extent.width());
                height += extent.height();
            }
            const double hw = widest / 2 + 3;
            const double hh = height / 2 + 3;
            const QPointF c = text->center;
            const QPointF u(cosine, sine);
            const QPointF v(-sine, cosine);
            const ShapePath plate = text->rotation == 0 // -0 included
                ? ShapePath(RoundedRect{QRectF(c.x() - hw, c.y() - hh, 2 * hw, 2 * hh), 0})
                : ShapePath(Polygon{{c - hw * u - hh * v, c + hw * u - hh * v, c + hw * u + hh * v,
                                     c - hw * u + hh * v}});
            scene.elements.append(Shape{plate, text->backing, std::nullopt});
            for (Text &line : placed)
                line.backing.reset();
        }
        for (const Text &line : placed)
            scene.elements.append(line);
    }
    return scene;
}

RenderScene RenderScene::buildForKind(const MermaidDiagram &diagram, const RenderTheme &theme,
                                      const TextMeasure &measure, const DiagramSpacing &spacing)
{
    return DiagramLayoutEngine::layoutAndBuild<RenderScene>(
        diagram, measure, spacing,
        [&](const auto &layout) { return buildRenderScene(layout, theme, measure); },
        RenderScene::assemble({}, {}, theme.canvas, measure));
}

RenderScene RenderScene::build(const MermaidDiagram &diagram, const RenderTheme &theme,
                               const TextMeasure &measure, const DiagramSpacing &spacing)
{
    const double t = spacing.textScale();
    RenderScene scene = DiagramLayoutEngine::withSpacingTextScale(
        spacing, measure,
        [&](const TextMeasure &m) { return buildForKind(diagram, theme, m, spacing); });
    if (t != 1.0) {
        for (Element &element : scene.elements)
            if (Text *text = std::get_if<Text>(&element))
                text->fontSize *= t;
    }
    return scene;
}

QPointF pointAlong(const QList<QPointF> &points, double fraction)
{
    return DiagramGeometry::polylinePointAtFraction(points, fraction);
}

QSizeF estimatedTextSize(const QString &text)
{
    const qsizetype characters = std::max<qsizetype>(1, DiagramText::characterCount(text));
    return QSizeF(6.0 * double(characters), 14);
}

QPointF estimatedTextOrigin(const QString &text, const QPointF &center)
{
    return QPointF(center.x() - estimatedTextSize(text).width() / 2, center.y() - 7);
}

} // namespace ZuvedovIdovev
