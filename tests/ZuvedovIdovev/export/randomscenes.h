#pragma once

#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtCore/QRandomGenerator>

// Seeded random render scenes of every element kind, for round-trip and consumer checks.
namespace RandomScenes {

using namespace ZuvedovIdovev;

inline double coordinate(QRandomGenerator &random) { return random.bounded(4000) / 7.0 - 50; }

inline DiagramColor color(QRandomGenerator &random)
{
    return DiagramColor(random.bounded(1.0), random.bounded(1.0), random.bounded(1.0), random.bounded(1.0));
}

inline QString text(QRandomGenerator &random)
{
    static const QString pieces[] = {u"a"_qs, u"<"_qs, u"&amp;"_qs, u"\""_qs, u"'"_qs, u"\n"_qs, u"\u00E9"_qs,
                                     u"\U0001F600"_qs, u"\u0007"_qs, u" "_qs, u"Node"_qs, u"\uFFFE"_qs};
    QString out;
    const int n = int(random.bounded(8));
    for (int i = 0; i < n; ++i)
        out += pieces[random.bounded(int(std::size(pieces)))];
    return out;
}

inline QList<QPointF> points(QRandomGenerator &random, int most)
{
    QList<QPointF> out;
    const int n = int(random.bounded(most + 1));
    for (int i = 0; i < n; ++i)
        out.append({coordinate(random), coordinate(random)});
    return out;
}

inline RenderScene scene(quint32 seed, int elements)
{
    QRandomGenerator random(seed);
    RenderScene scene{QSizeF(random.bounded(600), random.bounded(400)), color(random), {}};
    for (int i = 0; i < elements; ++i) {
        const std::optional<DiagramColor> fill = random.bounded(2) ? std::optional(color(random)) : std::nullopt;
        const std::optional<RenderScene::Stroke> stroke =
            random.bounded(2) ? std::optional(RenderScene::Stroke{color(random), random.bounded(5.0), bool(random.bounded(2))})
                              : std::nullopt;
        const QRectF rect(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        switch (random.bounded(6)) {
        case 0:
            scene.elements.append(RenderScene::Shape{RenderScene::RoundedRect{rect, random.bounded(8.0) - 2}, fill, stroke});
            break;
        case 1:
            scene.elements.append(RenderScene::Shape{RenderScene::Ellipse{rect}, fill, stroke});
            break;
        case 2:
            scene.elements.append(RenderScene::Shape{RenderScene::Polygon{points(random, 6)}, fill, stroke});
            break;
        case 3: {
            RenderScene::Path path;
            for (const QPointF &p : points(random, 5)) {
                switch (random.bounded(4)) {
                case 0: path.verbs.append(RenderScene::Move{p}); break;
                case 1: path.verbs.append(RenderScene::Line{p}); break;
                case 2: path.verbs.append(RenderScene::Quad{p, {coordinate(random), coordinate(random)}}); break;
                default: path.verbs.append(RenderScene::Close{});
                }
            }
            if (!path.verbs.isEmpty() && !std::holds_alternative<RenderScene::Move>(path.verbs.first()))
                path.verbs.prepend(RenderScene::Move{{0, 0}});
            scene.elements.append(RenderScene::Shape{path, fill, stroke});
            break;
        }
        case 4:
            scene.elements.append(RenderScene::Polyline{points(random, 5), {color(random), random.bounded(4.0), bool(random.bounded(2))},
                                                        bool(random.bounded(2)), bool(random.bounded(2))});
            break;
        default: {
            RenderScene::Text t;
            t.string = text(random);
            t.center = {coordinate(random), coordinate(random)};
            t.fontSize = 6 + random.bounded(20.0);
            t.weight = RenderScene::FontWeight(random.bounded(3));
            t.color = color(random);
            t.backing = fill;
            t.rotation = random.bounded(3) == 0 ? random.bounded(6.3) - 3.15 : 0;
            scene.elements.append(t);
        }
        }
    }
    return scene;
}

} // namespace RandomScenes
