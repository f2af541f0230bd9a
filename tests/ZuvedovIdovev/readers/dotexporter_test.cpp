#include "ZuvedovIdovev/readers/dotexporter.h"
#include "ZuvedovIdovev/readers/dotparser.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

using Shape = Flowchart::NodeShape;
using Edge = Flowchart::Edge;

Flowchart::Node node(const char *id, const char *label = nullptr, Shape shape = Shape::rectangle)
{
    return {QString::fromUtf8(id), QString::fromUtf8(label ? label : id), shape};
}

Edge edge(const char *from, const char *to)
{
    Edge e;
    e.from = QString::fromUtf8(from);
    e.to = QString::fromUtf8(to);
    e.hasArrow = true;
    return e;
}

QString exported(const Flowchart &chart)
{
    return DOTExporter::exportFlowchart(chart);
}

TEST(DOTExporter, EmptyFlowchartIsThreeLines)
{
    Flowchart chart;
    chart.direction = Flowchart::Direction::leftRight;
    EXPECT_EQ(exported(chart), u"digraph G {\n  rankdir=LR;\n}\n"_qs);
}

TEST(DOTExporter, OtherKindsGiveNothing)
{
    const auto diagram = MermaidParser::parse(u"sequenceDiagram\nA->>B: x"_qs);
    ASSERT_TRUE(diagram);
    EXPECT_FALSE(DOTExporter::exportDiagram(*diagram));
    const auto flowchart = MermaidParser::parse(u"graph TD\nA-->B"_qs);
    ASSERT_TRUE(flowchart);
    EXPECT_EQ(DOTExporter::exportDiagram(*flowchart),
              u"digraph G {\n  rankdir=TB;\n  A [shape=box];\n  B [shape=box];\n  A -> B;\n}\n"_qs);
}

TEST(DOTExporter, NodeStatements)
{
    struct Row
    {
        Flowchart::Node node;
        const char *line;
    };
    const Row rows[] = {
        {node("a"), "  a [shape=box];"},
        {node("node"), "  \"node\" [shape=box];"},
        {node("Graph"), "  \"Graph\" [shape=box];"},
        {node("2a"), "  \"2a\" [shape=box];"},
        {node("_x1"), "  _x1 [shape=box];"},
        {node("é1"), "  é1 [shape=box];"},
        {node("a b"), "  \"a b\" [shape=box];"},
        {node("", "x"), "  \"\" [label=\"x\", shape=box];"},
        {node("q", "say \"hi\"\nnow"), "  q [label=\"say \\\"hi\\\"\\nnow\", shape=box];"},
        {node("r", "back\\slash"), "  r [label=\"back\\\\slash\", shape=box];"},
        {node("s", nullptr, Shape::rounded), "  s [shape=ellipse];"},
        {node("s", nullptr, Shape::stateStart), "  s [shape=circle];"},
        {node("s", nullptr, Shape::doubleCircle), "  s [shape=doublecircle];"},
        {node("s", nullptr, Shape::parallelogramAlt), "  s [shape=parallelogram];"},
        {node("s", nullptr, Shape::trapezoid), "  s [shape=trapezium];"},
        {node("s", nullptr, Shape::trapezoidAlt), "  s [shape=invtrapezium];"},
        {node("s", nullptr, Shape::asymmetric), "  s [shape=box];"},
    };
    for (const Row &row : rows) {
        Flowchart chart;
        chart.nodes.append(row.node);
        EXPECT_EQ(exported(chart), u"digraph G {\n  rankdir=TB;\n"_qs + QString::fromUtf8(row.line) + u"\n}\n"_qs)
            << row.line;
    }
}

TEST(DOTExporter, EdgeStatements)
{
    struct Row
    {
        Edge edge;
        const char *line;
    };
    Edge dashedInvisible = edge("a", "b");
    dashedInvisible.dashed = dashedInvisible.invisible = true;
    Edge thick = edge("a", "b");
    thick.thick = true;
    Edge backCircle = edge("a", "b");
    backCircle.hasArrow = false;
    backCircle.backArrow = true;
    backCircle.head = Edge::Head::circle;
    Edge both = edge("a", "b");
    both.backArrow = true;
    both.head = Edge::Head::circle;
    both.length = 3;
    both.label = u"go \"now\""_qs;
    Edge none = edge("a", "b");
    none.hasArrow = false;
    none.label = u""_qs;
    none.head = Edge::Head::cross;
    const Row rows[] = {
        {edge("a", "b"), "  a -> b;"},
        {dashedInvisible, "  a -> b [style=\"dashed,invis\"];"},
        {thick, "  a -> b [style=bold];"},
        {backCircle, "  a -> b [arrowtail=dot, dir=back];"},
        {both, "  a -> b [label=\"go \\\"now\\\"\", arrowhead=dot, arrowtail=dot, minlen=3, dir=both];"},
        {none, "  a -> b [dir=none];"},
    };
    for (const Row &row : rows) {
        Flowchart chart;
        chart.edges.append(row.edge);
        EXPECT_EQ(exported(chart), u"digraph G {\n  rankdir=TB;\n"_qs + QString::fromUtf8(row.line) + u"\n}\n"_qs)
            << row.line;
    }
}

TEST(DOTExporter, ClustersNestAndNodesGoInside)
{
    Flowchart chart;
    chart.direction = Flowchart::Direction::bottomTop;
    chart.nodes = {node("a"), node("b"), node("c")};
    chart.subgraphs = {{u"g1"_qs, u"Outer"_qs, {u"b"_qs, u"ghost"_qs}, {u"CLUSTER9"_qs, u"missing"_qs}, Flowchart::Direction::leftRight},
                       {u"CLUSTER9"_qs, QString(), {u"c"_qs}, {}, std::nullopt},
                       {u"my group"_qs, QString(), {u"c"_qs}, {}, std::nullopt}};
    chart.edges = {edge("b", "c")};
    EXPECT_EQ(exported(chart), u"digraph G {\n"
                               "  rankdir=BT;\n"
                               "  a [shape=box];\n"
                               "  subgraph cluster_g1 {\n"
                               "    label=\"Outer\";\n"
                               "    b [shape=box];\n"
                               "    subgraph CLUSTER9 {\n"
                               "      c [shape=box];\n"
                               "    }\n"
                               "  }\n"
                               "  subgraph \"cluster_my group\" {\n"
                               "    c [shape=box];\n"
                               "  }\n"
                               "  b -> c;\n"
                               "}\n"_qs);
}

// Faults of a first writing that must stay mended.
TEST(DOTExporter, TrailingBackslashesReadBack)
{
    Flowchart chart;
    chart.nodes = {node("a\\", "ends with \\"), node("b")};
    chart.edges = {edge("a\\", "b")};
    chart.edges.first().label = u"path\\"_qs;
    const auto back = DOTParser::parse(exported(chart));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nodes, chart.nodes);
    EXPECT_EQ(back->edges, chart.edges);
}

TEST(DOTExporter, CyclicSubgraphsAreWrittenOnce)
{
    Flowchart chart;
    chart.nodes = {node("a")};
    chart.subgraphs = {{u"top"_qs, QString(), {}, {u"x"_qs}, std::nullopt},
                       {u"x"_qs, QString(), {u"a"_qs}, {u"y"_qs, u"y"_qs}, std::nullopt},
                       {u"y"_qs, QString(), {}, {u"x"_qs, u"y"_qs}, std::nullopt}};
    const QString text = exported(chart);
    EXPECT_EQ(text.count(u"subgraph cluster_x {"_qs), 1);
    EXPECT_EQ(text.count(u"subgraph cluster_y {"_qs), 1);
    EXPECT_TRUE(DOTParser::parse(text));

    // A chain where each level names the next twice stays linear.
    Flowchart wide;
    wide.nodes = {node("a")};
    for (int i = 0; i < 40; ++i)
        wide.subgraphs.append({u"s"_qs + QString::number(i), QString(), {u"a"_qs},
                               {u"s"_qs + QString::number(i + 1), u"s"_qs + QString::number(i + 1)}, std::nullopt});
    EXPECT_EQ(exported(wide).count(u"subgraph"_qs), 40);
}

TEST(DOTExporter, RoundTripThroughTheReader)
{
    const auto diagram = MermaidParser::parse(
        u"flowchart LR\nsubgraph one [First]\nA[\"Start\"] -.->|go| B{Choice}\nend\nB ==> C((Done))\nC --o D\nC <--> E"_qs);
    ASSERT_TRUE(diagram);
    const Flowchart &chart = *diagram->model<Flowchart>();
    const auto back = DOTParser::parse(*DOTExporter::exportDiagram(*diagram));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->direction, chart.direction);
    EXPECT_EQ(back->edges, chart.edges);
    ASSERT_EQ(back->subgraphs.size(), 1);
    EXPECT_EQ(back->subgraphs.first().id, u"cluster_one"_qs);
    EXPECT_EQ(back->subgraphs.first().label, u"First"_qs);
    EXPECT_EQ(DiagramDescribe::flowchart(*back),
              "LR; C \"Done\" (circle); D; E; A \"Start\"; B \"Choice\" (diamond); A -.->|go| B; B ==> C; C --o D; C <--> E; [cluster_one \"First\": A,B]");
}

} // namespace
