#include "ZuvedovIdovev/parse/flowchartgrammar.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

// Inputs that once went wrong, or that a hostile text would use: each must give the stated
// result (and, being linear, come back at once).
struct Regression
{
    const char *what;
    QString source;
    const char *expected; // flowchart or state description, or "none"
};

std::string outcome(const QString &source)
{
    const auto diagram = MermaidParser::parse(source);
    if (!diagram)
        return "none";
    if (const auto *chart = diagram->model<Flowchart>())
        return DiagramDescribe::flowchart(*chart);
    return DiagramDescribe::state(*diagram->model<StateDiagram>());
}

QString fan(int count, const char *stem)
{
    QStringList members;
    for (int i = 0; i < count; ++i)
        members.append(QString::fromLatin1(stem) + QString::number(i));
    return members.join(QStringLiteral(" & "));
}

TEST(DiagramRegressions, ReadAsAPersonWouldExpect)
{
    const Regression cases[] = {
        {"byte-order mark before the header", u"\uFEFFgraph LR\nA --> B"_qs, "LR; A; B; A --> B"},
        {"CR LF line ends", u"graph LR\r\nA --> B\r\n"_qs, "LR; A; B; A --> B"},
        {"CR LF in a state body", u"stateDiagram\r\nA --> B\r\n"_qs, "TD; A; B; A -> B"},
        {"a state named like a note", u"stateDiagram\nNotes --> Done"_qs, "TD; Notes; Done; Notes -> Done"},
        {"a stray brace keeps the diagram going", u"stateDiagram\nA\n}\nB --> C"_qs, "TD; A; B; C; B -> C"},
        {"joined dashes are not a link", u"graph TD\nX\nZoo--Park"_qs, "TD; X"},
        {"an o ending an id is not a circle head", u"graph TD\nZoo --> Park"_qs, "TD; Zoo; Park; Zoo --> Park"},
        {"an x ending an id", u"graph TD\nBox---x Y"_qs, "TD; Box; Y; Box --x2 Y"},
        {"a link inside a pipe label", u"graph TD\nA -->|see --> below| B"_qs, "TD; A; B; A -->|see --> below| B"},
        {"a label with a link-like text", u"graph TD\nA -- a -> b --> B"_qs, "TD; A; B; A -->|a -> b| B"},
        {"an unclosed inline label", u"graph TD\nA -- never closed"_qs, "none"},
        {"a fan past the edge cap", u"graph TD\n"_qs + fan(30, "A") + u" --> "_qs + fan(30, "B"), "none"},
        {"a fan at the edge cap", u"graph TD\n"_qs + fan(20, "A") + u" --> "_qs + fan(25, "B"), nullptr},
        {"fan nodes mentioned on both sides", u"graph TD\nA[x] & B --> B[y] & A"_qs, "TD; A \"x\"; B \"y\"; A --> B; A --> A; B --> B; B --> A"},
    };
    for (const Regression &c : cases) {
        const std::string result = outcome(c.source);
        if (c.expected)
            EXPECT_EQ(result, c.expected) << c.what;
        else
            EXPECT_NE(result, "none") << c.what;
    }
}

TEST(DiagramRegressions, FanBombIsCountedWithoutBeingBuilt)
{
    const QString source = u"graph TD\n"_qs + fan(2500, "A") + u" --> "_qs + fan(2500, "B");
    EXPECT_FALSE(MermaidParser::parse(source));
    const QList<ParseDiagnostic> diagnostics = MermaidParser::diagnose(source);
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().message,
              "flowchart has 6250000 edges; the cap is 500 (MermaidParser.maxEdges)");
    const auto counted = MermaidParser::parseFlowchartCounted(
        "graph TD", {fan(2500, "A") + u" --> "_qs + fan(2500, "B")}, {}, 501);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->flowchart.edges.size(), 501);
    EXPECT_EQ(counted->flowchart.nodes.size(), 5000);
}

TEST(DiagramRegressions, PathologicalTextsParseToTheirResult)
{
    // Thousands of unclosed inline labels and link openings on one line.
    const QString openings = u"graph TD\nA "_qs + u"-- x "_qs.repeated(9000) + u"B"_qs;
    EXPECT_FALSE(MermaidParser::parse(openings));
    const QString dotted = u"graph TD\nA "_qs + u"-. x "_qs.repeated(9000) + u".-> B"_qs;
    const auto dottedResult = MermaidParser::parse(dotted);
    ASSERT_TRUE(dottedResult);
    EXPECT_EQ(dottedResult->model<Flowchart>()->edges.size(), 1);
    // Subgraphs nested as deep as the text allows.
    const QString nested = u"graph TD\n"_qs + u"subgraph S\n"_qs.repeated(4000) + u"A\n"_qs;
    const auto nestedResult = MermaidParser::parse(nested);
    ASSERT_TRUE(nestedResult);
    EXPECT_EQ(nestedResult->model<Flowchart>()->subgraphs.size(), 4000);
    // Numeric references far past the last code point saturate.
    const QString numbers = u"graph TD\nA[&#"_qs + QString(40000, u'9') + u";]"_qs;
    EXPECT_TRUE(MermaidParser::parse(numbers));
    // State composites opened without end.
    const QString states = u"stateDiagram\n"_qs + u"state A {\n"_qs.repeated(4000);
    EXPECT_FALSE(MermaidParser::parse(states));
}

} // namespace
