#include "ZuvedovIdovev/grammar/swimlanegrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZuvedovIdovev;

namespace swimlanegrammar_test {

using Shape = Flowchart::NodeShape;

// "LR | lane, id="label" | node "label" (shape)@lane | from --> to, from -.->|label| to"
std::string describe(const SwimlaneDiagram &diagram)
{
    QStringList lanes;
    for (const auto &lane : diagram.lanes)
        lanes.append(lane.label == lane.id ? lane.id : lane.id + u"=\"" + lane.label + u'"');
    QStringList nodes;
    for (const auto &node : diagram.nodes)
        nodes.append(DiagramDescribe::node(Flowchart::Node{node.id, node.label, node.shape}) + u'@'
                     + node.laneID);
    QStringList edges;
    for (const auto &edge : diagram.edges)
        edges.append(edge.from + (edge.dashed ? u" -.->" : u" -->")
                     + (edge.label ? u'|' + *edge.label + u'|' : QString()) + u' ' + edge.to);
    const QString text = Flowchart::text(diagram.direction) + u" | " + lanes.join(u", ") + u" | "
        + nodes.join(u", ") + u" | " + edges.join(u", ");
    return text.toStdString();
}

TEST(SwimlaneGrammar, DirectionComesFromTheSecondHeaderWord)
{
    const struct
    {
        const char *header;
        const char *expected;
    } cases[] = {
        {"swimlane", "LR"},          {"swimlane XY", "LR"},  {"swimlane lr", "LR"},
        {"swimlane TB", "TD"},       {"swimlane TD", "TD"},  {"swimlane   BT", "BT"},
        {"swimlane-beta RL", "RL"},  {"swimlane LR TD", "LR"}, {"swimlane tb", "LR"},
    };
    for (const auto &c : cases) {
        const auto diagram = MermaidParser::parseSwimlane(QString::fromUtf8(c.header),
                                                          {u"subgraph s"_qs, u"A"_qs});
        ASSERT_TRUE(diagram) << c.header;
        EXPECT_EQ(Flowchart::text(diagram->direction).toStdString(), c.expected) << c.header;
    }
}

TEST(SwimlaneGrammar, ReadsLanesNodesAndEdges)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"subgraph sales [\"Sales team\"]\nA\nend", "LR | sales=\"Sales team\" | A@sales | "},
        {"subgraph Sales team\nA", "LR | Sales team | A@Sales team | "},
        // The bracket label keeps its spaces; the last "]" closes it.
        {"subgraph s[ x ]\nA\nsubgraph t [a]b]\nB", "LR | s=\" x \", t=\"a]b\" | A@s, B@t | "},
        // An empty lane id declares nothing and keeps the current lane.
        {"subgraph s\nsubgraph [Label]\nA", "LR | s | A@s | "},
        // Lanes are not merged.
        {"subgraph s\nA\nend\nsubgraph s\nB", "LR | s, s | A@s, B@s | "},
        // Nodes of edges outside lanes go to the first lane, or to "lane0" before any lane.
        {"A --> B\nsubgraph s\nend", "LR | s | A@lane0, B@lane0 | A --> B"},
        {"subgraph s\nend\nsubgraph t\nend\nA --> B", "LR | s, t | A@s, B@s | A --> B"},
        {"subgraph s\nA -.->|yes| B\nA --> |x| C\nB ==> C\nC --- A\nA -->|| B",
         "LR | s | A@s, B@s, C@s | A -.->|yes| B, A -->|x| C, B --> C, C --> A, A -->|| B"},
        {"subgraph s\nA -->| two words | B", "LR | s | A@s, B@s | A -->| two words | B"},
        // The dashed arrow is looked for first, wherever it stands.
        {"subgraph s\nX\nA --> B -.-> C", "LR | s | X@s | "},
        {"subgraph s\nA ==> B --> C", "LR | s | A@s, B@s | A --> B"},
        // A chain gives its first edge only.
        {"subgraph s\nA --> B --> C", "LR | s | A@s, B@s | A --> B"},
        {"subgraph s\nA ==>|go| B --> C", "LR | s | A@s, B@s | A -->|go| B"},
        {"subgraph s\nX\nA -->|go| B ==> C", "LR | s | X@s | "},
        // An unclosed bar leaves a target without an id: the line falls back to a node line.
        {"subgraph s\nA --> |x B", "LR | s | A@s | "},
        // Flowchart node tokens: shapes and labels; a later bare mention changes nothing, a later
        // label changes label and shape but not the lane.
        {"subgraph s\nA[Start]\nB{Decide}\nC[(Store)]:::hot\nsubgraph t\nA\nA((Round))\nD",
         "LR | s, t | A \"Round\" (circle)@s, B \"Decide\" (diamond)@s, C \"Store\" (cylinder)@s, D@t | "},
        {"subgraph s\nA[\"Quoted label\"] --> B([Stop])",
         "LR | s | A \"Quoted label\"@s, B \"Stop\" (stadium)@s | A --> B"},
        // Lines that are no node token add nothing; accessibility lines are skipped.
        {"subgraph s\ndirection TB\naccDescr\naccTitleX\nA\nend\nB\nend",
         "LR | s | A@s | "},
        {"end\nsubgraph s\nA", "LR | s | A@s | "},
        {"subgraph s\nend", "none"},
        {"subgraph s\nend\nA\nB", "none"},
        {"A --> B", "none"},
        {"subgraphs\nA", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<SwimlaneDiagram>(u"swimlane\n" + QString::fromUtf8(c.body),
                                                         describe),
                  c.expected)
            << c.body;
}

TEST(SwimlaneGrammar, AddNodeReportsTheIdAndKeepsTheFirstLane)
{
    MermaidParser::SwimlaneNodes nodes;
    const QList<SwimlaneDiagram::Lane> none;
    const QList<SwimlaneDiagram::Lane> lanes{{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}};
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"X[One]", std::nullopt, nodes, none), u"X"_qs);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"Y", std::nullopt, nodes, lanes), u"Y"_qs);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"Z", u"b"_qs, nodes, lanes), u"Z"_qs);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"X{{Two}}", u"b"_qs, nodes, lanes), u"X"_qs);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"X", u"a"_qs, nodes, lanes), u"X"_qs);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"[no id]", u"a"_qs, nodes, lanes), std::nullopt);
    EXPECT_EQ(MermaidParser::addSwimlaneNode(u"two words", u"a"_qs, nodes, lanes), std::nullopt);
    const QList<SwimlaneDiagram::Node> expected{
        {u"X"_qs, u"Two"_qs, Shape::hexagon, u"lane0"_qs},
        {u"Y"_qs, u"Y"_qs, Shape::rectangle, u"a"_qs},
        {u"Z"_qs, u"Z"_qs, Shape::rectangle, u"b"_qs},
    };
    EXPECT_EQ(nodes.nodes, expected);
    EXPECT_EQ(nodes.positions.size(), 3);
}

TEST(SwimlaneGrammar, HashFollowsEveryField)
{
    SwimlaneDiagram base;
    base.lanes.append({u"s"_qs, u"Sales"_qs});
    base.nodes.append({u"A"_qs, u"Start"_qs, Shape::rounded, u"s"_qs});
    base.edges.append({u"A"_qs, u"A"_qs, u"loop"_qs, true});
    const std::function<void(SwimlaneDiagram &)> changes[] = {
        [](SwimlaneDiagram &d) { d.direction = Flowchart::Direction::topDown; },
        [](SwimlaneDiagram &d) { d.lanes[0].id = u"t"_qs; },
        [](SwimlaneDiagram &d) { d.lanes[0].label = u"s"_qs; },
        [](SwimlaneDiagram &d) { d.nodes[0].id = u"B"_qs; },
        [](SwimlaneDiagram &d) { d.nodes[0].label = u"A"_qs; },
        [](SwimlaneDiagram &d) { d.nodes[0].shape = Shape::circle; },
        [](SwimlaneDiagram &d) { d.nodes[0].laneID = u"lane0"_qs; },
        [](SwimlaneDiagram &d) { d.edges[0].from = u"B"_qs; },
        [](SwimlaneDiagram &d) { d.edges[0].to = u"B"_qs; },
        [](SwimlaneDiagram &d) { d.edges[0].label.reset(); },
        [](SwimlaneDiagram &d) { d.edges[0].dashed = false; },
    };
    EXPECT_EQ(qHash(base), qHash(SwimlaneDiagram(base)));
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        SwimlaneDiagram changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
}

TEST(SwimlaneGrammar, BodyWithoutLaneOrNodeIsExplained)
{
    const char *sources[] = {"swimlane\nA --> B", "swimlane-beta TD\nsubgraph s\nend"};
    for (const char *source : sources) {
        const QList<ParseDiagnostic> found = MermaidParser::diagnose(QString::fromUtf8(source));
        const QString header = QString::fromUtf8(source).section(u'\n', 0, 0).section(u' ', 0, 0);
        ASSERT_EQ(found.size(), 1) << source;
        EXPECT_EQ(found.first(),
                  (ParseDiagnostic{ParseDiagnostic::Severity::error, 1,
                                   u"recognized '" + header
                                       + u"' but the body produced no usable content — check the type's core syntax"}))
            << source;
    }
    EXPECT_TRUE(MermaidParser::diagnose(u"swimlane\nsubgraph s\nA\nend").isEmpty());
}

TEST(SwimlaneGrammar, LineEndsAndByteOrderMarkDoNotChangeTheModel)
{
    const QString lf = QStringLiteral("swimlane TB\nsubgraph s [Sales]\n  A[Order] -->|ok| B\nend");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const auto plain = MermaidParser::parse(lf);
    ASSERT_TRUE(plain);
    EXPECT_EQ(describe(*plain->model<SwimlaneDiagram>()),
              "TD | s=\"Sales\" | A \"Order\"@s, B@s | A -->|ok| B");
    EXPECT_EQ(MermaidParser::parse(crlf), plain);
    EXPECT_EQ(MermaidParser::parse(QString(QChar(0xFEFF)) += crlf), plain);
}

TEST(SwimlaneGrammar, ManyNodesAndEdgesStayLinear)
{
    QString source = QStringLiteral("swimlane\nsubgraph s\n");
    for (int i = 0; i < 2000; ++i)
        source += u'n' + QString::number(i) + u" --> n" + QString::number(i + 1) + u'\n';
    const auto diagram = MermaidParser::parse(source);
    ASSERT_TRUE(diagram);
    const SwimlaneDiagram *model = diagram->model<SwimlaneDiagram>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->nodes.size(), 2001);
    EXPECT_EQ(model->edges.size(), 2000);
    EXPECT_EQ(model->nodes.last().id, u"n2000");
}

} // namespace swimlanegrammar_test
