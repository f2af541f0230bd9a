#include "ZuvedovIdovev/layout/coordinateassignment.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/layerassignment.h"
#include "ZuvedovIdovev/layout/layerordering.h"
#include "ZuvedovIdovev/layout/routefinishing.h"

#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

QList<IdPair> pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<IdPair> out;
    for (const auto &[a, b] : list)
        out.append({QString::fromUtf8(a), QString::fromUtf8(b)});
    return out;
}

QList<QString> ids(std::initializer_list<const char *> list)
{
    QList<QString> out;
    for (const char *s : list)
        out.append(QString::fromUtf8(s));
    return out;
}

QSet<qsizetype> indices(std::initializer_list<qsizetype> list) { return QSet<qsizetype>(list); }

// A random digraph over n nodes with about m edges, self-loops and cycles included.
QList<IdPair> randomEdges(QRandomGenerator &random, int n, int m, bool acyclic)
{
    QList<IdPair> edges;
    for (int i = 0; i < m; ++i) {
        int a = int(random.bounded(n));
        int b = int(random.bounded(n));
        if (acyclic) {
            if (a == b)
                continue;
            if (a > b)
                std::swap(a, b);
        }
        edges.append({QStringLiteral("n%1").arg(a), QStringLiteral("n%1").arg(b)});
    }
    return edges;
}

QList<QString> nodeNames(int n)
{
    QList<QString> out;
    for (int i = 0; i < n; ++i)
        out.append(QStringLiteral("n%1").arg(i));
    return out;
}

} // namespace

TEST(FindBackEdges, ExamplesDependOnlyOnInputOrder)
{
    struct Case
    {
        QList<QString> nodes;
        QList<IdPair> edges;
        QSet<qsizetype> back;
    };
    const Case cases[] = {
        {{}, pairs({{"A", "B"}, {"B", "A"}}), {}},
        {ids({"A", "B"}), pairs({{"A", "B"}, {"B", "A"}}), indices({1})},
        {ids({"B", "A"}), pairs({{"A", "B"}, {"B", "A"}}), indices({0})},
        {ids({"A"}), pairs({{"A", "A"}}), indices({0})},
        {ids({"A", "B"}), pairs({{"A", "B"}, {"A", "B"}, {"B", "A"}}), indices({2})},
        {ids({"A", "B", "C"}), pairs({{"A", "B"}, {"B", "C"}, {"C", "A"}}), indices({2})},
        {ids({"A", "B", "C"}), pairs({{"A", "B"}, {"A", "C"}, {"C", "B"}}), {}},
        // An id outside the list is searched when reached.
        {ids({"A"}), pairs({{"A", "X"}, {"X", "A"}}), indices({1})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findBackEdges(c.nodes, c.edges), c.back);
}

TEST(FindBackEdges, LongChainNeedsNoDeepRecursionAndLeavesAcyclicRest)
{
    const int n = 50000;
    QList<QString> nodes = nodeNames(n);
    QList<IdPair> edges;
    for (int i = 0; i + 1 < n; ++i)
        edges.append({nodes[i], nodes[i + 1]});
    edges.append({nodes.last(), nodes.first()});
    EXPECT_EQ(findBackEdges(nodes, edges), indices({n - 1}));

    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        const auto names = nodeNames(60);
        const auto all = randomEdges(random, 60, 200, false);
        const auto back = findBackEdges(names, all);
        QList<IdPair> kept;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (!back.contains(i))
                kept.append(all[i]);
        EXPECT_TRUE(findBackEdges(names, kept).isEmpty()) << round;
    }
}

TEST(OrderLayers, Examples)
{
    const Layers input{ids({"A", "B"}), {}, ids({"D", "C"})};
    EXPECT_EQ(orderLayers(input, pairs({{"A", "C"}, {"B", "D"}}), 2),
              (Layers{ids({"A", "B"}), ids({"C", "D"})}));
    EXPECT_EQ(orderLayers(input, pairs({{"A", "C"}, {"B", "D"}}), 0),
              (Layers{ids({"A", "B"}), ids({"D", "C"})}));
    // Layer 0 keeps its order even with predecessors; equal barycentres keep their order.
    EXPECT_EQ(orderLayers({ids({"B", "A"}), ids({"X", "Y"})},
                          pairs({{"Y", "B"}, {"A", "X"}, {"A", "Y"}}), 2),
              (Layers{ids({"B", "A"}), ids({"X", "Y"})}));
    // A node without predecessors keeps its own index as barycentre.
    EXPECT_EQ(orderLayers({ids({"A", "B", "C"}), ids({"P", "Q", "R"})}, pairs({{"C", "P"}, {"A", "R"}}), 1),
              (Layers{ids({"A", "B", "C"}), ids({"R", "Q", "P"})}));
}

TEST(AssignLayers, Examples)
{
    struct Case
    {
        QList<QString> nodes;
        QList<IdPair> edges;
        QHash<QString, int> layers;
    };
    const Case cases[] = {
        {ids({"a", "b"}), pairs({{"a", "b"}}), {{"a", 0}, {"b", 1}}},
        {ids({"a", "b", "c"}), {}, {{"a", 0}, {"b", 0}, {"c", 0}}},
        {ids({"a", "b", "c", "x"}), pairs({{"a", "b"}, {"b", "c"}, {"x", "c"}}),
         {{"a", 0}, {"b", 1}, {"c", 2}, {"x", 1}}},
        {ids({"a", "b", "c", "d"}), pairs({{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}}),
         {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 2}}},
        {ids({"a", "b", "c", "d", "e", "f", "g"}),
         pairs({{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}, {"e", "f"}}),
         {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 2}, {"e", 0}, {"f", 1}, {"g", 0}}},
        {ids({"a", "b", "c", "a"}), pairs({{"a", "a"}, {"a", "zz"}, {"a", "b"}, {"b", "c"}}),
         {{"a", 0}, {"b", 1}, {"c", 2}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(assignLayers(c.nodes, c.edges), c.layers);
}

TEST(AssignLayers, SpentWorkBudgetKeepsLongestPathLayers)
{
    const auto nodes = ids({"a", "b", "c", "x"});
    const auto edges = pairs({{"a", "b"}, {"b", "c"}, {"x", "c"}});
    const auto longest = longestPathLayers(nodes, edges);
    EXPECT_EQ(longest.value(QStringLiteral("x")), 0);
    EXPECT_EQ(assignLayers(nodes, edges, 0), longest);
    EXPECT_EQ(assignLayers(nodes, edges).value(QStringLiteral("x")), 1);
}

TEST(AssignLayers, RandomGraphsKeepEdgesDownwardAndFinishOnCycles)
{
    QRandomGenerator random(11);
    for (int round = 0; round < 30; ++round) {
        const int n = 20 + int(random.bounded(200));
        const auto names = nodeNames(n);
        const auto edges = randomEdges(random, n, int(random.bounded(500)) + 1, true);
        const auto layers = assignLayers(names, edges);
        ASSERT_EQ(layers.size(), n);
        for (const auto &[from, to] : edges)
            EXPECT_GE(layers.value(to) - layers.value(from), 1);
        // Cyclic input is a caller error, yet it must end and give every id a layer.
        const auto cyclic = randomEdges(random, n, 300, false);
        EXPECT_EQ(assignLayers(names, cyclic).size(), n);
    }
}

// Graphviz's rank assignment minimises the same total span; on acyclic inputs both must agree.
TEST(AssignLayers, TotalSpanMatchesGraphviz)
{
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dot.isEmpty())
        GTEST_SKIP() << "Graphviz is installed by scripts/setup-deps";
    QRandomGenerator random(23);
    for (int round = 0; round < 12; ++round) {
        const int n = 10 + int(random.bounded(60));
        const auto names = nodeNames(n);
        const auto edges = randomEdges(random, n, n + int(random.bounded(3 * n)), true);
        QString source = QStringLiteral("digraph G {\n node [shape=box,width=0.5,height=0.3,fixedsize=true];\n");
        for (const auto &name : names)
            source += QStringLiteral(" %1;\n").arg(name);
        for (const auto &[from, to] : edges)
            source += QStringLiteral(" %1 -> %2;\n").arg(from, to);
        source += QStringLiteral("}\n");
        QProcess process;
        process.start(dot, {QStringLiteral("-Tplain")});
        ASSERT_TRUE(process.waitForStarted());
        process.write(source.toUtf8());
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        std::map<QString, double> y;
        for (const auto &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
            const auto fields = line.split(u' ');
            if (fields.size() > 4 && fields[0] == u"node")
                y[fields[1]] = fields[3].toDouble();
        }
        // Plain output has y upwards; rank = index of the node's y among the distinct ys.
        std::set<double, std::greater<>> levels;
        for (const auto &[name, value] : y)
            levels.insert(value);
        std::map<double, int, std::greater<>> rankOf;
        for (double level : levels)
            rankOf[level] = int(rankOf.size());
        long dotSpan = 0;
        long ourSpan = 0;
        const auto ours = assignLayers(names, edges);
        for (const auto &[from, to] : edges) {
            dotSpan += rankOf[y[to]] - rankOf[y[from]];
            ourSpan += ours.value(to) - ours.value(from);
        }
        EXPECT_EQ(ourSpan, dotSpan) << round;
    }
}

TEST(AssignCoordinates, Examples)
{
    EXPECT_TRUE(assignCoordinates({}, {}, {}, {}, 10).isEmpty());
    const auto row = assignCoordinates({ids({"A", "B"})}, {}, {{"A", 40}, {"B", 60}}, {}, 10);
    EXPECT_EQ(row.value(QStringLiteral("A")), 0);
    EXPECT_EQ(row.value(QStringLiteral("B")), 60);
    const auto column =
        assignCoordinates({ids({"A"}), ids({"B"})}, pairs({{"A", "B"}}), {{"A", 30}, {"B", 90}}, {}, 10);
    EXPECT_EQ(column.value(QStringLiteral("A")), column.value(QStringLiteral("B")));
}

TEST(AssignCoordinates, RandomLayeringsKeepNeighboursApart)
{
    QRandomGenerator random(5);
    for (int round = 0; round < 30; ++round) {
        Layers layers;
        QHash<QString, double> widths;
        QSet<QString> dummies;
        int counter = 0;
        const int layerCount = 2 + int(random.bounded(8));
        for (int l = 0; l < layerCount; ++l) {
            QList<QString> layer;
            const int size = 1 + int(random.bounded(8));
            for (int i = 0; i < size; ++i) {
                const QString id = QStringLiteral("v%1").arg(counter++);
                layer.append(id);
                widths.insert(id, 10 + random.bounded(50));
                if (random.bounded(3) == 0)
                    dummies.insert(id);
            }
            layers.append(layer);
        }
        QList<IdPair> edges;
        for (int l = 0; l + 1 < layerCount; ++l)
            for (int k = 0; k < 6; ++k)
                edges.append({layers[l][random.bounded(int(layers[l].size()))],
                              layers[l + 1][random.bounded(int(layers[l + 1].size()))]});
        const auto xs = assignCoordinates(layers, edges, widths, dummies, 12);
        for (const auto &layer : layers)
            for (qsizetype i = 0; i + 1 < layer.size(); ++i) {
                const double need = widths[layer[i]] / 2 + widths[layer[i + 1]] / 2 + 12;
                EXPECT_GE(xs[layer[i + 1]] - xs[layer[i]], need - 1e-6) << round;
            }
        EXPECT_EQ(xs, assignCoordinates(layers, edges, widths, dummies, 12));
    }
}

TEST(StraightenSingleLinks, MovesTowardsSinglePredecessorButKeepsGap)
{
    QHash<QString, double> centres{{"P", 100}, {"A", 0}, {"B", 60}};
    const QHash<QString, double> widths{{"P", 20}, {"A", 20}, {"B", 20}};
    straightenSingleLinks({ids({"P"}), ids({"A", "B"})}, pairs({{"P", "A"}}), widths, centres, 10);
    EXPECT_EQ(centres.value(QStringLiteral("A")), 30); // stops gap + half widths short of B
    QHash<QString, double> loose{{"A", 5}};
    straightenSingleLinks({ids({"Q"}), ids({"A"})}, pairs({{"Q", "A"}}), widths, loose, 10);
    EXPECT_EQ(loose.value(QStringLiteral("A")), 5); // the predecessor has no centre
}

TEST(RouteFinishing, OrthogonalizeAndSimplify)
{
    EXPECT_EQ(orthogonalizeRoute({{0, 0}, {100, 100}}, false),
              (Route{{0, 0}, {0, 50}, {100, 50}, {100, 100}}));
    EXPECT_EQ(orthogonalizeRoute({{0, 0}, {0.3, 100}}, false), (Route{{0, 0}, {0.3, 100}}));
    EXPECT_EQ(orthogonalizeRoute({{0, 0}, {100, 100}}, true),
              (Route{{0, 0}, {50, 0}, {50, 100}, {100, 100}}));
    EXPECT_EQ(orthogonalizeRoute({{0, 0}, {100, 100}}, false, {}, 80),
              (Route{{0, 0}, {0, 100}, {100, 100}})); // clamped into the segment
    EXPECT_EQ(simplifyRoute({{0, 0}, {0, 10}, {0, 20}, {0, 20}, {10, 20}, {10, 30}, {15, 40}, {20, 50}}),
              (Route{{0, 0}, {0, 20}, {10, 20}, {10, 30}, {15, 40}, {20, 50}}));
}

TEST(RouteFinishing, SeparateParallelSegments)
{
    QList<Route> routes{{{0, 0}, {100, 0}, {100, 50}, {200, 50}},
                        {{0, 10}, {102, 10}, {102, 60}, {200, 60}}};
    separateParallelSegments(routes, false, {}, 20);
    EXPECT_EQ(routes[0][1].x(), 82);
    EXPECT_EQ(routes[1][1].x(), 102);
    QList<Route> swapped{{{0, 0}, {102, 0}, {102, 50}, {200, 50}},
                         {{0, 10}, {100, 10}, {100, 60}, {200, 60}}};
    separateParallelSegments(swapped, false, {}, 20);
    EXPECT_EQ(swapped[0][1].x(), 120);
    // End segments never move.
    QList<Route> ends{{{100, 0}, {100, 50}}, {{101, 0}, {101, 50}}};
    separateParallelSegments(ends, false, {}, 20);
    EXPECT_EQ(ends[0][0].x(), 100);
    EXPECT_EQ(ends[1][0].x(), 101);
    // A move into an obstacle is refused; the other segment moves instead.
    QList<Route> blocked{{{0, 0}, {100, 0}, {100, 50}, {200, 50}},
                         {{0, 10}, {102, 10}, {102, 60}, {200, 60}}};
    separateParallelSegments(blocked, false, {QRectF(70, 20, 20, 20)}, 20);
    EXPECT_EQ(blocked[0][1].x(), 100);
    EXPECT_EQ(blocked[1][1].x(), 120);
}

// The numbered search and the search by id find the same edges on random graphs with repeated
// ids, self-loops and ends that are not listed as nodes.
TEST(CycleBreaking, NumberedSearchMatchesSearchById)
{
    QRandomGenerator random(17);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(random.bounded(30));
        QList<QString> nodes;
        for (int i = 0; i < n; ++i)
            nodes.append(QString::number(random.bounded(n)));
        QList<IdPair> edges;
        const int m = int(random.bounded(4 * n));
        for (int k = 0; k < m; ++k)
            edges.append({QString::number(random.bounded(n + 3)), QString::number(random.bounded(n + 3))});
        // Numbered as the search by id numbers: nodes in order, then edge ends.
        QHash<QString, int> number;
        auto numberOf = [&number](const QString &id) {
            if (!number.contains(id))
                number.insert(id, int(number.size()));
            return number.value(id);
        };
        for (const auto &id : nodes)
            numberOf(id);
        const int starts = int(number.size());
        std::vector<int> from, to;
        for (const auto &[a, b] : edges) {
            from.push_back(numberOf(a));
            to.push_back(numberOf(b));
        }
        const QList<bool> flags = findBackEdges(starts, int(number.size()), from, to);
        QSet<qsizetype> numbered;
        for (qsizetype i = 0; i < flags.size(); ++i)
            if (flags[i])
                numbered.insert(i);
        ASSERT_EQ(flags.size(), edges.size());
        EXPECT_EQ(numbered, findBackEdges(nodes, edges)) << round;
    }
}
