#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/model/architecturediagram.h"
#include "ZuvedovIdovev/model/blockdiagram.h"
#include "ZuvedovIdovev/model/c4diagram.h"
#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "ZuvedovIdovev/model/eventmodelingdiagram.h"
#include "ZuvedovIdovev/model/ganttchart.h"
#include "ZuvedovIdovev/model/ishikawadiagram.h"
#include "ZuvedovIdovev/model/requirementdiagram.h"
#include "ZuvedovIdovev/model/swimlanediagram.h"
#include "ZuvedovIdovev/model/treeviewdiagram.h"
#include "ZuvedovIdovev/model/wardleymap.h"
#include "ZuvedovIdovev/model/zenuml.h"
#include "ZuvedovIdovev/readers/gitlogparser.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/model/kanbanboard.h"
#include "ZuvedovIdovev/model/mindmap.h"
#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/radarchart.h"
#include "ZuvedovIdovev/model/sankeydiagram.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/model/treemap.h"
#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/model/venndiagram.h"
#include "ZuvedovIdovev/model/xychart.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;
using Kind = MermaidDiagram::Kind;

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(MermaidAltTextPhrases, CountPhrase)
{
    const struct
    {
        qint64 n;
        const char16_t *singular;
        const char16_t *plural;
        const char *expected;
    } cases[] = {
        {0, u"node", nullptr, "0 nodes"},
        {1, u"node", nullptr, "1 node"},
        {2, u"node", nullptr, "2 nodes"},
        {-1, u"node", nullptr, "-1 nodes"},
        {1, u"class", u"classes", "1 class"},
        {0, u"class", u"classes", "0 classes"},
        {2, u"class", u"classes", "2 classes"},
        {1, u"entry", u"entries", "1 entry"},
        {3, u"entry", u"entries", "3 entries"},
        {1, u"series", u"series", "1 series"},
        {2, u"series", u"series", "2 series"},
        {1, u"axis", u"axes", "1 axis"},
        {5, u"axis", u"axes", "5 axes"},
        {1, u"main branch", u"main branches", "1 main branch"},
        {2, u"main branch", u"main branches", "2 main branches"},
        {2, u"labeled overlap", nullptr, "2 labeled overlaps"},
        {2, u"top-level group", nullptr, "2 top-level groups"},
        {1234567, u"commit", nullptr, "1234567 commits"},
    };
    for (const auto &c : cases) {
        const std::optional<QStringView> plural = c.plural ? std::optional<QStringView>(c.plural)
                                                           : std::nullopt;
        EXPECT_EQ(text(MermaidAltText::countPhrase(c.n, c.singular, plural)), c.expected);
    }
}

TEST(MermaidAltTextPhrases, ListPhrase)
{
    const struct
    {
        QList<QString> names;
        const char *expected;
    } cases[] = {
        {{}, "unnamed"},
        {{u""_qs, u""_qs}, "unnamed"},
        {{u""_qs, u""_qs, u"x"_qs}, "x"},
        {{u" "_qs}, " "},
        {{u"a"_qs, u"b"_qs}, "a, b"},
        {{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs}, "a, b, c, d, e, f"},
        {{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs}, "a, b, c, d, e, f, and 1 more"},
        {{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs, u"h"_qs},
         "a, b, c, d, e, f, and 2 more"},
        {{u"a"_qs, u""_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u""_qs, u"f"_qs}, "a, b, c, d, e, f"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(MermaidAltText::listPhrase(c.names, 6)), c.expected);
}

TEST(MermaidAltTextPhrases, TitledPhrase)
{
    EXPECT_EQ(text(MermaidAltText::titledPhrase(std::nullopt)), "");
    EXPECT_EQ(text(MermaidAltText::titledPhrase(u""_qs)), "");
    EXPECT_EQ(text(MermaidAltText::titledPhrase(u" Sales "_qs)), " titled \u201C Sales \u201D");
}

Flowchart flowchart(QList<Flowchart::Node> nodes, QList<Flowchart::Edge> edges,
                    QList<Flowchart::Subgraph> subgraphs = {})
{
    Flowchart chart;
    chart.nodes = std::move(nodes);
    chart.edges = std::move(edges);
    chart.subgraphs = std::move(subgraphs);
    return chart;
}

Flowchart::Node node(const char16_t *id, const char16_t *label)
{
    return Flowchart::Node{QString::fromUtf16(id), QString::fromUtf16(label),
                           Flowchart::NodeShape::rectangle};
}

Flowchart::Edge edge(const char16_t *from, const char16_t *to, bool invisible = false)
{
    Flowchart::Edge e;
    e.from = QString::fromUtf16(from);
    e.to = QString::fromUtf16(to);
    e.invisible = invisible;
    return e;
}

Flowchart::Subgraph group(const char16_t *label)
{
    return Flowchart::Subgraph{QString::fromUtf16(label), QString::fromUtf16(label), {}, {},
                               std::nullopt};
}

PieChart pie(std::optional<QString> title, QList<PieChart::Slice> slices)
{
    return PieChart{std::move(title), std::move(slices)};
}

StateDiagram stateDiagram()
{
    StateDiagram inner;
    inner.nodes = {{u"x"_qs, u"X"_qs, {}}, {u"y"_qs, u"Y"_qs, {}}};
    StateDiagram d;
    d.nodes = {{u"s0"_qs, u""_qs, StateDiagram::Kind::Case::start},
               {u"Idle"_qs, u"Idle"_qs, {}},
               {u"comp"_qs, u"Comp"_qs, StateDiagram::Kind::composite(inner)}};
    d.edges = {{u"s0"_qs, u"Idle"_qs, std::nullopt}, {u"Idle"_qs, u"comp"_qs, u"go"_qs}};
    return d;
}

MindmapNode leaf(const char16_t *label)
{
    return MindmapNode{QString::fromUtf16(label), {}};
}

TreemapNode box(const char16_t *label)
{
    return TreemapNode{QString::fromUtf16(label), 1, {}};
}

KanbanBoard::Column column(const char16_t *title, int cards)
{
    KanbanBoard::Column c{QString::fromUtf16(title), {}};
    for (int i = 0; i < cards; ++i)
        c.cards.append(KanbanBoard::Card{u"card"_qs, std::nullopt, std::nullopt});
    return c;
}

struct SummaryCase
{
    MermaidDiagram diagram;
    const char *expected;
};

TEST(MermaidAltTextSummary, OneSentencePerKind)
{
    SequenceDiagram sequence;
    sequence.participants = {{u"a"_qs, u"Alice"_qs, false, {}}, {u"b"_qs, u"Bob"_qs, true, {}}};
    sequence.messages.resize(2);
    sequence.messages[0].from = sequence.messages[1].to = u"a"_qs;
    sequence.messages[0].to = sequence.messages[1].from = u"b"_qs;

    ClassDiagram classes;
    classes.classes = {{u"Animal"_qs, std::nullopt, {}, {}}, {u"List"_qs, u"T~int~"_qs, {}, {}}};
    classes.relations = {{u"List"_qs, u"Animal"_qs, ClassDiagram::RelationKind::link, {}}};

    ERDiagram er;
    er.entities = {{u"Customer"_qs, {}}, {u"Order"_qs, {}}};

    XYChart xy;
    xy.series = {{}};
    xy.categories = {u"a"_qs, u"b"_qs, u"c"_qs};
    XYChart xy2;
    xy2.title = u"Sales"_qs;
    xy2.series = {{}, {}};
    xy2.categories = {u"q1"_qs};

    RadarChart radar;
    radar.axes = {{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}};
    radar.curves = {{u"c"_qs, {}}};
    RadarChart radar1;
    radar1.axes = {{u"a"_qs, u"A"_qs}};

    QuadrantChart quadrant;
    quadrant.title = u"Q"_qs;
    quadrant.points = {{u"p1"_qs, 0, 0}, {u"p2"_qs, 1, 1}};

    VennDiagram venn;
    venn.sets = {{u"A"_qs, u"Alpha"_qs, 1}, {u"B"_qs, std::nullopt, 1}, {u"C"_qs, u""_qs, 1}};
    VennDiagram vennOverlaps = venn;
    vennOverlaps.overlaps = {{{u"A"_qs, u"B"_qs}, u"ab"_qs}, {{u"B"_qs, u"C"_qs}, u"bc"_qs}};

    GitGraph git;
    git.commits = {{u"a"_qs, u"main"_qs, std::nullopt, false, {}, true},
                   {u"b"_qs, u"dev"_qs, std::nullopt, false, {0}, true},
                   {u"c"_qs, u"main"_qs, std::nullopt, true, {0, 1}, true}};
    git.branches = {u"main"_qs, u"dev"_qs};

    const SummaryCase cases[] = {
        {{Kind::flowchart, flowchart({node(u"A", u"Start"), node(u"B", u""), node(u"C", u"End")},
                                     {edge(u"A", u"B"), edge(u"B", u"C", true)})},
         "Flowchart with 3 nodes and 1 connection: Start, End."},
        {{Kind::flowchart, flowchart({}, {edge(u"A", u"B")})}, "Empty flowchart."},
        {{Kind::flowchart, flowchart({}, {}, {group(u"Backend"), group(u"Frontend")})},
         "Flowchart with no nodes, only 2 empty groups: Backend, Frontend."},
        {{Kind::flowchart, flowchart({}, {edge(u"A", u"B"), edge(u"B", u"A", true)}, {group(u"G")})},
         "Flowchart with no nodes, only 1 empty group and 1 connection: G."},
        {{Kind::flowchart, flowchart({node(u"A", u"")}, {edge(u"A", u"A", true)})},
         "Flowchart with 1 node and 0 connections: unnamed."},
        {{Kind::sequence, sequence}, "Sequence diagram: 2 messages between Alice, Bob."},
        {{Kind::pie, pie(std::nullopt, {{u"Dogs"_qs, 3}, {u"Cats"_qs, 1}})},
         "Pie chart with 2 slices: Dogs 75 percent, Cats 25 percent."},
        {{Kind::pie, pie(u"Pets"_qs, {{u"x"_qs, 1}, {u"y"_qs, 7}})},
         "Pie chart titled \u201CPets\u201D with 2 slices: x 13 percent, y 88 percent."},
        {{Kind::pie, pie(u""_qs, {{u"a"_qs, 1}, {u"b"_qs, 1}, {u"c"_qs, 1}, {u"d"_qs, 1}, {u"e"_qs, 1}})},
         "Pie chart with 5 slices: a 20 percent, b 20 percent, c 20 percent, d 20 percent, and 1 more."},
        {{Kind::pie, pie(std::nullopt, {})}, "Pie chart with 0 slices: ."},
        {{Kind::pie, pie(std::nullopt, {{u"a"_qs, 1}, {u"b"_qs, -1}, {u""_qs, 0}})},
         "Pie chart with 3 slices: a 0 percent, b 0 percent,  0 percent."},
        {{Kind::pie, pie(std::nullopt, {{u"a"_qs, -2}, {u"b"_qs, 3}})},
         "Pie chart with 2 slices: a -200 percent, b 300 percent."},
        {{Kind::classDiagram, classes}, "Class diagram with 2 classes and 1 relation: Animal, List<T<int>>."},
        {{Kind::er, er}, "Entity-relationship diagram with 2 entities and 0 relations: Customer, Order."},
        {{Kind::state, stateDiagram()}, "State diagram with 3 states and 2 transitions: Idle, Comp."},
        {{Kind::timeline, Timeline{std::nullopt, {{}, {}}, {}}}, "Timeline with 2 periods."},
        {{Kind::timeline, Timeline{u"History"_qs, {{}, {}}, {}}},
         "Timeline titled \u201CHistory\u201D with 2 periods."},
        {{Kind::timeline, Timeline{std::nullopt, {{}}, {u"A"_qs, u"B"_qs}}},
         "Timeline with 1 period across sections A, B."},
        {{Kind::mindmap, Mindmap{MindmapNode{u"Root"_qs, {leaf(u"a"), leaf(u"b")}}}},
         "Mind map rooted at \u201CRoot\u201D with 2 main branches: a, b."},
        {{Kind::mindmap, Mindmap{MindmapNode{u"Root"_qs, {MindmapNode{u"a"_qs, {leaf(u"deep")}}}}}},
         "Mind map rooted at \u201CRoot\u201D with 1 main branch: a."},
        {{Kind::journey, UserJourney{u""_qs, {{}, {}, {}}, {u"S"_qs}}},
         "User journey with 3 steps across 1 section: S."},
        {{Kind::quadrant, quadrant}, "Quadrant chart titled \u201CQ\u201D plotting 2 items: p1, p2."},
        {{Kind::packet, PacketDiagram{std::nullopt, {{0, 15, u"Header"_qs}}}},
         "Packet diagram with 1 field: Header."},
        {{Kind::xychart, xy}, "XY chart with 1 series over 3 categories."},
        {{Kind::xychart, xy2}, "XY chart titled \u201CSales\u201D with 2 series over 1 category."},
        {{Kind::kanban, KanbanBoard{}}, "Kanban board with 0 cards across 0 columns: unnamed."},
        {{Kind::kanban, KanbanBoard{{column(u"Todo", 2), column(u"Done", 1)}}},
         "Kanban board with 3 cards across 2 columns: Todo, Done."},
        {{Kind::radar, radar}, "Radar chart with 1 curve over 2 axes: A, B."},
        {{Kind::radar, radar1}, "Radar chart with 0 curves over 1 axis: A."},
        {{Kind::treemap, Treemap{TreemapNode{u""_qs, 2, {box(u"x"), box(u"y")}}}},
         "Treemap rooted at \u201C\u201D with 2 top-level groups: x, y."},
        {{Kind::venn, venn}, "Venn diagram of 3 sets: Alpha, B."},
        {{Kind::venn, vennOverlaps}, "Venn diagram of 3 sets: Alpha, B, with 2 labeled overlaps."},
        {{Kind::gitGraph, git}, "Git graph with 3 commits on 2 branches: main, dev."},
        {{Kind::gitGraph, GitGraph{{}, {u"main"_qs}}}, "Git graph with 0 commits on 1 branch: main."},
        {{Kind::sankey, SankeyDiagram{{u"a"_qs, u"b"_qs, u"c"_qs}, {{u"a"_qs, u"b"_qs, 1}, {u"b"_qs, u"c"_qs, 1}}}},
         "Sankey diagram with 3 nodes and 2 flows: a, b, c."},
    };
    for (const SummaryCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::describe(c.diagram)), c.expected) << c.expected;
}

TreeViewNode entry(const char16_t *label, QList<TreeViewNode> children = {})
{
    TreeViewNode node;
    node.label = QString::fromUtf16(label);
    node.children = std::move(children);
    return node;
}

TEST(MermaidAltTextSummary, OneSentencePerFurtherKind)
{
    GanttChart gantt;
    gantt.title = u""_qs;
    gantt.tasks.resize(3);
    gantt.sections = {u"Build"_qs, u"Ship"_qs};
    GanttChart gantt1 = gantt;
    gantt1.title = u"Plan"_qs;
    gantt1.tasks.resize(1);
    gantt1.sections = {u"Only"_qs};

    TreeViewDiagram tree;
    tree.roots = {entry(u"src", {entry(u"main.cpp"), entry(u"lib", {entry(u"a.cpp")})}), entry(u"")};
    TreeViewDiagram oneEntry;
    oneEntry.roots = {entry(u"README")};

    CynefinDiagram cynefin;
    cynefin.title = u"Not shown"_qs;
    cynefin.items[CynefinDiagram::Domain::clear] = {u"a"_qs, u"b"_qs};
    cynefin.items[CynefinDiagram::Domain::chaotic] = {u"c"_qs};
    cynefin.items[CynefinDiagram::Domain::complex] = {};
    cynefin.transitions.resize(1);

    WardleyMap wardley;
    wardley.title = u"Tea"_qs;
    wardley.components.resize(2);
    wardley.components[0].name = u"Cup"_qs;
    wardley.components[1].name = u"Kettle"_qs;
    wardley.links.resize(1);
    WardleyMap wardley2 = wardley;
    wardley2.title.reset();
    wardley2.links.resize(2);

    IshikawaDiagram fishbone;
    fishbone.problem = u"Late"_qs;
    fishbone.causes = {{u"People"_qs, {u"tired"_qs}}, {u"Tools"_qs, {}}};

    EventModelingDiagram events;
    for (const auto &[kind, name] : {std::pair{EventModelingDiagram::Kind::command, u"Order"_qs},
                                     std::pair{EventModelingDiagram::Kind::event, u"Ordered"_qs},
                                     std::pair{EventModelingDiagram::Kind::command, u"Pay"_qs}}) {
        EventModelingDiagram::Frame frame;
        frame.kind = kind;
        frame.entity = name;
        events.frames.append(frame);
    }
    EventModelingDiagram oneLane;
    oneLane.frames = {events.frames.first()};

    SwimlaneDiagram swimlane;
    swimlane.lanes = {{u"a"_qs, u"Sales"_qs}, {u"b"_qs, u"Ops"_qs}};
    swimlane.nodes.resize(3);

    RequirementDiagram requirements;
    requirements.requirements.resize(1);
    requirements.elements.resize(2);
    RequirementDiagram noRequirements;

    ZenUML zen;
    zen.title = u"Not shown"_qs;
    zen.participants.resize(2);
    zen.participants[0].name = u"Client"_qs;
    zen.participants[1].name = u"Server"_qs;
    zen.messages.resize(1);

    C4Diagram c4;
    c4.title = u"Not shown"_qs;
    c4.elements.resize(2);
    c4.elements[0].label = u"User"_qs;
    c4.elements[1].label = u"Shop"_qs;
    c4.relations.resize(1);

    ArchitectureDiagram architecture;
    architecture.groups = {{u"api"_qs, u"cloud"_qs, u"API"_qs}};
    architecture.services.resize(3);

    BlockDiagram blocks;
    blocks.blocks = {{u"a"_qs, u"A"_qs, BlockDiagram::Shape::rectangle},
                     {u""_qs, u""_qs, BlockDiagram::Shape::space},
                     {u"b"_qs, u"B"_qs, BlockDiagram::Shape::circle}};

    const SummaryCase cases[] = {
        {{Kind::gantt, gantt}, "Gantt chart with 3 tasks across 2 sections: Build, Ship."},
        {{Kind::gantt, gantt1}, "Gantt chart titled \u201CPlan\u201D with 1 task across 1 section: Only."},
        {{Kind::treeView, tree}, "Tree view with 5 entries: src."},
        {{Kind::treeView, oneEntry}, "Tree view with 1 entry: README."},
        {{Kind::treeView, TreeViewDiagram{}}, "Tree view with 0 entries: unnamed."},
        {{Kind::cynefin, cynefin}, "Cynefin framework diagram with 3 items across 3 domains and 1 transition."},
        {{Kind::cynefin, CynefinDiagram{}}, "Cynefin framework diagram with 0 items across 0 domains and 0 transitions."},
        {{Kind::wardley, wardley}, "Wardley map titled \u201CTea\u201D with 2 components and 1 dependency: Cup, Kettle."},
        {{Kind::wardley, wardley2}, "Wardley map with 2 components and 2 dependencies: Cup, Kettle."},
        {{Kind::ishikawa, fishbone}, "Fishbone diagram for \u201CLate\u201D with 2 major causes: People, Tools."},
        {{Kind::eventModeling, events}, "Event model with 3 frames across 2 lanes: Order, Ordered, Pay."},
        {{Kind::eventModeling, oneLane}, "Event model with 1 frame across 1 lane: Order."},
        {{Kind::swimlane, swimlane}, "Swimlane diagram with 3 steps across 2 lanes: Sales, Ops."},
        {{Kind::requirement, requirements}, "Requirement diagram with 1 requirement, 2 elements, and 0 relations."},
        {{Kind::requirement, noRequirements}, "Requirement diagram with 0 requirements, 0 elements, and 0 relations."},
        {{Kind::zenuml, zen}, "ZenUML sequence diagram: 1 message between Client, Server."},
        {{Kind::c4, c4}, "C4 diagram with 2 elements and 1 relationship: User, Shop."},
        {{Kind::architecture, architecture}, "Architecture diagram with 3 services in 1 group: API."},
        {{Kind::block, blocks}, "Block diagram with 3 blocks: A, B."},
    };
    for (const SummaryCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::describe(c.diagram)), c.expected) << c.expected;
}

TEST(MermaidAltTextSummary, CountsEveryLevelOfADeepTree)
{
    TreeViewNode node = entry(u"leaf");
    for (int depth = 0; depth < 5000; ++depth)
        node = entry(u"level", {std::move(node)});
    TreeViewDiagram tree;
    tree.roots = {std::move(node)};
    const MermaidDiagram diagram(Kind::treeView, tree);
    EXPECT_EQ(text(MermaidAltText::describe(diagram)), "Tree view with 5001 entries: level.");
}

TEST(MermaidAltTextSummary, CountsWholeListsButCapsNames)
{
    GitGraph git;
    for (int i = 0; i < 8; ++i)
        git.branches.append(QString(QChar(u'a' + i)));
    EXPECT_EQ(text(MermaidAltText::describe({Kind::gitGraph, git})),
              "Git graph with 0 commits on 8 branches: a, b, c, d, e, f, and 2 more.");
}

TEST(MermaidAltTextSummary, ExtremeSlicesStillGiveASentence)
{
    const double huge = 1e300;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<QList<PieChart::Slice>> charts = {
        {{u"a"_qs, huge}, {u"b"_qs, -huge}, {u"c"_qs, 1e-300}},
        {{u"a"_qs, inf}, {u"c"_qs, 1}},
        {{u"a"_qs, nan}, {u"c"_qs, 1}},
        {{u"a"_qs, inf}, {u"b"_qs, -inf}, {u"c"_qs, 1}},
    };
    for (const auto &slices : charts) {
        const QString summary = MermaidAltText::describe({Kind::pie, pie(std::nullopt, slices)});
        EXPECT_TRUE(summary.startsWith(u"Pie chart with "_qs + QString::number(slices.size())
                                       + u" slices: a "))
            << text(summary);
        EXPECT_TRUE(summary.endsWith(u" percent.")) << text(summary);
    }
    // Only the out-of-range slices are in question; the finite share stays exact.
    EXPECT_TRUE(MermaidAltText::describe({Kind::pie, pie(std::nullopt, charts.first())})
                    .endsWith(u", c 100 percent."));
}

// A model this build does not know for the kind.
struct Stray
{
    friend bool operator==(const Stray &, const Stray &) = default;
};
size_t qHash(const Stray &, size_t seed)
{
    return seed;
}

TEST(MermaidAltTextSummary, MismatchedModelStillGivesASentence)
{
    for (int k = 0; k <= int(Kind::block); ++k) {
        const MermaidDiagram diagram(Kind(k), Stray{});
        const QString summary = MermaidAltText::describe(diagram);
        EXPECT_FALSE(summary.isEmpty()) << k;
        EXPECT_TRUE(summary.endsWith(u'.')) << k;
    }
}

TEST(MermaidAltTextSummary, MetadataLeadIn)
{
    const MermaidDiagram chart(Kind::flowchart, flowchart({node(u"A", u"Start")}, {}));
    const std::string summary = "Flowchart with 1 node and 0 connections: Start.";
    const struct
    {
        DiagramMetadata metadata;
        std::string expected;
    } cases[] = {
        {{}, summary},
        {{u"Login flow"_qs, std::nullopt, u"Shows how a user signs in"_qs},
         "Login flow. Shows how a user signs in. " + summary},
        {{u"Other"_qs, u"Overview!"_qs, std::nullopt}, "Overview! " + summary},
        {{u"  Sales  "_qs, std::nullopt, std::nullopt}, "Sales. " + summary},
        {{std::nullopt, std::nullopt, u"\tWhy?\u00A0"_qs}, "Why? " + summary},
        {{u"Done."_qs, std::nullopt, u"Line one\nline two"_qs}, "Done. Line one\nline two. " + summary},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(MermaidAltText::describe(chart, c.metadata)), c.expected);
}

TEST(MermaidAltTextSummary, FromSource)
{
    const struct
    {
        QString source;
        std::optional<std::string> expected;
    } cases[] = {
        {q("pie\n\"Dogs\" : 3\nCats : 1"), "Pie chart with 2 slices: Dogs 75 percent, Cats 25 percent."},
        {q("---\ntitle: Login flow\n---\naccDescr: Shows how a user signs in\nflowchart TD\nA[Start] --> B[End]"),
         "Login flow. Shows how a user signs in. Flowchart with 2 nodes and 1 connection: Start, End."},
        {q("gitGraph\ncommit\nbranch dev\ncommit"), "Git graph with 2 commits on 2 branches: main, dev."},
        {q("notADiagram\nA --> B"), std::nullopt},
        {q(""), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto result = MermaidAltText::describe(QStringView(c.source));
        EXPECT_EQ(result.has_value(), c.expected.has_value()) << text(c.source);
        if (result && c.expected) {
            EXPECT_EQ(text(*result), *c.expected);
        }
    }
}

TEST(MermaidAltTextSummary, GitLogGraph)
{
    const auto graph = GitLogParser::parse(q("eeeeeee ddddddd (feature) E\nccccccc bbbbbbb (HEAD -> main) C\n"
                                             "ddddddd bbbbbbb D\nbbbbbbb aaaaaaa B\naaaaaaa A"));
    ASSERT_TRUE(graph);
    EXPECT_EQ(text(MermaidAltText::describe({Kind::gitGraph, *graph})),
              "Git graph with 5 commits on 2 branches: feature, main.");
}

TEST(MermaidAltTextSummary, SourceSizeCap)
{
    const QString head = u"pie\nA : 1\n%%"_qs;
    for (const qsizetype length : {qsizetype(50000), qsizetype(50001)}) {
        const QString source = head + QString(length - head.size(), u'x');
        EXPECT_EQ(MermaidAltText::describe(QStringView(source)).has_value(), length == 50000) << length;
    }
}

} // namespace
