#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/layout/charts/pielayout.h"
#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/radarlayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"
#include "ZuvedovIdovev/layout/charts/sankeylayout.h"
#include "ZuvedovIdovev/layout/charts/sequencelayout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"
#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/layout/charts/xychartlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"

#include <benchmark/benchmark.h>

// Each diagram kind laid out at about the largest model its source can describe within the
// 50,000-character limit: the element count is 50,000 over the length of the kind's shortest
// statement (noted per case), split between elements and links where a kind has both. Every
// case must stay under 50 ms per layout; the 2,000-service architecture and the 5,000-flow
// Sankey hub under 200 ms.

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

// A measure that costs about what a cached glyph-width lookup costs.
QSizeF measure(const QString &text, double fontSize)
{
    return QSizeF(double(text.size()) * fontSize * 0.55, fontSize * 1.2);
}

const TextMeasure textMeasure = measure;

QString name(const char *stem, int i)
{
    return QString::fromLatin1(stem) + QString::number(i);
}

template<typename Layout>
void run(benchmark::State &state, Layout layout)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(layout());
    state.SetLabel("ms per layout; limit 50");
}

ArchitectureDiagram architecture(int services, int edges, int groups, bool neighbours)
{
    ArchitectureDiagram diagram;
    for (int g = 0; g < groups; ++g)
        diagram.groups.append({name("g", g), u"cloud"_qs, name("Group ", g)});
    for (int i = 0; i < services; ++i)
        diagram.services.append({name("s", i), u"server"_qs, name("Service ", i),
                                 groups > 0 && i % 4 != 0 ? std::optional(name("g", i % groups))
                                                          : std::nullopt,
                                 i % 17 == 0});
    for (int e = 0; e < edges; ++e) {
        // Neighbours: each service to the next one of its group, as diagrams mostly link.
        const int from = neighbours ? e % services : (e * 7) % services;
        const int to = neighbours ? (from + groups) % services : (e * 13 + 5) % services;
        diagram.edges.append({name("s", from), std::nullopt, name("s", to), std::nullopt, e % 2 == 0});
    }
    return diagram;
}

// "service s1(x)[A]" and "s1:R -- L:s2": about 17 and 14 characters.
void LayoutArchitecture(benchmark::State &state)
{
    const ArchitectureDiagram diagram = architecture(1500, 1500, 60, true);
    run(state, [&] { return layoutArchitecture(diagram, textMeasure, {}); });
}
BENCHMARK(LayoutArchitecture)->Unit(benchmark::kMillisecond);

// The same with every edge between two services far apart: the search budget bounds it.
void LayoutArchitectureFarEdges(benchmark::State &state)
{
    const ArchitectureDiagram diagram = architecture(1500, 1500, 60, false);
    run(state, [&] { return layoutArchitecture(diagram, textMeasure, {}); });
}
BENCHMARK(LayoutArchitectureFarEdges)->Unit(benchmark::kMillisecond);

void LayoutArchitectureTwoThousandServices(benchmark::State &state)
{
    const ArchitectureDiagram diagram = architecture(2000, 400, 80, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutArchitecture(diagram, textMeasure, {}));
    state.SetLabel("ms per layout; limit 200");
}
BENCHMARK(LayoutArchitectureTwoThousandServices)->Unit(benchmark::kMillisecond);

// Block ids "b1 " about 5 characters, "a --> b" about 12.
void LayoutBlock(benchmark::State &state)
{
    BlockDiagram diagram;
    diagram.columns = 12;
    for (int i = 0; i < 6000; ++i)
        diagram.blocks.append({name("b", i), name("b", i), BlockDiagram::Shape(i % 4)});
    for (int e = 0; e < 1200; ++e)
        diagram.edges.append({name("b", (e * 31) % 6000), name("b", (e * 17 + 3) % 6000), u"x"_qs});
    run(state, [&] { return layoutBlock(diagram, textMeasure); });
}
BENCHMARK(LayoutBlock)->Unit(benchmark::kMillisecond);

// "requirement r1 {}" about 20 characters; "r1 - traces -> r2" about 20.
void LayoutRequirement(benchmark::State &state)
{
    RequirementDiagram diagram;
    for (int i = 0; i < 1300; ++i) {
        RequirementDiagram::Requirement r;
        r.name = name("r", i);
        r.text = u"a requirement text long enough to wrap over lines"_qs;
        diagram.requirements.append(r);
    }
    for (int i = 0; i < 200; ++i)
        diagram.elements.append({name("e", i), u"sim"_qs, u"docs/x"_qs});
    for (int e = 0; e < 1000; ++e)
        diagram.relations.append({name("r", (e * 7) % 1300), name("r", (e * 11 + 1) % 1300),
                                  RequirementDiagram::RelationKind(e % 7)});
    run(state, [&] { return layoutRequirement(diagram, textMeasure); });
}
BENCHMARK(LayoutRequirement)->Unit(benchmark::kMillisecond);

// "0-1: \"a\"" about 10 characters.
void LayoutPacket(benchmark::State &state)
{
    PacketDiagram diagram;
    for (int i = 0; i < 5000; ++i)
        diagram.fields.append({qint64(i) * 3, qint64(i) * 3 + 2, name("f", i)});
    run(state, [&] { return layoutPacket(diagram, textMeasure); });
}
BENCHMARK(LayoutPacket)->Unit(benchmark::kMillisecond);

// "A: [0.1, 0.2]" about 14 characters.
void LayoutQuadrant(benchmark::State &state)
{
    QuadrantChart chart;
    for (int i = 0; i < 3500; ++i)
        chart.points.append({name("p", i), double(i % 100) / 100, double(i % 37) / 37});
    run(state, [&] { return layoutQuadrant(chart, textMeasure); });
}
BENCHMARK(LayoutQuadrant)->Unit(benchmark::kMillisecond);

// 100 axes and 120 curves of 100 values, about 4 characters a value.
void LayoutRadar(benchmark::State &state)
{
    RadarChart chart;
    for (int a = 0; a < 100; ++a)
        chart.axes.append({name("a", a), name("Axis ", a)});
    for (int c = 0; c < 120; ++c) {
        RadarChart::Curve curve{name("c", c), {}};
        for (int v = 0; v < 100; ++v)
            curve.values.append(double((v * c) % 100));
        chart.curves.append(curve);
    }
    chart.ticks = 100;
    run(state, [&] { return layoutRadar(chart, textMeasure); });
}
BENCHMARK(LayoutRadar)->Unit(benchmark::kMillisecond);

// "Person(p1, \"A\")" and "Rel(p1, p2, \"x\")": about 16 and 17 characters.
void LayoutC4(benchmark::State &state)
{
    QList<C4Diagram::Element> elements;
    for (int i = 0; i < 1500; ++i) {
        C4Diagram::Element e;
        e.alias = name("e", i);
        e.label = name("Element number ", i);
        e.descr = u"a short description of what this element does"_qs;
        e.kind = C4Diagram::ElementKind(i % 4);
        elements.append(e);
    }
    QList<C4Diagram::Relation> relations;
    for (int r = 0; r < 1400; ++r)
        relations.append({name("e", (r * 7) % 1500), name("e", (r * 7 + 3 + r % 5) % 1500),
                          u"uses"_qs, u"HTTP"_qs});
    run(state, [&] { return layoutC4(u"Title"_qs, elements, relations, textMeasure); });
}
BENCHMARK(LayoutC4)->Unit(benchmark::kMillisecond);

// An item line of about 6 characters.
void LayoutCynefin(benchmark::State &state)
{
    QMap<CynefinDiagram::Domain, QList<QString>> items;
    for (int i = 0; i < 8000; ++i)
        items[CynefinDiagram::Domain(i % 5)].append(name("i", i));
    QList<CynefinDiagram::Transition> transitions;
    for (int i = 0; i < 100; ++i)
        transitions.append({CynefinDiagram::Domain(i % 5), CynefinDiagram::Domain((i + 1) % 5), u"t"_qs});
    run(state, [&] { return layoutCynefin(u"T"_qs, items, transitions); });
}
BENCHMARK(LayoutCynefin)->Unit(benchmark::kMillisecond);

// "tf 1 ui A" about 10 characters.
void LayoutEventModeling(benchmark::State &state)
{
    QList<EventModelingDiagram::Frame> frames;
    for (int i = 0; i < 5000; ++i)
        frames.append({i / 3, EventModelingDiagram::Kind(i % 5), name("Entity", i)});
    run(state, [&] { return layoutEventModeling(frames, textMeasure); });
}
BENCHMARK(LayoutEventModeling)->Unit(benchmark::kMillisecond);

// "A->>B: m" about 9 characters; a tenth of the events open, divide or close fragments.
void LayoutSequence(benchmark::State &state)
{
    using Event = SequenceDiagram::Event;
    SequenceDiagram diagram;
    for (int p = 0; p < 20; ++p)
        diagram.participants.append({name("p", p), name("Participant ", p), false,
                                     SequenceDiagram::Participant::Kind::participant});
    for (int m = 0; m < 4500; ++m) {
        SequenceDiagram::Message message;
        message.from = name("p", m % 20);
        message.to = name("p", (m * 3 + 1) % 20);
        message.text = u"message"_qs;
        message.activatesTarget = m % 5 == 0;
        message.deactivatesSender = m % 7 == 0;
        diagram.messages.append(message);
    }
    for (int f = 0; f < 200; ++f)
        diagram.fragments.append({SequenceDiagram::Fragment::Kind::loop, u"each"_qs});
    int fragment = 0;
    for (int m = 0; m < 4500; ++m) {
        if (m % 20 == 0 && fragment < 200)
            diagram.events.append({Event::Open{fragment}});
        diagram.events.append({Event::Message{m}});
        if (m % 20 == 10 && fragment < 200)
            diagram.events.append({Event::Divider{fragment, u"else"_qs}});
        if (m % 20 == 19 && fragment < 200)
            diagram.events.append({Event::Close{fragment++}});
    }
    run(state, [&] { return layoutSequence(diagram, textMeasure); });
}
BENCHMARK(LayoutSequence)->Unit(benchmark::kMillisecond);

// "t :a1, 2024-01-01, 1d" about 22 characters.
void LayoutGantt(benchmark::State &state)
{
    GanttChart chart;
    chart.sections = {u"A"_qs, u"B"_qs};
    for (int i = 0; i < 2200; ++i) {
        GanttChart::Task task;
        task.label = name("Task ", i);
        task.section = i % 40 < 20 ? u"A"_qs : u"B"_qs;
        task.start = i;
        task.length = 3;
        chart.tasks.append(task);
    }
    run(state, [&] { return layoutGantt(chart, textMeasure); });
}
BENCHMARK(LayoutGantt)->Unit(benchmark::kMillisecond);

// "commit" about 7 characters; every tenth a branch switch with a merge.
void LayoutGitGraph(benchmark::State &state)
{
    GitGraph graph;
    for (int b = 0; b < 10; ++b)
        graph.branches.append(name("branch", b));
    for (int i = 0; i < 6000; ++i) {
        GitGraph::Commit commit;
        commit.id = name("c", i);
        commit.branch = name("branch", (i / 10) % 10);
        commit.hasExplicitID = i % 3 == 0;
        if (i > 0)
            commit.parents.append(i - 1);
        if (i > 20 && i % 10 == 0) {
            commit.parents.append(i - 15);
            commit.isMerge = true;
        }
        graph.commits.append(commit);
    }
    run(state, [&] { return layoutGitGraph(graph, textMeasure); });
}
BENCHMARK(LayoutGitGraph)->Unit(benchmark::kMillisecond);

// An indented cause line of about 5 characters.
void LayoutIshikawa(benchmark::State &state)
{
    IshikawaDiagram diagram;
    diagram.problem = u"Problem"_qs;
    for (int c = 0; c < 500; ++c) {
        IshikawaDiagram::Cause cause{name("Cause ", c), {}};
        for (int s = 0; s < 20; ++s)
            cause.subCauses.append(name("sub", s));
        diagram.causes.append(cause);
    }
    run(state, [&] { return layoutIshikawa(diagram, textMeasure); });
}
BENCHMARK(LayoutIshikawa)->Unit(benchmark::kMillisecond);

// "t: 5: me" about 9 characters.
void LayoutJourney(benchmark::State &state)
{
    UserJourney journey;
    journey.sections = {u"A"_qs, u"B"_qs};
    for (int i = 0; i < 5000; ++i)
        journey.tasks.append({name("t", i), i % 5, {u"me"_qs}, i % 100 < 50 ? u"A"_qs : u"B"_qs});
    run(state, [&] { return layoutJourney(journey, textMeasure); });
}
BENCHMARK(LayoutJourney)->Unit(benchmark::kMillisecond);

// A card line of about 5 characters.
void LayoutKanban(benchmark::State &state)
{
    KanbanBoard board;
    for (int c = 0; c < 10; ++c) {
        KanbanBoard::Column column{name("Column", c), {}};
        for (int i = 0; i < 1000; ++i)
            column.cards.append({u"some card text to wrap"_qs, std::nullopt, std::nullopt});
        board.columns.append(column);
    }
    run(state, [&] { return layoutKanban(board, textMeasure); });
}
BENCHMARK(LayoutKanban)->Unit(benchmark::kMillisecond);

// "\"a\": 1" about 7 characters.
void LayoutPie(benchmark::State &state)
{
    PieChart chart;
    for (int i = 0; i < 7000; ++i)
        chart.slices.append({name("s", i), double(i % 10 + 1)});
    run(state, [&] { return layoutPie(chart, textMeasure); });
}
BENCHMARK(LayoutPie)->Unit(benchmark::kMillisecond);

// "a,b,1" about 8 characters: a layered network.
void LayoutSankey(benchmark::State &state)
{
    QList<QString> nodes;
    for (int i = 0; i < 600; ++i)
        nodes.append(name("n", i));
    QList<SankeyDiagram::Link> links;
    for (int i = 0; i < 6000; ++i) {
        const int source = (i * 7) % 500;
        links.append({name("n", source), name("n", source + 1 + i % 100), double(i % 9 + 1)});
    }
    run(state, [&] { return layoutSankey(nodes, links, textMeasure); });
}
BENCHMARK(LayoutSankey)->Unit(benchmark::kMillisecond);

void LayoutSankeyHubOfFiveThousandFlows(benchmark::State &state)
{
    QList<QString> nodes{u"hub"_qs};
    QList<SankeyDiagram::Link> links;
    for (int i = 0; i < 5000; ++i) {
        nodes.append(name("t", i));
        links.append({u"hub"_qs, name("t", i), double(i % 13 + 1)});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutSankey(nodes, links, textMeasure));
    state.SetLabel("ms per layout; limit 200");
}
BENCHMARK(LayoutSankeyHubOfFiveThousandFlows)->Unit(benchmark::kMillisecond);

// "a[A] --> b[B]" in a lane, about 14 characters a node and an edge.
void LayoutSwimlane(benchmark::State &state)
{
    QList<SwimlaneDiagram::Lane> lanes;
    for (int l = 0; l < 8; ++l)
        lanes.append({name("lane", l), name("Lane ", l)});
    QList<SwimlaneDiagram::Node> nodes;
    for (int i = 0; i < 1800; ++i)
        nodes.append({name("n", i), name("Node ", i), Flowchart::NodeShape::rectangle, name("lane", i % 8)});
    QList<SwimlaneDiagram::Edge> edges;
    for (int i = 1; i < 1800; ++i)
        edges.append({name("n", (i - 1) / 2 + (i % 7 == 0 ? 1 : 0)), name("n", i), std::nullopt, false});
    run(state, [&] { return layoutSwimlane(lanes, nodes, edges, textMeasure); });
}
BENCHMARK(LayoutSwimlane)->Unit(benchmark::kMillisecond);

MindmapNode mindmapTree(int &budget, int depth)
{
    MindmapNode node{name("node", budget), {}};
    --budget;
    for (int i = 0; i < 6 && budget > 0 && depth < 6; ++i)
        node.children.append(mindmapTree(budget, depth + 1));
    return node;
}

// An indented node line of about 5 characters.
void LayoutMindmap(benchmark::State &state)
{
    int budget = 10000;
    const MindmapNode root = mindmapTree(budget, 0);
    run(state, [&] { return layoutMindmap(root.label, root.children, textMeasure); });
}
BENCHMARK(LayoutMindmap)->Unit(benchmark::kMillisecond);

// Values of about 2 characters each.
void LayoutXYChart(benchmark::State &state)
{
    XYChart chart;
    for (int i = 0; i < 4000; ++i)
        chart.categories.append(name("c", i));
    for (int s = 0; s < 4; ++s) {
        XYChart::Series series{s % 2 ? XYChart::SeriesKind::line : XYChart::SeriesKind::bar, {}};
        for (int i = 0; i < 4000; ++i)
            series.values.append(double((i * (s + 3)) % 97));
        chart.series.append(series);
    }
    run(state, [&] { return layoutXYChart(chart); });
}
BENCHMARK(LayoutXYChart)->Unit(benchmark::kMillisecond);

TreemapNode treemapTree(int &budget, int depth)
{
    TreemapNode node{name("n", budget), double(budget % 17 + 1), {}};
    --budget;
    for (int i = 0; i < 8 && budget > 0 && depth < 4; ++i)
        node.children.append(treemapTree(budget, depth + 1));
    return node;
}

// "\"a\": 1" with its indentation, about 9 characters.
void LayoutTreemap(benchmark::State &state)
{
    int budget = 5500;
    const TreemapNode root = treemapTree(budget, 0);
    run(state, [&] { return layoutTreemap(root.label, root.children, textMeasure, root.value); });
}
BENCHMARK(LayoutTreemap)->Unit(benchmark::kMillisecond);

// "component a [0.1, 0.2]" about 23 characters; "a->b" about 6.
void LayoutWardley(benchmark::State &state)
{
    WardleyMap map;
    for (int i = 0; i < 1500; ++i)
        map.components.append({name("c", i), double(i % 101) / 100, double((i * 7) % 101) / 100,
                               false, false, std::nullopt});
    for (int i = 0; i < 2000; ++i)
        map.links.append({name("c", i % 1500), name("c", (i * 13 + 1) % 1500), false});
    run(state, [&] { return layoutWardley(map, textMeasure); });
}
BENCHMARK(LayoutWardley)->Unit(benchmark::kMillisecond);

// "p : e" about 6 characters.
void LayoutTimeline(benchmark::State &state)
{
    Timeline timeline;
    timeline.sections = {u"A"_qs, u"B"_qs};
    for (int p = 0; p < 2000; ++p)
        timeline.periods.append({name("p", p), p % 10 < 5 ? u"A"_qs : u"B"_qs,
                                 {u"event one"_qs, u"event two"_qs, u"three"_qs, u"four"_qs}});
    run(state, [&] { return layoutTimeline(timeline, textMeasure); });
}
BENCHMARK(LayoutTimeline)->Unit(benchmark::kMillisecond);

// At most eight sets; "union a,b" about 10 characters an overlap.
void LayoutVenn(benchmark::State &state)
{
    VennDiagram diagram;
    for (int i = 0; i < 8; ++i)
        diagram.sets.append({name("s", i), std::nullopt, double(i + 1)});
    for (int i = 0; i < 4800; ++i)
        diagram.overlaps.append({{name("s", i % 8), name("s", (i + 3) % 8)}, u"x"_qs});
    run(state, [&] { return layoutVenn(diagram); });
}
BENCHMARK(LayoutVenn)->Unit(benchmark::kMillisecond);

TreeViewNode treeViewTree(int &budget, int depth)
{
    TreeViewNode node{name("entry", budget), std::nullopt, depth < 5, {}};
    --budget;
    for (int i = 0; i < 8 && budget > 0 && depth < 5; ++i)
        node.children.append(treeViewTree(budget, depth + 1));
    return node;
}

// An indented entry of about 5 characters.
void LayoutTreeView(benchmark::State &state)
{
    int budget = 10000;
    TreeViewDiagram diagram;
    while (budget > 0)
        diagram.roots.append(treeViewTree(budget, 0));
    run(state, [&] { return layoutTreeView(diagram, textMeasure); });
}
BENCHMARK(LayoutTreeView)->Unit(benchmark::kMillisecond);

// "A.m()" about 6 characters.
void LayoutZenUML(benchmark::State &state)
{
    ZenUML diagram;
    for (int p = 0; p < 20; ++p)
        diagram.participants.append({name("P", p), name("P", p), ZenUML::ParticipantKind(p % 6)});
    for (int m = 0; m < 8000; ++m)
        diagram.messages.append({name("P", m % 20), name("P", (m + 1 + m % 3) % 20), u"call()"_qs, m % 9 == 0});
    run(state, [&] { return layoutZenUML(diagram, textMeasure); });
}
BENCHMARK(LayoutZenUML)->Unit(benchmark::kMillisecond);

} // namespace
