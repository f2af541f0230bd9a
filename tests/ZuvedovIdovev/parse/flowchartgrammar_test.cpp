#include "ZuvedovIdovev/parse/flowchartgrammar.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace flowchartgrammar_test {

struct FlowchartCase
{
    const char *source;
    const char *expected; // description of the flowchart, or "none"
};

std::string parsed(const char *source)
{
    const auto diagram = MermaidParser::parse(QString::fromUtf8(source));
    if (!diagram)
        return "none";
    const Flowchart *chart = diagram->model<Flowchart>();
    return chart ? DiagramDescribe::flowchart(*chart) : "not a flowchart";
}

class FlowchartTable : public ::testing::TestWithParam<FlowchartCase>
{
};

TEST_P(FlowchartTable, ReadsTheModel)
{
    EXPECT_EQ(parsed(GetParam().source), GetParam().expected) << GetParam().source;
}

const FlowchartCase headerCases[] = {
    {"graph", "TD"},
    {"graph lr", "LR"},
    {"graph TB\nA", "TD; A"},
    {"flowchart BT\nA", "BT; A"},
    {"flowchart-elk RL\nA", "RL; A"},
    {"graph LR extra words\nA", "LR; A"},
    {"graph LR A --> B", "none"},
    {"graph LR; A --> B", "LR; A; B; A --> B"},
    {"graph XY\nA", "TD; A"},
    {"graphviz LR\nA", "LR; A"},
    {"graph TD\nfoo bar", "none"},
    {"graph TD\nend", "none"},
};
INSTANTIATE_TEST_SUITE_P(Header, FlowchartTable, ::testing::ValuesIn(headerCases));

const FlowchartCase nodeCases[] = {
    {"graph TD\nA", "TD; A"},
    {"graph TD\nA[Start]", "TD; A \"Start\""},
    {"graph TD\nA([x])", "TD; A \"x\" (stadium)"},
    {"graph TD\nA(((x)))", "TD; A \"x\" (doubleCircle)"},
    {"graph TD\nA((x))", "TD; A \"x\" (circle)"},
    {"graph TD\nA[(db)]", "TD; A \"db\" (cylinder)"},
    {"graph TD\nA[[s]]", "TD; A \"s\" (subroutine)"},
    {"graph TD\nA[/x/]", "TD; A \"x\" (parallelogram)"},
    {"graph TD\nA[\\x\\]", "TD; A \"x\" (parallelogramAlt)"},
    {"graph TD\nA[/x\\]", "TD; A \"x\" (trapezoid)"},
    {"graph TD\nA[\\x/]", "TD; A \"x\" (trapezoidAlt)"},
    {"graph TD\nA>flag]", "TD; A \"flag\" (asymmetric)"},
    {"graph TD\nA{x}", "TD; A \"x\" (diamond)"},
    {"graph TD\nA{{x}}", "TD; A \"x\" (hexagon)"},
    {"graph TD\nA(x)", "TD; A \"x\" (rounded)"},
    {"graph TD\nA[\"a, [b]; c\"]", "TD; A \"a, [b]; c\""},
    {"graph TD\nA:::warn", "TD; A"},
    {"graph TD\nA[x]:::warn", "TD; A \"x\""},
    {"graph TD\nA@{ shape: rounded, label: Hi }", "TD; A \"Hi\" (rounded)"},
    {"graph TD\nA@{ shape: db, label: \"a, b\" }", "TD; A \"a, b\" (cylinder)"},
    {"graph TD\nA@{ shape: nonsense }", "TD; A"},
    {"graph TD\nA@{ label: }", "TD; A"},
    {"graph TD\nmy-node", "TD; my-node"},
    {"graph TD\na.b", "TD; a.b"},
    {"graph TD\na-", "none"},
    {"graph TD\n-a", "none"},
    {"graph TD\nA [x]", "none"},
    {"graph TD\nA[(x]", "none"},
    {"graph TD\nA[Fish &amp; Chips]", "TD; A \"Fish & Chips\""},
    {"graph TD\nA --> B\nA[Start]\nA", "TD; A \"Start\"; B; A --> B"},
    {"graph TD\nA[One]\nA[Two]", "TD; A \"Two\""},
    {"graph TD\nA[One]\nA((A))", "TD; A \"One\""},
};
INSTANTIATE_TEST_SUITE_P(Nodes, FlowchartTable, ::testing::ValuesIn(nodeCases));

const FlowchartCase linkCases[] = {
    {"graph TD\nA --> B", "TD; A; B; A --> B"},
    {"graph TD\nA <--> B", "TD; A; B; A <--> B"},
    {"graph TD\nA o--o B", "TD; A; B; A o--o B"},
    {"graph TD\nA x--x B", "TD; A; B; A x--x B"},
    {"graph TD\nA --- B", "TD; A; B; A -- B"},
    {"graph TD\nA ---- B", "TD; A; B; A --2 B"},
    {"graph TD\nA ---> B", "TD; A; B; A -->2 B"},
    {"graph TD\nA ==> B", "TD; A; B; A ==> B"},
    {"graph TD\nA === B", "TD; A; B; A == B"},
    {"graph TD\nA -.-> B", "TD; A; B; A -.-> B"},
    {"graph TD\nA -..-> B", "TD; A; B; A -.->2 B"},
    {"graph TD\nA -.- B", "TD; A; B; A -.- B"},
    {"graph TD\nA ~~~ B", "TD; A; B; A ~~ B"},
    {"graph TD\nA ~~~~ B", "TD; A; B; A ~~2 B"},
    {"graph TD\nA ---x B", "TD; A; B; A --x2 B"},
    {"graph TD\nA --xB", "none"},
    {"graph TD\nA -->|yes| B", "TD; A; B; A -->|yes| B"},
    {"graph TD\nA --> |yes| B", "TD; A; B; A -->|yes| B"},
    {"graph TD\nA -->| yes | B", "TD; A; B; A -->| yes | B"},
    {"graph TD\nA -- yes --> B", "TD; A; B; A -->|yes| B"},
    {"graph TD\nA -. go .-> B", "TD; A; B; A -.->|go| B"},
    {"graph TD\nA <== go ==> B", "TD; A; B; A <==>|go| B"},
    {"graph TD\nA e1@--> B", "TD; A; B; A --> B"},
    {"graph TD\nA e1@-- yes --> B", "TD; A; B; A -->|yes| B"},
    {"graph TD\nA --\tyes --> B", "TD; A; B; A -->|yes| B"},
    {"graph TD\nA == yes ==> B", "TD; A; B; A ==>|yes| B"},
    {"graph TD\na-b[x]", "TD; a-b \"x\""},
    {"graph TD\na-b --> c", "TD; a-b; c; a-b --> c"},
    {"graph TD\nA & B --> C", "TD; A; C; B; A --> C; B --> C"},
    {"graph TD\nA&B --> C", "TD; A&B; C; A&B --> C"},
    {"graph TD\nA & B --> C & D", "TD; A; C; D; B; A --> C; A --> D; B --> C; B --> D"},
    {"graph TD\nA --> B --> C", "TD; A; B; C; A --> B; B --> C"},
    {"graph TD\nA & --> B", "TD; A; B; A --> B"},
    {"graph TD\nX\nA & --> B", "TD; X; A; B; A --> B"},
    {"graph TD\n?\? --> B", "none"},
    {"graph TD\no--> B", "TD; o; B; o --> B"},
    {"graph TD\nA o--> B", "TD; A; B; A -->2 B"},
    {"graph TD\nA -->|a --> b| B", "TD; A; B; A -->|a --> b| B"},
    {"graph TD\nA[a --> b] --> B", "TD; A \"a --> b\"; B; A --> B"},
    {"graph TD\nA --> B; B --> C", "TD; A; B; C; A --> B; B --> C"},
    {"graph TD\nA -->|#quot;hi#quot;| B", "TD; A; B; A -->|\"hi\"| B"},
    // One node on each side of a link: the labelled mention stays, the later one winning.
    {"graph TD\nA[x] --> A", "TD; A \"x\"; A --> A"},
    {"graph TD\nA[x] --> A[y]", "TD; A \"y\"; A --> A"},
    {"graph TD\nA[x] --> B[y] --> A", "TD; A \"x\"; B \"y\"; A --> B; B --> A"},
};
INSTANTIATE_TEST_SUITE_P(Links, FlowchartTable, ::testing::ValuesIn(linkCases));

const FlowchartCase subgraphCases[] = {
    {"graph TD\nsubgraph one [Title]\nA\nend", "TD; A; [one \"Title\": A]"},
    {"graph TD\nsubgraph My Title\nA\nend", "TD; A; [§sub0 \"My Title\": A]"},
    {"graph TD\nsubgraph \"Word\"\nend", "TD; [Word: ]"},
    {"graph TD\nsubgraph a b\nend\nsubgraph c d\nend", "TD; [§sub0 \"a b\": ]; [§sub1 \"c d\": ]"},
    {"graph TD\nsubgraph x y\nend\nsubgraph §sub0\nend", "TD; [§sub1 \"x y\": ]; [§sub0: ]"},
    {"graph TD\nsubgraph A\nend\nsubgraph A[Other]\nX\nend", "TD; X; [A: X]"},
    {"graph TD\nsubgraph A\nsubgraph A\nend\nend", "TD; [A:  / §sub0]; [§sub0 \"A\": ]"},
    {"graph TD\nA\nsubgraph S\nA\nend", "TD; A; [S: A]"},
    {"graph TD\nsubgraph S\nA\nend\nsubgraph T\nA\nend", "TD; A; [S: A]; [T: ]"},
    {"graph TD\nsubgraph S\nX\nend\nA --> S", "TD; X; A; A --> S; [S: X]"},
    {"graph TD\nsubgraph S\ndirection LR\nA\nend", "TD; A; [S LR: A]"},
    {"graph TD\ndirection LR\nA", "TD; A"},
    {"graph TD\ndirection", "TD; direction"},
    {"graph TD\nsubgraph S\nstyle X fill:#f9f\nend", "TD; X; [S: ]"},
    {"graph TD\nstyle X fill:#f9f\nsubgraph S\nX\nend", "TD; X; [S: X]"},
    {"graph TD\nsubgraph O\nsubgraph I\nA\nend\nB\nend", "TD; A; B; [O: B / I]; [I: A]"},
};
INSTANTIATE_TEST_SUITE_P(Subgraphs, FlowchartTable, ::testing::ValuesIn(subgraphCases));

struct ReportCase
{
    QString header;
    QList<QString> body;
    QStringList reports; // "index: message"
};

TEST(FlowchartReports, ListsEveryProblemWithItsStatement)
{
    const QString longStatement = QString(70, u'?');
    const ReportCase cases[] = {
        {"graph", {}, {}},
        {"graph LR extra words", {}, {"-1: 'extra words' after the direction; ignored"}},
        {"graph XY", {"A"}, {"-1: unknown direction 'XY'; laid out top-down"}},
        {"graphviz LR", {"A"}, {"-1: unknown header 'graphviz'; read as a flowchart"}},
        {"flowchart-elk LR", {"A"}, {}},
        {"graph", {"end"}, {"0: 'end' with no subgraph open"}},
        {"graph", {"subgraph S", "direction XY", "end"}, {"1: unknown direction 'XY'"}},
        {"graph", {"direction LR"},
         {"0: 'direction LR' outside a subgraph has no effect; the header sets the flow"}},
        {"graph", {"A --> B", "A --> C", "linkStyle 3 stroke:red"},
         {"2: linkStyle '3' names no link (2 read before it); ignored"}},
        {"graph", {"A --> B", "A --> C", "linkStyle default stroke:red", "linkStyle 0,1 x"}, {}},
        {"graph", {"A --> B", "linkStyle 0,,1 x"},
         {"1: linkStyle '' names no link (1 read before it); ignored"}},
        {"graph", {"A --> B", "linkStyle 99999999999999999999999 x"},
         {"1: linkStyle '99999999999999999999999' names no link (1 read before it); ignored"}},
        {"graph", {"A & --> B"}, {"0: an empty '&' endpoint; left out of the diagram"}},
        {"graph", {"A & ?\? --> B"}, {"0: couldn't read '?\?' in an '&' fan; left out of the diagram"}},
        {"graph", {"foo bar"}, {"0: couldn't read 'foo bar'; left out of the diagram"}},
        {"graph", {longStatement},
         {"0: couldn't read '" + QString(57, u'?') + QChar(0x2026) + "'; left out of the diagram"}},
        {"graph", {"classDef x fill:red", "class A x", "click A call()"}, {}},
    };
    for (const ReportCase &c : cases) {
        QStringList reports;
        MermaidParser::parseFlowchart(c.header, c.body, [&](qsizetype index, const QString &m) {
            reports.append(QString::number(index) + u": " + m);
        });
        EXPECT_EQ(reports, c.reports) << c.header.toStdString() << " / " << c.body.join(u'|').toStdString();
    }
}

TEST(FlowchartReports, BothFormsBuildTheSameFlowchart)
{
    const QList<QString> body{"A --> B", "subgraph S", "C & D --- A", "end", "bogus ??", "end"};
    const auto plain = MermaidParser::parseFlowchart("graph LR", body);
    int reports = 0;
    const auto reported = MermaidParser::parseFlowchart(
        "graph LR", body, [&](qsizetype, const QString &) { ++reports; });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain, reported);
    EXPECT_EQ(reports, 2);
}

TEST(SubgraphHeader, ReadsIdAndTitle)
{
    struct Case
    {
        const char *statement;
        std::optional<QString> id;
        const char *title;
    };
    const Case cases[] = {
        {"subgraph", std::nullopt, ""},
        {"subgraph one [Title]", QStringLiteral("one"), "Title"},
        {"subgraph [ \"Only title\" ]", std::nullopt, "Only title"},
        {"subgraph \"Two words\"", std::nullopt, "Two words"},
        {"subgraph \"Word\"", QStringLiteral("Word"), "Word"},
        {"subgraph My Title", std::nullopt, "My Title"},
        {"subgraph Single", QStringLiteral("Single"), "Single"},
        {"subgraph \"a\" b\"", std::nullopt, "a\" b"},
    };
    for (const Case &c : cases) {
        const auto header = MermaidParser::parseSubgraphHeader(QString::fromUtf8(c.statement));
        EXPECT_EQ(header.id, c.id) << c.statement;
        EXPECT_EQ(header.title, QString::fromUtf8(c.title)) << c.statement;
    }
}

} // namespace flowchartgrammar_test
