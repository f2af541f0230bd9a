#include "ZuvedovIdovev/layout/charts/wardleylayout.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// Buckets of a uniform grid over the canvas, so that a label candidate meets only the lines,
// points and labels near it. Entries outside the grid fall into its border buckets.
class BucketGrid
{
public:
    BucketGrid(const QRectF &area, double cell)
        : m_area(area), m_cell(cell),
          m_columns(std::max<qsizetype>(qsizetype(area.width() / cell) + 1, 1)),
          m_rows(std::max<qsizetype>(qsizetype(area.height() / cell) + 1, 1)),
          m_buckets(m_columns * m_rows)
    {
    }

    void insert(const QRectF &box, qsizetype item)
    {
        forEachBucket(box, [&](QList<qsizetype> &bucket) { bucket.append(item); });
    }

    // Every item whose box shares a bucket with `box`, each once.
    template<typename Visit>
    void query(const QRectF &box, QList<quint32> &stamps, quint32 stamp, Visit visit)
    {
        forEachBucket(box, [&](QList<qsizetype> &bucket) {
            for (const qsizetype item : bucket) {
                if (stamps[item] == stamp)
                    continue;
                stamps[item] = stamp;
                visit(item);
            }
        });
    }

private:
    qsizetype column(double x) const
    {
        const double cell = std::floor((x - m_area.left()) / m_cell);
        if (!(cell >= 0))
            return 0;
        return cell >= double(m_columns) ? m_columns - 1 : qsizetype(cell);
    }
    qsizetype row(double y) const
    {
        const double cell = std::floor((y - m_area.top()) / m_cell);
        if (!(cell >= 0))
            return 0;
        return cell >= double(m_rows) ? m_rows - 1 : qsizetype(cell);
    }

    template<typename Each>
    void forEachBucket(const QRectF &box, Each each)
    {
        const qsizetype lastRow = row(box.bottom());
        const qsizetype lastColumn = column(box.right());
        for (qsizetype r = row(box.top()); r <= lastRow; ++r) {
            for (qsizetype c = column(box.left()); c <= lastColumn; ++c)
                each(m_buckets[r * m_columns + c]);
        }
    }

    QRectF m_area;
    double m_cell;
    qsizetype m_columns;
    qsizetype m_rows;
    QList<QList<qsizetype>> m_buckets;
};

QRectF boundsOf(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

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

    const QRectF canvas(0, 0, plot.right() + 14, plot.bottom() + 14);
    constexpr double bucket = 40;
    BucketGrid segmentGrid(canvas, bucket);
    for (qsizetype i = 0; i < segments.size(); ++i)
        segmentGrid.insert(boundsOf(segments[i].first, segments[i].second), i);
    BucketGrid pointGrid(canvas, bucket);
    for (qsizetype i = 0; i < obstaclePoints.size(); ++i)
        pointGrid.insert(QRectF(obstaclePoints[i], QSizeF(0, 0)), i);
    BucketGrid labelGrid(canvas, bucket);
    QList<QRectF> placed;
    QList<quint32> segmentStamps(segments.size(), 0);
    QList<quint32> pointStamps(obstaclePoints.size(), 0);
    QList<quint32> labelStamps(map.components.size(), 0);
    quint32 stamp = 0;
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
            bool excluded = false;
            labelGrid.query(grown, labelStamps, ++stamp, [&](qsizetype other) {
                excluded = excluded || DiagramGeometry::intersects(grown, placed[other]);
            });
            if (excluded)
                continue;
            double score = 3 * c;
            const QRectF inset = candidate.adjusted(1, 1, -1, -1);
            segmentGrid.query(inset, segmentStamps, stamp, [&](qsizetype i) {
                score += 2 * DiagramGeometry::clippedSegmentLength(segments[i].first,
                                                                   segments[i].second, inset);
            });
            pointGrid.query(candidate.adjusted(-5, -5, 5, 5), pointStamps, stamp, [&](qsizetype i) {
                const QPointF &other = obstaclePoints[i];
                if (other != p
                    && DiagramGeometry::intersects(QRectF(other.x() - 5, other.y() - 5, 10, 10),
                                                   candidate))
                    score += 40;
            });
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
        labelGrid.insert(*best, placed.size());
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
