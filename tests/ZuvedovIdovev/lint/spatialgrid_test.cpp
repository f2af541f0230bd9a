#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/lint/spatialgrid.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ZuvedovIdovev;

namespace {

bool meet(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Rectangles on a coarse lattice so that many touch exactly; points, slivers and a few that
// span the whole field (too many cells to file).
QList<QRectF> randomRects(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    QList<QRectF> rects;
    for (int i = 0; i < count; ++i) {
        const double x = 5.0 * random.bounded(200), y = 5.0 * random.bounded(200);
        switch (random.bounded(6)) {
        case 0: rects.append(QRectF(x, y, 0, 0)); break;
        case 1: rects.append(QRectF(x, y, 5.0 * random.bounded(60), 0)); break;
        case 2: rects.append(QRectF(x, y, 0, 5.0 * random.bounded(60))); break;
        case 3: rects.append(QRectF(-10, y, 1200, 1200)); break;
        default: rects.append(QRectF(x, y, 5.0 * random.bounded(8), 5.0 * random.bounded(8))); break;
        }
    }
    return rects;
}

} // namespace

TEST(SpatialGrid, QueriesAndPairsMatchAFullWalk)
{
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const QList<QRectF> rects = randomRects(seed, 300 + int(seed) * 40);
        const SpatialGrid grid(rects);
        std::set<std::pair<qsizetype, qsizetype>> expected, got;
        for (qsizetype a = 0; a < rects.size(); ++a)
            for (qsizetype b = a + 1; b < rects.size(); ++b)
                if (meet(rects[a], rects[b]))
                    expected.insert({a, b});
        qsizetype visits = 0;
        grid.forEachMeetingPair([&](qsizetype a, qsizetype b) {
            ++visits;
            EXPECT_LT(a, b);
            got.insert({a, b});
        });
        EXPECT_EQ(visits, qsizetype(got.size())) << "seed " << seed << ": a pair was visited twice";
        EXPECT_EQ(got, expected) << "seed " << seed;

        for (qsizetype q = 0; q < rects.size(); q += 7) {
            std::vector<qsizetype> walk;
            for (qsizetype i = 0; i < rects.size(); ++i)
                if (meet(rects[i], rects[q]))
                    walk.push_back(i);
            EXPECT_EQ(grid.query(rects[q]), walk) << "seed " << seed << " query " << q;
        }
    }
}

TEST(SpatialGrid, EmptyGridHasNoPairsOrHits)
{
    const SpatialGrid grid({});
    int visits = 0;
    grid.forEachMeetingPair([&](qsizetype, qsizetype) { ++visits; });
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(grid.query(QRectF(0, 0, 10, 10)).empty());
}

namespace {

// The doubled-run and crossing rules written as the plain pairwise walk over edges and segments.
QStringList walkedFindings(const DiagramScene &scene)
{
    QStringList out;
    const auto &edges = scene.edges;
    for (qsizetype i = 0; i < edges.size(); ++i)
        for (qsizetype j = i + 1; j < edges.size(); ++j) {
            const auto &a = edges[i].polyline, &b = edges[j].polyline;
            if (a.size() < 2 || b.size() < 2)
                continue;
            double tolerance = 0.5;
            for (const QPointF &p : {a.first(), a.last()})
                for (const QPointF &q : {b.first(), b.last()})
                    if (std::hypot(p.x() - q.x(), p.y() - q.y()) < 1)
                        tolerance = 8;
            bool doubled = false;
            for (qsizetype s = 0; s + 1 < a.size() && !doubled; ++s)
                for (qsizetype t = 0; t + 1 < b.size() && !doubled; ++t) {
                    const QPointF a1 = a[s], a2 = a[s + 1], b1 = b[t], b2 = b[t + 1];
                    double overlap = 0;
                    if (std::abs(a1.y() - a2.y()) < 0.5 && std::abs(b1.y() - b2.y()) < 0.5 && std::abs(a1.y() - b1.y()) < 1)
                        overlap = std::min(std::max(a1.x(), a2.x()), std::max(b1.x(), b2.x()))
                            - std::max(std::min(a1.x(), a2.x()), std::min(b1.x(), b2.x()));
                    else if (std::abs(a1.x() - a2.x()) < 0.5 && std::abs(b1.x() - b2.x()) < 0.5
                             && std::abs(a1.x() - b1.x()) < 1)
                        overlap = std::min(std::max(a1.y(), a2.y()), std::max(b1.y(), b2.y()))
                            - std::max(std::min(a1.y(), a2.y()), std::min(b1.y(), b2.y()));
                    doubled = overlap > tolerance;
                }
            if (doubled)
                out.append(u"edges #"_qs + QString::number(i) + u" and #" + QString::number(j)
                           + u" run doubled on a shared line (overlapping connectors)");
        }
    qint64 crossings = 0;
    for (qsizetype i = 0; i < edges.size(); ++i)
        for (qsizetype j = i + 1; j < edges.size(); ++j)
            if (DiagramLayoutLinter::polylinesCross(edges[i].polyline, edges[j].polyline))
                ++crossings;
    const qint64 budget = edges.size() < 6 ? 2 : qint64(edges.size()) / 3;
    if (crossings > budget)
        out.append(QString::number(crossings) + u" edge crossings (budget " + QString::number(budget) + u')');
    return out;
}

} // namespace

// Routes on a coarse lattice: many runs share a line, touch at ends, overlap by a fraction of a
// point or cross; the linter's candidate search must find exactly what the full walk finds.
TEST(LinterCandidates, DoubledRunsAndCrossingsMatchTheFullWalk)
{
    for (quint32 seed = 1; seed <= 8; ++seed) {
        QRandomGenerator random(seed);
        DiagramScene scene;
        scene.name = u"flowchart"_qs;
        scene.size = {600, 600};
        for (int e = 0; e < 60; ++e) {
            QList<QPointF> points{{20.0 * random.bounded(12), 20.0 * random.bounded(12)}};
            for (int k = int(random.bounded(4)) + 1; k > 0; --k) {
                QPointF next = points.last();
                const double step = 20.0 * (int(random.bounded(9)) - 4) + (random.bounded(4) == 0 ? 0.3 : 0.0);
                if (k % 2)
                    next.rx() += step;
                else
                    next.ry() += step;
                points.append(next);
            }
            scene.edges.append({points, std::nullopt});
        }
        QStringList linted;
        for (const auto &v : DiagramLayoutLinter::lint(scene))
            if (v.kind == u"edges-doubled" || v.kind == u"edge-crossings")
                linted.append(v.detail);
        const QStringList walked = walkedFindings(scene);
        EXPECT_EQ(linted, walked) << "seed " << seed;
        EXPECT_GT(walked.filter(u"doubled"_qs).size(), 3) << "seed " << seed << " has too few doubled runs to test";
        EXPECT_TRUE(walked.last().contains(u"crossings"_qs)) << "seed " << seed;
    }
}
