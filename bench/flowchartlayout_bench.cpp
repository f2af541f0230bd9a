#include "support/benchmain.h"

#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/crossingfinder.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

// Flowchart parse + layout + routing against Graphviz `dot -Tplain` on the same graphs (same
// node sizes, gaps and direction), and the class layout on 2,000 relations. Each side reports
// its edge crossings, bends and drawing area, counted by the same code. Each size also runs with
// nested subgraphs.

namespace {

using namespace ZuvedovIdovev;

QSizeF measure(const QString &text, double size) { return {double(text.size()) * size / 2, size + 2}; }

struct Graph
{
    int nodes = 0;
    QList<std::pair<int, int>> edges;
    QList<bool> labelled;
};

// A quarter each of a random digraph with cycles, a tree, a grid and hubs, at `edgeCount` edges.
Graph generate(int edgeCount)
{
    QRandomGenerator random{quint32(edgeCount)};
    Graph g;
    const int quarter = edgeCount / 4;
    auto add = [&g, &random](int a, int b) {
        g.edges.append({a, b});
        g.labelled.append(random.bounded(6) == 0);
    };
    const int randomBase = g.nodes;
    const int randomNodes = std::max(4, quarter * 2 / 3);
    g.nodes += randomNodes;
    for (int i = 0; i < quarter; ++i)
        add(randomBase + int(random.bounded(randomNodes)), randomBase + int(random.bounded(randomNodes)));
    const int treeBase = g.nodes;
    g.nodes += quarter + 1;
    for (int i = 1; i <= quarter; ++i)
        add(treeBase + int(random.bounded(i)), treeBase + i);
    const int side = std::max(2, int(std::sqrt(quarter / 2.0)) + 1);
    const int gridBase = g.nodes;
    g.nodes += side * side;
    for (int r = 0; r < side && g.edges.size() < 3 * quarter; ++r)
        for (int c = 0; c < side && g.edges.size() < 3 * quarter; ++c) {
            if (c + 1 < side)
                add(gridBase + r * side + c, gridBase + r * side + c + 1);
            if (r + 1 < side && g.edges.size() < 3 * quarter)
                add(gridBase + r * side + c, gridBase + (r + 1) * side + c);
        }
    const int hubBase = g.nodes;
    const int hubs = 3;
    const int leaves = std::max(1, (edgeCount - int(g.edges.size())) / 2);
    g.nodes += hubs + leaves;
    while (g.edges.size() < edgeCount) {
        const int leaf = hubBase + hubs + int(random.bounded(leaves));
        const int hub = hubBase + int(random.bounded(hubs));
        if (random.bounded(2) == 0)
            add(hub, leaf);
        else
            add(leaf, hub);
    }
    return g;
}

// With `nested`, runs of 8 consecutive nodes form subgraphs, and runs of three of those an
// enclosing subgraph each.
constexpr int innerGroup = 8;
constexpr int outerGroup = 3 * innerGroup;

QString flowchartText(const Graph &g, bool nested = false)
{
    QString text = QStringLiteral("flowchart TD\n");
    for (int i = 0; i < g.nodes; ++i) {
        if (nested && i % outerGroup == 0)
            text += QStringLiteral("subgraph o%1[Group %1]\n").arg(i / outerGroup);
        if (nested && i % innerGroup == 0)
            text += QStringLiteral("subgraph i%1[Part %1]\n").arg(i / innerGroup);
        text += QStringLiteral("n%1[Step %1]\n").arg(i);
        if (nested && (i % innerGroup == innerGroup - 1 || i == g.nodes - 1))
            text += QStringLiteral("end\n");
        if (nested && (i % outerGroup == outerGroup - 1 || i == g.nodes - 1))
            text += QStringLiteral("end\n");
    }
    for (qsizetype e = 0; e < g.edges.size(); ++e)
        text += g.labelled[e] ? QStringLiteral("n%1 -->|go %3| n%2\n").arg(g.edges[e].first).arg(g.edges[e].second).arg(e)
                              : QStringLiteral("n%1 --> n%2\n").arg(g.edges[e].first).arg(g.edges[e].second);
    return text;
}

QString dotText(const Graph &g, bool nested = false)
{
    // Points to inches; the same sizes, gaps and direction as the flowchart layout's defaults.
    QString text = QStringLiteral("digraph G {\nrankdir=TB; nodesep=%1; ranksep=%2; splines=polyline;\n"
                                  "node [shape=box, fixedsize=true, fontsize=12];\n")
                       .arg(26.0 / 72).arg(56.0 / 72);
    // The global ranking keeps dot's cluster ranking from failing ("trouble in init_rank").
    if (nested)
        text += QStringLiteral("newrank=true;\n");
    for (int i = 0; i < g.nodes; ++i) {
        if (nested && i % outerGroup == 0)
            text += QStringLiteral("subgraph cluster_o%1 { label=\"Group %1\"; fontsize=12;\n").arg(i / outerGroup);
        if (nested && i % innerGroup == 0)
            text += QStringLiteral("subgraph cluster_i%1 { label=\"Part %1\"; fontsize=12;\n").arg(i / innerGroup);
        const QString label = QStringLiteral("Step %1").arg(i);
        const QSizeF s = measure(label, 12);
        text += QStringLiteral("n%1 [label=\"%2\", width=%3, height=%4];\n")
                    .arg(i).arg(label).arg(std::max(56.0, s.width() + 28) / 72).arg((s.height() + 18) / 72);
        if (nested && (i % innerGroup == innerGroup - 1 || i == g.nodes - 1))
            text += QStringLiteral("}\n");
        if (nested && (i % outerGroup == outerGroup - 1 || i == g.nodes - 1))
            text += QStringLiteral("}\n");
    }
    for (qsizetype e = 0; e < g.edges.size(); ++e)
        text += g.labelled[e] ? QStringLiteral("n%1 -> n%2 [label=\"go %3\", fontsize=10.5];\n")
                                    .arg(g.edges[e].first).arg(g.edges[e].second).arg(e)
                              : QStringLiteral("n%1 -> n%2;\n").arg(g.edges[e].first).arg(g.edges[e].second);
    return text + QStringLiteral("}\n");
}

struct Quality
{
    double crossings = 0;
    double bends = 0;
    double area = 0;
    double overlap = 0;  // length run on top of another edge's segment
};

// Total length over which axis-parallel segments of different edges lie on one line (within
// half a point): crossings alone reward edges drawn on top of each other.
double overlapLength(const QList<QList<QPointF>> &routes)
{
    struct Run
    {
        qsizetype edge;
        double lo, hi;
    };
    QHash<qint64, QList<Run>> lines;  // key: 2 x rounded coordinate + orientation
    for (qsizetype r = 0; r < routes.size(); ++r)
        for (qsizetype k = 0; k + 1 < routes[r].size(); ++k) {
            const QPointF a = routes[r][k], b = routes[r][k + 1];
            if (std::abs(a.y() - b.y()) < 0.5 && std::abs(a.x() - b.x()) >= 0.5)
                lines[qint64(std::llround(a.y())) * 2].append({r, std::min(a.x(), b.x()), std::max(a.x(), b.x())});
            else if (std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) >= 0.5)
                lines[qint64(std::llround(a.x())) * 2 + 1].append({r, std::min(a.y(), b.y()), std::max(a.y(), b.y())});
        }
    double total = 0;
    for (const auto &runs : lines)
        for (qsizetype i = 0; i < runs.size(); ++i)
            for (qsizetype j = i + 1; j < runs.size(); ++j)
                if (runs[i].edge != runs[j].edge)
                    total += std::max(0.0, std::min(runs[i].hi, runs[j].hi) - std::max(runs[i].lo, runs[j].lo));
    return total;
}

Quality count(const QList<QList<QPointF>> &routes, QSizeF size)
{
    Quality q;
    q.crossings = double(DiagramLayoutEngine::segmentCrossings(routes).size());
    for (const auto &route : routes)
        for (qsizetype i = 1; i + 1 < route.size(); ++i) {
            const QPointF a = route[i] - route[i - 1];
            const QPointF b = route[i + 1] - route[i];
            if (std::abs(a.x() * b.y() - a.y() * b.x()) > 1e-6 * (std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y()) + 1e-12))
                q.bends += 1;
        }
    q.area = size.width() * size.height();
    q.overlap = overlapLength(routes);
    return q;
}

void report(benchmark::State &state, const Quality &q)
{
    state.counters["crossings"] = q.crossings;
    state.counters["bends"] = q.bends;
    state.counters["area"] = q.area;
    state.counters["overlap"] = q.overlap;
}

// VOSTREL_BENCH_ITERATIONS=N runs our side exactly N times, so that instruction counts taken
// with `perf stat` at two values of N give the cost of one run.
void fixedIterations(benchmark::internal::Benchmark *b)
{
    if (const char *n = std::getenv("VOSTREL_BENCH_ITERATIONS"); n && std::atoi(n) > 0)
        b->Iterations(std::atoi(n));
}

void BM_FlowchartLayout(benchmark::State &state)
{
    const QString text = flowchartText(generate(int(state.range(0))), state.range(1) != 0);
    FlowchartLayout last;
    for (auto _ : state) {
        const auto diagram = MermaidParser::parse(text);
        const Flowchart *chart = diagram ? diagram->model<Flowchart>() : nullptr;
        if (!chart) {
            state.SkipWithError("no flowchart");
            return;
        }
        last = DiagramLayoutEngine::layoutFlowchart(*chart, measure, {});
        benchmark::DoNotOptimize(last);
    }
    QList<QList<QPointF>> routes;
    for (const auto &edge : last.edges)
        routes.append(edge.points);
    report(state, count(routes, last.size));
}
BENCHMARK(BM_FlowchartLayout)->ArgsProduct({{100, 250, 500}, {0, 1}})->Apply(fixedIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GraphvizFlowchart(benchmark::State &state)
{
    const QByteArray input = dotText(generate(int(state.range(0))), state.range(1) != 0).toUtf8();
    QByteArray output;
    for (auto _ : state) {
        QProcess dot;
        dot.start(QStringLiteral("dot"), {QStringLiteral("-Tplain")});
        dot.write(input);
        dot.closeWriteChannel();
        if (!dot.waitForFinished(120000) || dot.exitCode() != 0) {
            state.SkipWithError(QByteArray("dot failed: " + dot.readAllStandardError().left(200)).constData());
            return;
        }
        output = dot.readAllStandardOutput();
    }
    // Plain output: inches, y upwards; edges list their control points.
    QList<QList<QPointF>> routes;
    QSizeF size;
    for (const auto &line : QString::fromUtf8(output).split(u'\n')) {
        const auto f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() >= 4 && f[0] == u"graph")
            size = QSizeF(f[2].toDouble() * 72, f[3].toDouble() * 72);
        if (f.size() >= 4 && f[0] == u"edge") {
            const int n = f[3].toInt();
            QList<QPointF> route;
            for (int i = 0; i < n && 5 + 2 * i < f.size(); ++i)
                route.append({f[4 + 2 * i].toDouble() * 72, size.height() - f[5 + 2 * i].toDouble() * 72});
            routes.append(route);
        }
    }
    report(state, count(routes, size));
}
BENCHMARK(BM_GraphvizFlowchart)->ArgsProduct({{100, 250, 500}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Relations as models have them: classes grouped in packages of 30, most relations within a
// package, one in ten across packages.
std::pair<int, int> modelRelation(QRandomGenerator &random, int count)
{
    const int a = int(random.bounded(count));
    if (random.bounded(10) == 0)
        return {a, int(random.bounded(count))};
    const int package = a / 30 * 30;
    return {a, std::min(count - 1, package + int(random.bounded(30)))};
}

void BM_ClassLayout2000(benchmark::State &state)
{
    QRandomGenerator random(2000);
    QList<ClassDiagram::Class> classes;
    for (int i = 0; i < 900; ++i)
        classes.append({QStringLiteral("Class%1").arg(i), std::nullopt,
                        {QStringLiteral("+id: int"), QStringLiteral("+name: String")},
                        {QStringLiteral("+run()")}});
    QList<ClassDiagram::Relation> relations;
    for (int i = 0; i < 2000; ++i) {
        const auto [a, b] = modelRelation(random, 900);
        relations.append({classes[a].name, classes[b].name,
                          ClassDiagram::RelationKind(random.bounded(7)),
                          random.bounded(5) == 0 ? std::optional<QString>(QStringLiteral("uses")) : std::nullopt});
    }
    ClassLayout last;
    for (auto _ : state) {
        last = DiagramLayoutEngine::layoutClass(classes, relations, measure, {});
        benchmark::DoNotOptimize(last);
    }
    QList<QList<QPointF>> routes;
    for (const auto &edge : last.edges)
        routes.append(edge.points);
    report(state, count(routes, last.size));
}
BENCHMARK(BM_ClassLayout2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ERLayout2000(benchmark::State &state)
{
    QRandomGenerator random(2001);
    QList<ERDiagram::Entity> entities;
    for (int i = 0; i < 900; ++i)
        entities.append({QStringLiteral("ENTITY%1").arg(i), {{QStringLiteral("int"), QStringLiteral("id"), {ERDiagram::Attribute::Key::primary}}}});
    QList<ERDiagram::Relation> relations;
    for (int i = 0; i < 2000; ++i) {
        const auto [a, b] = modelRelation(random, 900);
        relations.append({entities[a].name, entities[b].name,
                          ERDiagram::Cardinality::one, ERDiagram::Cardinality::zeroOrMore,
                          random.bounded(4) == 0 ? QStringLiteral("has") : QString(), true});
    }
    for (auto _ : state) {
        auto layout = DiagramLayoutEngine::layoutER(entities, relations, measure, {});
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_ERLayout2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The second argument: 1 for charts with nested subgraphs (clusters on the Graphviz side).
static const bool vs100 = Bench::compare("BM_FlowchartLayout/100/0/real_time", "BM_GraphvizFlowchart/100/0/real_time", 0.1);
static const bool vs250 = Bench::compare("BM_FlowchartLayout/250/0/real_time", "BM_GraphvizFlowchart/250/0/real_time", 0.1);
static const bool vs500 = Bench::compare("BM_FlowchartLayout/500/0/real_time", "BM_GraphvizFlowchart/500/0/real_time", 0.1);
static const bool nested100 = Bench::compare("BM_FlowchartLayout/100/1/real_time", "BM_GraphvizFlowchart/100/1/real_time", 0.1);
static const bool nested250 = Bench::compare("BM_FlowchartLayout/250/1/real_time", "BM_GraphvizFlowchart/250/1/real_time", 0.1);
static const bool nested500 = Bench::compare("BM_FlowchartLayout/500/1/real_time", "BM_GraphvizFlowchart/500/1/real_time", 0.1);
