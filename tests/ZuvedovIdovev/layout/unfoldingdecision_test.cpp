#include "ZuvedovIdovev/layout/clustercontext.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/scopereduction.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace unfoldingdecision_test {

// The decision taken the slow way: every pass reduces the scope in full and searches its chart by
// id. The decision itself works on numbers; both must open the same subgraphs.
QSet<QString> decideById(const ClusterContext &context)
{
    QHash<QString, int> vertex;
    QList<std::pair<int, int>> arcs;
    auto vertexOf = [&vertex](const QString &id) {
        if (!vertex.contains(id))
            vertex.insert(id, int(vertex.size()));
        return vertex.value(id);
    };
    for (const auto &e : context.chart.edges) {
        const int a = vertexOf(e.from);
        arcs.append({a, vertexOf(e.to)});
    }
    const QList<int> component = stronglyConnectedComponents(int(vertex.size()), arcs);

    ClusterContext working = context;
    working.unfolded.clear();
    QList<std::optional<QString>> work{std::nullopt};
    QSet<QString> queued;
    for (qsizetype w = 0; w < work.size(); ++w) {
        for (;;) {
            const ReducedScope reduced = reduceScope(working, work[w], context.chart.direction);
            QList<QString> ids;
            for (const auto &n : reduced.chart.nodes)
                ids.append(n.id);
            QList<IdPair> ends;
            for (const auto &e : reduced.chart.edges)
                ends.append({e.from, e.to});
            QList<qsizetype> back = findBackEdges(ids, ends).values();
            std::sort(back.begin(), back.end());
            std::optional<qsizetype> offending;
            for (qsizetype k : back) {
                for (qsizetype origin : reduced.origins[k])
                    if (component[arcs[origin].first] != component[arcs[origin].second])
                        offending = k;
                if (offending)
                    break;
            }
            if (!offending)
                break;
            const auto &e = reduced.chart.edges[*offending];
            const auto path = shortestPath(e.to, e.from, reduced.chart.edges);
            if (!path)
                break;
            const auto box = std::find_if(path->cbegin(), path->cend(), [&](const QString &id) {
                return reduced.boxes.contains(id) && context.subByID.contains(id) && !working.unfolded.contains(id)
                       && subgraphHoldsNodes(id, working);
            });
            if (box == path->cend())
                break;
            working.unfolded.insert(*box);
        }
        for (const auto &box : reduceScope(working, work[w], context.chart.direction).boxes)
            if (!queued.contains(box)) {
                queued.insert(box);
                work.append(box);
            }
    }
    return working.unfolded;
}

// A seeded chart with nested subgraphs and cycles; some name subgraphs like nodes, use ids spelled
// like the layout's placeholders, or let subgraphs list their ancestors.
Flowchart randomChart(quint32 seed)
{
    QRandomGenerator random(seed);
    const bool large = seed > 110;
    const int n = large ? 200 : 4 + int(random.bounded(18));
    const int s = large ? 40 : 1 + int(random.bounded(7));
    // 1: subgraph named like a node, 2: placeholder-like id, 3: loops, 4: members naming nothing
    const int awkward = int(random.bounded(5));
    auto nodeName = [&](int i) {
        if (awkward == 2 && i == 0)
            return QStringLiteral("\u00A7sub:S0");
        return QStringLiteral("n%1").arg(i);
    };
    auto subName = [&](int k) { return awkward == 1 && k == 0 ? nodeName(1) : QStringLiteral("S%1").arg(k); };
    Flowchart c;
    for (int i = 0; i < n; ++i)
        c.nodes.append({nodeName(i), nodeName(i), Flowchart::NodeShape::rectangle});
    for (int k = 0; k < s; ++k) {
        Flowchart::Subgraph g{subName(k), subName(k), {}, {}, std::nullopt};
        for (int i = 0; i < n; ++i)
            if (random.bounded(large ? 15 : 3) == 0)
                g.nodeIDs.append(nodeName(i));
        for (int j = awkward == 3 ? 0 : k + 1; j < s; ++j)
            if (random.bounded(large ? 25 : s + 1) == 0)
                g.childIDs.append(subName(j));
        if (awkward == 4 && random.bounded(2) == 0) {
            g.nodeIDs.append(QStringLiteral("ghost%1").arg(k));
            g.childIDs.append(QStringLiteral("nowhere%1").arg(k));
        }
        c.subgraphs.append(g);
    }
    const int m = large ? 500 : int(random.bounded(3 * n));
    auto anyId = [&]() {
        return random.bounded(8) == 0 ? subName(int(random.bounded(s))) : nodeName(int(random.bounded(n)));
    };
    for (int k = 0; k < m; ++k) {
        Flowchart::Edge e;
        e.from = anyId();
        e.to = anyId();
        c.edges.append(e);
    }
    return c;
}

TEST(UnfoldingDecision, NumberedPassesOpenWhatPassesByIdOpen)
{
    int opening = 0;
    for (quint32 seed = 1; seed <= 120; ++seed) {
        const Flowchart c = randomChart(seed);
        const ClusterContext context = buildClusterContext(c.direction, c.nodes, c.edges, c.subgraphs);
        const QSet<QString> expected = decideById(context);
        EXPECT_EQ(context.unfolded, expected) << "seed " << seed;
        EXPECT_EQ(chooseUnfoldedSubgraphs(context), expected) << "seed " << seed;
        opening += expected.isEmpty() ? 0 : 1;
    }
    // The charts must exercise the decision, not only its way out.
    EXPECT_GT(opening, 30);
}

// Each id's enclosing subgraphs, made once per subgraph and shared down the containment, equal
// the guarded walk up from the id itself.
TEST(ClusterContext, EnclosingSubgraphsMatchTheWalkUp)
{
    qsizetype deep = 0;
    for (quint32 seed = 1; seed <= 120; ++seed) {
        const Flowchart c = randomChart(seed);
        const ClusterContext context = buildClusterContext(c.direction, c.nodes, c.edges, c.subgraphs);
        QSet<QString> ids;
        for (const auto &node : c.nodes)
            ids.insert(node.id);
        for (const auto &sub : c.subgraphs)
            ids.insert(sub.id);
        for (const auto &e : c.edges)
            ids.insert(e.from);
        EXPECT_EQ(qsizetype(context.ancestors.size()), ids.size()) << "seed " << seed;
        for (const auto &id : std::as_const(ids)) {
            QList<QString> walked;
            for (const auto &entry : containmentChain(id, context))
                if (entry)
                    walked.append(*entry);
            EXPECT_EQ(context.ancestors.value(id), walked) << "seed " << seed << " id " << id.toStdString();
            deep = std::max(deep, walked.size());
        }
    }
    EXPECT_GE(deep, 3);
}

// Edges merge in a reduced scope only when they differ in nothing but their ends: each field of
// the style sets an edge apart, a missing label differs from an empty one.
TEST(ScopeReduction, EdgeStylesTellEdgesApartByEverythingButTheirEnds)
{
    auto make = [](const char *from, const char *to) {
        Flowchart::Edge e;
        e.from = QString::fromUtf8(from);
        e.to = QString::fromUtf8(to);
        return e;
    };
    QList<Flowchart::Edge> edges;
    edges.append(make("a", "b"));                      // 0
    edges.append(make("c", "d"));                      // same style as 0
    Flowchart::Edge labelled = make("a", "b");
    labelled.label = QStringLiteral("go");
    edges.append(labelled);                            // 2
    Flowchart::Edge empty = make("a", "b");
    empty.label = QString();
    edges.append(empty);                               // 3: empty label, not none
    Flowchart::Edge otherLabel = labelled;
    otherLabel.from = QStringLiteral("x");
    edges.append(otherLabel);                          // same style as 2
    const QList<std::function<void(Flowchart::Edge &)>> changes{
        [](Flowchart::Edge &e) { e.dashed = true; },
        [](Flowchart::Edge &e) { e.hasArrow = true; },
        [](Flowchart::Edge &e) { e.backArrow = true; },
        [](Flowchart::Edge &e) { e.head = Flowchart::Edge::Head::circle; },
        [](Flowchart::Edge &e) { e.thick = true; },
        [](Flowchart::Edge &e) { e.invisible = true; },
        [](Flowchart::Edge &e) { e.length = 3; },
    };
    for (const auto &change : changes) {
        Flowchart::Edge e = make("p", "q");
        change(e);
        edges.append(e);
        e.from = QStringLiteral("r");
        edges.append(e);
    }
    const QList<qsizetype> styles = edgeStyles(edges);
    QList<qsizetype> expected{0, 0, 2, 3, 2};
    for (qsizetype k = 0; k < changes.size(); ++k)
        expected << 5 + 2 * k << 5 + 2 * k;
    EXPECT_EQ(styles, expected);
}

// The index the context makes while it builds holds what indexing the finished context holds:
// the same ids, containers, chains and edge ends, whatever numbers they get.
TEST(ClusterContext, IndexMatchesIndexingTheFinishedContext)
{
    for (quint32 seed = 1; seed <= 120; ++seed) {
        const Flowchart c = randomChart(seed);
        const ClusterContext context = buildClusterContext(c.direction, c.nodes, c.edges, c.subgraphs);
        const ClusterIndex &built = context.index;
        const ClusterIndex fresh = indexCluster(context);
        auto name = [](const ClusterIndex &index, int i) { return i < 0 ? QStringLiteral("<none>") : index.names[i]; };
        auto names = [](const ClusterIndex &index, const QList<int> &numbers) {
            QList<QString> out;
            for (int i : numbers)
                out.append(index.names[i]);
            return out;
        };
        ASSERT_EQ(QSet<QString>(built.names.cbegin(), built.names.cend()),
                  QSet<QString>(fresh.names.cbegin(), fresh.names.cend())) << "seed " << seed;
        ASSERT_EQ(built.names.size(), fresh.names.size()) << "seed " << seed;
        for (qsizetype i = 0; i < built.names.size(); ++i) {
            const QString &id = built.names[i];
            ASSERT_EQ(built.indexOf.value(id, -1), int(i));
            const int j = fresh.indexOf.value(id);
            EXPECT_EQ(name(built, built.parent[i]), name(fresh, fresh.parent[j])) << "seed " << seed;
            EXPECT_EQ(names(built, built.ancestors[i]), names(fresh, fresh.ancestors[j])) << "seed " << seed;
        }
        ASSERT_EQ(built.edgeFrom.size(), c.edges.size());
        ASSERT_EQ(built.edgeLCA.size(), c.edges.size());
        for (qsizetype e = 0; e < c.edges.size(); ++e) {
            EXPECT_EQ(name(built, built.edgeFrom[e]), name(fresh, fresh.edgeFrom[e])) << "seed " << seed;
            EXPECT_EQ(name(built, built.edgeTo[e]), name(fresh, fresh.edgeTo[e])) << "seed " << seed;
            EXPECT_EQ(name(built, built.edgeLCA[e]), name(fresh, fresh.edgeLCA[e])) << "seed " << seed;
            EXPECT_EQ(context.edgeLCA[e], lowestCommonSubgraph(c.edges[e].from, c.edges[e].to, context))
                << "seed " << seed;
        }
        EXPECT_EQ(built.containments, fresh.containments);
    }
}

} // namespace unfoldingdecision_test
