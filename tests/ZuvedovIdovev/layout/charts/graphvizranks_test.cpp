#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"

#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>

#include <cstdio>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace graphvizranks_test {

using namespace ChartLayoutTesting;

// A graph for both sides: nodes 0..n-1, edges as index pairs, and an optional lane per node.
struct RankGraph
{
    int nodes = 0;
    QList<std::pair<int, int>> edges;
    QList<int> lanes;
};

RankGraph randomGraph(quint32 seed, int nodes, int edges, int lanes)
{
    QRandomGenerator random(seed);
    RankGraph graph;
    graph.nodes = nodes;
    for (int i = 0; i < nodes; ++i)
        graph.lanes.append(lanes > 0 ? int(random.bounded(quint32(lanes))) : -1);
    while (graph.edges.size() < edges) {
        const int from = int(random.bounded(quint32(nodes)));
        const int to = int(random.bounded(quint32(nodes)));
        // Mostly forward, some back, never a loop.
        if (from != to)
            graph.edges.append(random.bounded(5u) == 0 ? std::pair(to, from) : std::pair(std::min(from, to), std::max(from, to)));
    }
    return graph;
}

// Graphviz's ranks of the graph drawn left to right, one cluster per lane: node index to rank.
std::optional<QList<int>> graphvizRanks(const RankGraph &graph)
{
    const QString dot = QStandardPaths::findExecutable(u"dot"_qs);
    if (dot.isEmpty())
        return std::nullopt;
    QString text = u"digraph G {\nrankdir=LR;\nnode [shape=box, fixedsize=true, width=1, height=0.5];\n"_qs;
    QMap<int, QList<int>> byLane;
    for (int i = 0; i < graph.nodes; ++i)
        byLane[graph.lanes.value(i, -1)].append(i);
    for (auto lane = byLane.cbegin(); lane != byLane.cend(); ++lane) {
        if (lane.key() >= 0)
            text += u"subgraph cluster_%1 {\n"_qs.arg(lane.key());
        for (const int node : *lane)
            text += u"n%1;\n"_qs.arg(node);
        if (lane.key() >= 0)
            text += u"}\n"_qs;
    }
    for (const auto &[from, to] : graph.edges)
        text += u"n%1 -> n%2;\n"_qs.arg(from).arg(to);
    text += u"}\n"_qs;

    QProcess process;
    process.start(dot, {u"-Tplain"_qs});
    process.write(text.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    QMap<int, double> x;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 3 && fields[0] == "node")
            x.insert(fields[1].mid(1).toInt(), fields[2].toDouble());
    }
    QList<double> columns;
    for (const double value : x)
        columns.append(std::round(value * 100) / 100);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    QList<int> ranks(graph.nodes, 0);
    for (auto it = x.cbegin(); it != x.cend(); ++it)
        ranks[it.key()] = int(std::lower_bound(columns.cbegin(), columns.cend(),
                                               std::round(it.value() * 100) / 100) - columns.cbegin());
    return ranks;
}

double totalSpan(const RankGraph &graph, const QList<int> &ranks)
{
    double span = 0;
    for (const auto &[from, to] : graph.edges)
        span += std::abs(ranks[to] - ranks[from]);
    return span;
}

// Rows of the C4 layout, read back from the box tops.
QList<int> c4Rows(const RankGraph &graph)
{
    QList<C4Diagram::Element> elements;
    for (int i = 0; i < graph.nodes; ++i) {
        C4Diagram::Element element;
        element.alias = u"n%1"_qs.arg(i);
        element.label = element.alias;
        elements.append(element);
    }
    QList<C4Diagram::Relation> relations;
    for (const auto &[from, to] : graph.edges)
        relations.append({u"n%1"_qs.arg(from), u"n%1"_qs.arg(to), QString(), std::nullopt});
    const C4Layout layout = layoutC4(std::nullopt, elements, relations, fakeMeasure());
    QList<double> tops;
    for (const C4Layout::Box &box : layout.boxes)
        tops.append(box.frame.top());
    QList<double> distinct = tops;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QList<int> rows;
    for (const double top : tops)
        rows.append(int(std::lower_bound(distinct.cbegin(), distinct.cend(), top) - distinct.cbegin()));
    return rows;
}

bool reaches(const RankGraph &graph, int start, int goal)
{
    QList<bool> seen(graph.nodes, false);
    QList<int> work{start};
    seen[start] = true;
    while (!work.isEmpty()) {
        const int node = work.takeLast();
        if (node == goal)
            return true;
        for (const auto &[from, to] : graph.edges) {
            if (from == node && !seen[to]) {
                seen[to] = true;
                work.append(to);
            }
        }
    }
    return false;
}

TEST(GraphvizRanks, C4RowsBesideGraphvizRanks)
{
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const RankGraph graph = randomGraph(seed, 18, 26, 0);
        const auto dotRanks = graphvizRanks(graph);
        if (!dotRanks)
            GTEST_SKIP() << "Graphviz dot is not available";
        const QList<int> rows = c4Rows(graph);
        const double ours = totalSpan(graph, rows);
        const double theirs = totalSpan(graph, *dotRanks);
        std::printf("C4 rows, seed %u: total layer span %g here, %g in Graphviz\n", seed, ours, theirs);
        // A relation that does not lead down a row must close a cycle.
        for (const auto &[from, to] : graph.edges) {
            if (rows[to] > rows[from])
                continue;
            EXPECT_TRUE(reaches(graph, to, from)) << from << " -> " << to;
        }
        EXPECT_GT(theirs, 0);
        QList<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.first(), 0);
    }
}

// Columns of the swimlane layout, read back from the box centres.
QList<int> swimlaneColumns(const RankGraph &graph, int lanes)
{
    QList<SwimlaneDiagram::Lane> laneList;
    for (int l = 0; l < lanes; ++l)
        laneList.append({u"l%1"_qs.arg(l), u"Lane %1"_qs.arg(l)});
    QList<SwimlaneDiagram::Node> nodes;
    for (int i = 0; i < graph.nodes; ++i)
        nodes.append({u"n%1"_qs.arg(i), u"n%1"_qs.arg(i), Flowchart::NodeShape::rectangle,
                      u"l%1"_qs.arg(graph.lanes[i])});
    QList<SwimlaneDiagram::Edge> edges;
    for (const auto &[from, to] : graph.edges)
        edges.append({u"n%1"_qs.arg(from), u"n%1"_qs.arg(to), std::nullopt, false});
    const SwimlaneLayout layout = layoutSwimlane(laneList, nodes, edges, fakeMeasure());
    QHash<QString, double> centre;
    QList<double> distinct;
    for (const SwimlaneLayout::Node &node : layout.nodes) {
        centre.insert(node.id, node.frame.center().x());
        distinct.append(node.frame.center().x());
    }
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QList<int> columns;
    for (int i = 0; i < graph.nodes; ++i)
        columns.append(int(std::lower_bound(distinct.cbegin(), distinct.cend(),
                                            centre.value(u"n%1"_qs.arg(i))) - distinct.cbegin()));
    return columns;
}

TEST(GraphvizRanks, SwimlaneColumnsBesideGraphvizRanks)
{
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const RankGraph graph = randomGraph(seed, 18, 26, 3);
        const auto dotRanks = graphvizRanks(graph);
        if (!dotRanks)
            GTEST_SKIP() << "Graphviz dot is not available";
        const QList<int> columns = swimlaneColumns(graph, 3);
        const double ours = totalSpan(graph, columns);
        const double theirs = totalSpan(graph, *dotRanks);
        std::printf("Swimlane columns, seed %u: total layer span %g here, %g in Graphviz\n", seed,
                    ours, theirs);
        for (const auto &[from, to] : graph.edges) {
            if (columns[to] > columns[from])
                continue;
            EXPECT_TRUE(reaches(graph, to, from)) << from << " -> " << to;
        }
        EXPECT_GT(theirs, 0);
    }
}

} // namespace graphvizranks_test
