#include "ZuvedovIdovev/layout/charts/wardleylayout.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

WardleyLayout layoutWardley(const WardleyMap &map, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    WardleyLayout layout;
    layout.title = map.title;
    const double top = map.title ? 14 + 26 * s : 14;
    const QRectF plot(14 + 24 * s, top, 560 * s, 400 * s);
    layout.plotFrame = plot;
    layout.bands = {{plot.left(), QStringLiteral("Genesis")},
                    {plot.left() + 0.25 * plot.width(), QStringLiteral("Custom Built")},
                    {plot.left() + 0.5 * plot.width(), QStringLiteral("Product (+rental)")},
                    {plot.left() + 0.75 * plot.width(), QStringLiteral("Commodity (+utility)")}};

    QHash<QString, QPointF> points;
    QList<QString> pointOrder;
    for (const WardleyMap::Component &component : map.components) {
        if (!points.contains(component.name))
            pointOrder.append(component.name);
        points.insert(component.name,
                      QPointF(plot.left() + plot.width() * component.evolution,
                              plot.top() + plot.height() * (1 - component.visibility)));
    }
    for (const WardleyMap::Link &link : map.links) {
        const auto from = points.constFind(link.from);
        const auto to = points.constFind(link.to);
        if (from != points.cend() && to != points.cend())
            layout.links.append({*from, *to, link.isFlow});
    }
    for (const WardleyMap::Evolve &evolve : map.evolves) {
        const auto from = points.constFind(evolve.name);
        if (from != points.cend())
            layout.evolves.append(
                {*from, QPointF(plot.left() + plot.width() * evolve.target, from->y())});
    }

    QList<std::pair<QPointF, QPointF>> segments;
    for (const WardleyLayout::Link &link : layout.links)
        segments.append({link.from, link.to});
    for (const WardleyLayout::Evolve &evolve : layout.evolves)
        segments.append({evolve.from, evolve.to});
    QList<QPointF> obstaclePoints;
    for (const QString &name : pointOrder)
        obstaclePoints.append(points.value(name));

    QList<QRectF> placed;
    for (const WardleyMap::Component &component : map.components) {
        const QPointF p = points.value(component.name);
        const QSizeF measured = measure(component.name, 10.5);
        const double w = measured.width();
        const double h = measured.height();
        const QPointF origins[] = {{p.x() + 7, p.y() - h - 4}, {p.x() + 7, p.y() + 4},
                                   {p.x() - w / 2, p.y() - h - 8}, {p.x() - w / 2, p.y() + 8},
                                   {p.x() - w - 7, p.y() - h - 4}, {p.x() - w - 7, p.y() + 4},
                                   {p.x() + 9, p.y() - h / 2}, {p.x() - w - 9, p.y() - h / 2}};
        std::optional<QRectF> best;
        double bestScore = 0;
        for (int c = 0; c < 8; ++c) {
            const QPointF origin = origins[c];
            const double x = std::min(std::max(origin.x(), 1.0), plot.right() + 14 - w);
            const double y = std::min(std::max(origin.y(), 1.0), plot.bottom() + 14 - h);
            const QRectF candidate(x, y, w, h);
            const QRectF grown = candidate.adjusted(-2, -2, 2, 2);
            if (std::any_of(placed.cbegin(), placed.cend(),
                            [&](const QRectF &other) { return DiagramGeometry::intersects(grown, other); }))
                continue;
            double score = 3 * c;
            const QRectF inset = candidate.adjusted(1, 1, -1, -1);
            for (const auto &[a, b] : segments)
                score += 2 * DiagramGeometry::clippedSegmentLength(a, b, inset);
            for (const QPointF &other : obstaclePoints) {
                if (other == p)
                    continue;
                if (DiagramGeometry::intersects(QRectF(other.x() - 5, other.y() - 5, 10, 10), candidate))
                    score += 40;
            }
            if (x != origin.x() || y != origin.y())
                score += 10;
            if (!best || score < bestScore) {
                best = candidate;
                bestScore = score;
            }
        }
        if (!best)
            best = QRectF(std::min(plot.right() + 14 - w, std::max(1.0, p.x() + 7)), p.y() - h - 4,
                          w, h);
        placed.append(*best);
        WardleyLayout::Node node;
        node.name = component.name;
        node.center = p;
        node.isAnchor = component.isAnchor;
        node.inertia = component.inertia;
        if (component.decorator)
            node.decorator = WardleyMap::decoratorText(*component.decorator);
        node.labelFrame = *best;
        layout.nodes.append(node);
    }

    for (const WardleyMap::Note &note : map.notes) {
        const QSizeF measured = measure(note.text, 10.5);
        double x = plot.left() + plot.width() * note.evolution;
        x = std::max(x, measured.width() / 2 + 2);
        x = std::min(x, plot.right() + 14 - measured.width() / 2 - 2);
        layout.notes.append({note.text, QPointF(x, plot.top() + plot.height() * (1 - note.visibility))});
    }
    layout.size = {plot.right() + 14, plot.bottom() + 14 + 20 * s};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
