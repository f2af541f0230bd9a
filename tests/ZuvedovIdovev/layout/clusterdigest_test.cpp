#include "ZuvedovIdovev/layout/clusterlayout.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/layout/scopereduction.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>

#include "ZuvedovIdovev/layout/flowchartfixtures.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

// Digests of whole clustered layouts (node frames, routes, label points, containers and size), so
// that speed work on the scope-by-scope layout can show its drawings are unchanged: the digests
// are printed (run with --gtest_filter=ClusterDigest.* and compare the lines before and after a
// change) and each layout must come out the same when run again.

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using Dir = Flowchart::Direction;

namespace clusterdigest_test {

using flowchartfixtures::fakeMeasure;
using flowchartfixtures::edge;

Flowchart::Node node(const QString &id) { return {id, QStringLiteral("Step ") + id, Flowchart::NodeShape::rectangle}; }

// Takes a whole layout or one scope's result.
template<typename Layout>
QByteArray digest(const Layout &layout)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Millipoints: exact enough to see any real change, blind to the last bits of a double.
    auto number = [&hash](double v) {
        const qint64 q = std::isfinite(v) ? std::llround(v * 1000) : std::numeric_limits<qint64>::min();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&q), sizeof q));
    };
    auto text = [&hash](const QString &s) {
        const QByteArray bytes = s.toUtf8();
        hash.addData(QByteArrayView(bytes.constData(), bytes.size() + 1));
    };
    auto rect = [&number](const QRectF &r) {
        number(r.x());
        number(r.y());
        number(r.width());
        number(r.height());
    };
    number(layout.size.width());
    number(layout.size.height());
    for (const auto &n : layout.nodes) {
        text(n.id);
        rect(n.frame);
    }
    for (const auto &e : layout.edges) {
        number(double(e.points.size()));
        for (const auto &p : e.points) {
            number(p.x());
            number(p.y());
        }
        number(e.start.x());
        number(e.start.y());
        number(e.end.x());
        number(e.end.y());
        text(e.label.value_or(QStringLiteral("-")));
        number(e.labelPoint ? e.labelPoint->x() : -1e9);
        number(e.labelPoint ? e.labelPoint->y() : -1e9);
    }
    for (const auto &c : layout.containers) {
        text(c.id);
        rect(c.frame);
        number(c.depth);
    }
    return hash.result().toHex().left(16);
}

// Random charts with nested, open and closed subgraphs, containment loops, shared members, edges
// to subgraph ids and cycles, as the cluster tests make them.
Flowchart randomClusteredChart(quint32 seed)
{
    QRandomGenerator random(seed);
    const bool large = seed > 40;
    const int n = large ? 250 : 4 + int(random.bounded(16));
    const int s = large ? 40 : 1 + int(random.bounded(6));
    Flowchart c;
    c.direction = Dir(random.bounded(4));
    for (int i = 0; i < n; ++i)
        c.nodes.append(node(QStringLiteral("n%1").arg(i)));
    for (int k = 0; k < s; ++k) {
        Flowchart::Subgraph g{QStringLiteral("S%1").arg(k), QStringLiteral("Group %1").arg(k), {}, {}, std::nullopt};
        for (int i = 0; i < n; ++i)
            if (random.bounded(large ? 20 : 3) == 0)
                g.nodeIDs.append(QStringLiteral("n%1").arg(i));
        for (int j = 0; j < s; ++j)
            if (random.bounded(large ? 30 : s + 2) == 0)
                g.childIDs.append(QStringLiteral("S%1").arg(j));
        if (random.bounded(5) == 0)
            g.direction = Dir(random.bounded(4));
        c.subgraphs.append(g);
    }
    const int m = large ? 500 : int(random.bounded(3 * n));
    auto anyId = [&]() {
        return random.bounded(6) == 0 ? QStringLiteral("S%1").arg(random.bounded(s))
                                      : QStringLiteral("n%1").arg(random.bounded(n));
    };
    for (int k = 0; k < m; ++k) {
        auto e = edge(anyId(), anyId(), random.bounded(4) == 0 ? std::optional<QString>(QStringLiteral("lab")) : std::nullopt);
        e.invisible = random.bounded(10) == 0;
        c.edges.append(e);
    }
    return c;
}

// The benchmark's charts: a quarter each of a random digraph with cycles, a tree, a grid and hubs;
// with `nested`, runs of 8 nodes form subgraphs and runs of three of those enclosing ones.
Flowchart benchmarkChart(int edgeCount, bool nested)
{
    QRandomGenerator random{quint32(edgeCount)};
    int nodes = 0;
    Flowchart c;
    auto add = [&c, &random](int a, int b) {
        c.edges.append(edge(QStringLiteral("n%1").arg(a), QStringLiteral("n%1").arg(b),
                            random.bounded(6) == 0 ? std::optional<QString>(QStringLiteral("go %1").arg(c.edges.size()))
                                                   : std::nullopt));
    };
    const int quarter = edgeCount / 4;
    const int randomNodes = std::max(4, quarter * 2 / 3);
    nodes += randomNodes;
    for (int i = 0; i < quarter; ++i)
        add(int(random.bounded(randomNodes)), int(random.bounded(randomNodes)));
    const int treeBase = nodes;
    nodes += quarter + 1;
    for (int i = 1; i <= quarter; ++i)
        add(treeBase + int(random.bounded(i)), treeBase + i);
    const int side = std::max(2, int(std::sqrt(quarter / 2.0)) + 1);
    const int gridBase = nodes;
    nodes += side * side;
    for (int r = 0; r < side && c.edges.size() < 3 * quarter; ++r)
        for (int col = 0; col < side && c.edges.size() < 3 * quarter; ++col) {
            if (col + 1 < side)
                add(gridBase + r * side + col, gridBase + r * side + col + 1);
            if (r + 1 < side && c.edges.size() < 3 * quarter)
                add(gridBase + r * side + col, gridBase + (r + 1) * side + col);
        }
    const int hubBase = nodes;
    const int leaves = std::max(1, (edgeCount - int(c.edges.size())) / 2);
    nodes += 3 + leaves;
    while (c.edges.size() < edgeCount) {
        const int leaf = hubBase + 3 + int(random.bounded(leaves));
        const int hub = hubBase + int(random.bounded(3));
        if (random.bounded(2) == 0)
            add(hub, leaf);
        else
            add(leaf, hub);
    }
    for (int i = 0; i < nodes; ++i)
        c.nodes.append(node(QStringLiteral("n%1").arg(i)));
    if (nested) {
        for (int o = 0; o * 24 < nodes; ++o) {
            Flowchart::Subgraph outer{QStringLiteral("o%1").arg(o), QStringLiteral("Group %1").arg(o), {}, {}, std::nullopt};
            for (int i = o * 3; i < o * 3 + 3 && i * 8 < nodes; ++i) {
                Flowchart::Subgraph inner{QStringLiteral("i%1").arg(i), QStringLiteral("Part %1").arg(i), {}, {}, std::nullopt};
                for (int k = i * 8; k < i * 8 + 8 && k < nodes; ++k)
                    inner.nodeIDs.append(QStringLiteral("n%1").arg(k));
                outer.childIDs.append(inner.id);
                c.subgraphs.append(inner);
            }
            c.subgraphs.append(outer);
        }
    }
    return c;
}

void expectStableDigest(const Flowchart &chart, const char *name)
{
    const QByteArray first = digest(layoutFlowchart(chart, fakeMeasure, DiagramSpacing{}));
    const QByteArray again = digest(layoutFlowchart(chart, fakeMeasure, DiagramSpacing{}));
    EXPECT_EQ(first, again) << name;
    std::printf("digest %s %s\n", name, first.constData());
}

TEST(ClusterDigest, BenchmarkCharts)
{
    for (int edges : {100, 250, 500})
        for (bool nested : {false, true})
            expectStableDigest(benchmarkChart(edges, nested),
                               QByteArray("bench-" + QByteArray::number(edges) + (nested ? "-nested" : "-flat")).constData());
}

TEST(ClusterDigest, RandomClusteredCharts)
{
    for (quint32 seed = 1; seed <= 44; ++seed)
        expectStableDigest(randomClusteredChart(seed), QByteArray("random-" + QByteArray::number(seed)).constData());
}

// The reductions the unfolding decision keeps must give the layout a fresh reduction gives, and
// must be ignored once the opened subgraphs change.
TEST(ClusterDigest, KeptReductionsMatchFreshOnes)
{
    QList<std::pair<QByteArray, Flowchart>> charts;
    for (quint32 seed = 1; seed <= 44; ++seed)
        charts.append({"random-" + QByteArray::number(seed), randomClusteredChart(seed)});
    charts.append({"bench-250-nested", benchmarkChart(250, true)});
    int opened = 0;
    int changed = 0;
    for (const auto &[name, chart] : charts) {
        const ClusterContext context = buildClusterContext(chart.direction, chart.nodes, chart.edges, chart.subgraphs);
        ASSERT_TRUE(context.reductions) << name.constData();
        ClusterContext fresh = context;
        fresh.reductions.reset();
        const auto layout = [&](const ClusterContext &c) {
            return digest(layoutClusterScope(c, std::nullopt, chart.direction, 0, fakeMeasure, DiagramSpacing{}));
        };
        EXPECT_EQ(layout(context), layout(fresh)) << name.constData();
        if (context.unfolded.isEmpty())
            continue;
        ++opened;
        // Closing the opened subgraphs again: the kept reductions no longer apply.
        ClusterContext closed = context;
        closed.unfolded.clear();
        ClusterContext closedFresh = fresh;
        closedFresh.unfolded.clear();
        const QByteArray closedDigest = layout(closed);
        EXPECT_EQ(closedDigest, layout(closedFresh)) << name.constData();
        changed += closedDigest != layout(context) ? 1 : 0;
    }
    EXPECT_GT(opened, 3);
    EXPECT_GT(changed, 0);  // closing must have made a difference somewhere
}

} // namespace clusterdigest_test
