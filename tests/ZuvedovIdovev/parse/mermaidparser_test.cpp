#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

// "error@5: message", "note@-: message"
QStringList described(const QList<ParseDiagnostic> &diagnostics)
{
    QStringList result;
    for (const ParseDiagnostic &d : diagnostics) {
        result.append(ParseDiagnostic::rawValue(d.severity) + u'@'
                      + (d.line ? QString::number(*d.line) : QStringLiteral("-")) + u": "
                      + d.message);
    }
    return result;
}

QString manyEdges(int count)
{
    QString text = QStringLiteral("graph TD\n");
    for (int i = 0; i < count; ++i)
        text += u"A --> N" + QString::number(i) + u'\n';
    return text;
}

struct TitledModel
{
    std::optional<QString> title;
    friend bool operator==(const TitledModel &, const TitledModel &) = default;
};
size_t qHash(const TitledModel &m, size_t seed)
{
    return qHashMulti(seed, m.title.value_or(QString()));
}

struct DiagnoseCase
{
    QString source;
    QStringList expected;
};

TEST(MermaidParserDiagnose, ExplainsEveryOutcome)
{
    const DiagnoseCase cases[] = {
        {"", {"error@-: source is empty"}},
        {QString(60000, u' '), {"error@-: source is empty"}},
        {" \n\t\n", {"error@-: source is empty"}},
        {"%% only\n\n%% comments", {"error@-: source contains only comments/blank lines"}},
        {"accTitle: x\n%% c", {"error@-: source contains only comments/blank lines"}},
        {"Graph TD\nA", {"error@1: unknown diagram type 'Graph' — did you mean 'graph'?"}},
        {"state\nA", {"error@1: unknown diagram type 'state'"}},
        {"erdiagram\nA", {"error@1: unknown diagram type 'erdiagram' — did you mean 'erDiagram'?"}},
        {"flowchat\nA", {"error@1: unknown diagram type 'flowchat' — did you mean 'flowchart'?"}},
        {"foo\nA", {"error@1: unknown diagram type 'foo'"}},
        {"\n%% c\n\n\nbogus TD", {"error@5: unknown diagram type 'bogus'"}},
        {"graph TD\nfoo bar",
         {"error@1: recognized 'graph' but the body produced no usable content — check the type's core syntax",
          "note@2: couldn't read 'foo bar'; left out of the diagram"}},
        {"graph XY\n\nend",
         {"error@1: recognized 'graph' but the body produced no usable content — check the type's core syntax",
          "note@1: unknown direction 'XY'; laid out top-down", "note@3: 'end' with no subgraph open"}},
        {"stateDiagram-v2\ndirection LR",
         {"error@1: recognized 'stateDiagram-v2' but the body produced no usable content — check the type's core syntax"}},
        {"block\nA", {"error@1: unknown diagram type 'block'"}},
        {"graph TD", {"note@1: the flowchart has no nodes, so there's nothing to draw; it renders empty"}},
        {"stateDiagram\n[*] --> A", {}},
        {"graph LR\nA --> B", {}},
        {"graph LR\nA --> B\n%% c\nbogus ??; C", {"note@4: couldn't read 'bogus ?\?'; left out of the diagram"}},
        {"---\ntitle: T\n---\ngraph XY\nA",
         {"note@4: unknown direction 'XY'; laid out top-down"}},
        {"---\ntitle: T\n---\nwat\nA", {"error@4: unknown diagram type 'wat'"}},
        {"---\nunclosed\ngraph TD\nA", {"error@1: unknown diagram type '---'"}},
        {manyEdges(501), {"error@-: flowchart has 501 edges; the cap is 500 (MermaidParser.maxEdges)"}},
        {manyEdges(500), {}},
        {QString(50001, u'x'), {"error@-: source is 50001 characters; the cap is 50000 (MermaidParser.maxTextSize)"}},
    };
    for (const DiagnoseCase &c : cases)
        EXPECT_EQ(described(MermaidParser::diagnose(c.source)), c.expected) << c.source.left(60).toStdString();
}

TEST(MermaidParserEntry, DispatchesByHeaderPrefix)
{
    struct Case
    {
        const char *source;
        std::optional<MermaidDiagram::Kind> kind;
    };
    using K = MermaidDiagram::Kind;
    const Case cases[] = {
        {"graph TD\nA", K::flowchart},          {"flowchart LR\nA", K::flowchart},
        {"graphviz\nA", K::flowchart},          {"Graph TD\nA", std::nullopt},
        {"stateDiagram\nA", K::state},          {"stateDiagram-v2\nA", K::state},
        {"state\nA", std::nullopt},
        {"\xEF\xBB\xBFgraph TD\nA", K::flowchart},
        {"accTitle: t\n---\ngraph TD\nA", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto diagram = MermaidParser::parse(QString::fromUtf8(c.source));
        EXPECT_EQ(diagram ? std::optional(diagram->kind()) : std::nullopt, c.kind) << c.source;
    }
}

TEST(MermaidParserEntry, EveryKindHasOneRowAndAGrammar)
{
    // A kind missing from the table, or listed twice, would parse as another kind or never.
    QSet<int> seen;
    for (const MermaidParser::HeaderRow &row : MermaidParser::headerTable()) {
        EXPECT_FALSE(seen.contains(int(row.kind))) << MermaidDiagram::typeName(row.kind).toStdString();
        seen.insert(int(row.kind));
        if (row.kind != MermaidDiagram::Kind::flowchart) {
            EXPECT_NE(row.grammar, nullptr) << MermaidDiagram::typeName(row.kind).toStdString();
        }
    }
    EXPECT_EQ(seen.size(), int(MermaidDiagram::Kind::block) + 1);
}

TEST(MermaidParserEntry, EveryKindParsesFromItsHeader)
{
    struct Case
    {
        const char *source;
        MermaidDiagram::Kind kind;
    };
    using K = MermaidDiagram::Kind;
    const Case cases[] = {
        {"gantt\ndateFormat YYYY-MM-DD\nsection S\nTask :a1, 2024-01-01, 3d", K::gantt},
        {"cynefin\nclear\n  Routine work", K::cynefin},
        {"eventmodeling\ntf 01 event Booked", K::eventModeling},
        {"ishikawa Late delivery\nPeople\n  Training", K::ishikawa},
        {"requirementDiagram\nrequirement r1 {\nid: 1\ntext: t\n}", K::requirement},
        {"treeView\nroot\n  child", K::treeView},
        {"wardley\ncomponent Tea [0.9, 0.2]", K::wardley},
        {"zenuml\nA.call()", K::zenuml},
        {"C4Context\nPerson(u, \"User\")", K::c4},
        {"architecture-beta\nservice db(database)[Database]", K::architecture},
        {"block-beta\nA B", K::block},
    };
    for (const Case &c : cases) {
        const QString source = QString::fromUtf8(c.source);
        const auto diagram = MermaidParser::parse(source);
        ASSERT_TRUE(diagram) << c.source << "\n"
                             << described(MermaidParser::diagnose(source)).join(u'\n').toStdString();
        EXPECT_EQ(diagram->kind(), c.kind) << c.source;
    }
}

TEST(MermaidParserEntry, SizeCapCountsUserPerceivedCharacters)
{
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
    QString header = QStringLiteral("graph TD\nA\n%%");
    QString atCap = header + family.repeated(int(MermaidParser::maxTextSize - header.size()));
    EXPECT_TRUE(MermaidParser::parse(atCap));
    const QString overCap = atCap + u'x';
    EXPECT_FALSE(MermaidParser::parse(overCap));
    EXPECT_FALSE(MermaidParser::parseWithMetadata(overCap));
}

TEST(MermaidParserEntry, EdgeCapIsInclusive)
{
    EXPECT_TRUE(MermaidParser::parse(manyEdges(500)));
    EXPECT_FALSE(MermaidParser::parse(manyEdges(501)));
}

TEST(MermaidParserEntry, MetadataTravelsBesideTheDiagram)
{
    const QString source = QStringLiteral(
        "---\ntitle: \"Q3 plan\"\n---\naccTitle: Sales\naccDescr {\n first\n second }\ngraph LR\nA --> B");
    const auto parsed = MermaidParser::parseWithMetadata(source);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->metadata.title, QStringLiteral("Q3 plan"));
    EXPECT_EQ(parsed->metadata.accessibilityTitle, QStringLiteral("Sales"));
    EXPECT_EQ(parsed->metadata.accessibilityDescription, QStringLiteral("first second"));
    EXPECT_EQ(parsed->diagram, *MermaidParser::parse(QStringLiteral("graph LR\nA --> B")));
    EXPECT_EQ(parsed->diagram.titleText(), std::nullopt);
}

TEST(MermaidParserEntry, CarriageReturnLineEndsReadAsLineFeeds)
{
    const QString lf = QStringLiteral("---\ntitle: T\n---\ngraph LR\nA --> B\nsubgraph S\nC\nend\n");
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto a = MermaidParser::parseWithMetadata(lf);
    const auto b = MermaidParser::parseWithMetadata(crlf);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->diagram, b->diagram);
    EXPECT_EQ(a->metadata, b->metadata);
    EXPECT_EQ(MermaidParser::diagnose(QStringLiteral("graph XY\r\nA\r\n")),
              MermaidParser::diagnose(QStringLiteral("graph XY\nA\n")));
    EXPECT_EQ(MermaidParser::parse(QStringLiteral("stateDiagram\r\n[*] --> A\r\n")),
              MermaidParser::parse(QStringLiteral("stateDiagram\n[*] --> A\n")));
}

TEST(MermaidDiagramValue, NamesKindsAndComparesByKindAndModel)
{
    using K = MermaidDiagram::Kind;
    EXPECT_EQ(MermaidDiagram::typeName(K::er), "entity relationship");
    EXPECT_EQ(MermaidDiagram::typeName(K::c4), "C4");
    EXPECT_EQ(MermaidDiagram::typeName(K::treeView), "treeView");
    EXPECT_EQ(MermaidDiagram::typeName(K::eventModeling), "eventmodeling");
    EXPECT_EQ(MermaidDiagram::typeName(K::gitGraph), "git graph");
    EXPECT_EQ(MermaidDiagram::typeName(K::zenuml), "zenuml sequence");
    EXPECT_EQ(MermaidDiagram::typeName(K::block), "block");

    const MermaidDiagram flow(K::flowchart, Flowchart{});
    const MermaidDiagram state(K::state, StateDiagram{});
    const MermaidDiagram sequence(K::sequence, SequenceDiagram{});
    const MermaidDiagram classes(K::classDiagram, ClassDiagram{});
    EXPECT_NE(flow, state);
    EXPECT_NE(sequence, classes);
    EXPECT_EQ(flow, MermaidDiagram(K::flowchart, Flowchart{}));
    EXPECT_EQ(qHash(flow), qHash(MermaidDiagram(K::flowchart, Flowchart{})));
    Flowchart other;
    other.direction = Flowchart::Direction::leftRight;
    EXPECT_NE(flow, MermaidDiagram(K::flowchart, other));
    EXPECT_EQ(flow.model<StateDiagram>(), nullptr);
    ASSERT_NE(flow.model<Flowchart>(), nullptr);
    EXPECT_EQ(flow.titleText(), std::nullopt);

    EXPECT_EQ(MermaidDiagram(K::pie, TitledModel{QStringLiteral("Pets")}).titleText(), QStringLiteral("Pets"));
    EXPECT_EQ(MermaidDiagram(K::mindmap, TitledModel{QStringLiteral("Pets")}).titleText(), std::nullopt);
}

TEST(ParseDiagnosticValue, SeverityRawValuesAndEquality)
{
    EXPECT_EQ(ParseDiagnostic::severityFromRawValue(u"error"), ParseDiagnostic::Severity::error);
    EXPECT_EQ(ParseDiagnostic::severityFromRawValue(u"note"), ParseDiagnostic::Severity::note);
    for (QStringView bad : {u"warning", u"Error", u""})
        EXPECT_EQ(ParseDiagnostic::severityFromRawValue(bad), std::nullopt);
    const ParseDiagnostic withoutLine{ParseDiagnostic::Severity::error, std::nullopt, "m"};
    const ParseDiagnostic lineOne{ParseDiagnostic::Severity::error, 1, "m"};
    EXPECT_NE(withoutLine, lineOne);
    EXPECT_NE(qHash(withoutLine), qHash(lineOne));
}

// Sources whose one id, written as %1, is spelled "é" precomposed in one copy and "e" with
// U+0301 in the other: the two parse to equal diagrams that hash alike, and a copy with another
// id in its place differs (so the id was read, not dropped from both).
struct SpelledIdCase
{
    const char *name;
    const char *source;
};

class SpelledIds : public ::testing::TestWithParam<SpelledIdCase>
{
};

TEST_P(SpelledIds, ParseToEqualDiagrams)
{
    const QString source = QString::fromUtf8(GetParam().source);
    const auto composed = MermaidParser::parse(source.arg(u"\u00e9"_qs));
    const auto decomposed = MermaidParser::parse(source.arg(u"e\u0301"_qs));
    const auto other = MermaidParser::parse(source.arg(u"x"_qs));
    ASSERT_TRUE(composed && decomposed && other);
    EXPECT_TRUE(*composed == *decomposed);
    EXPECT_EQ(qHash(*composed, 3), qHash(*decomposed, 3));
    EXPECT_FALSE(*composed == *other);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpelledIds,
    ::testing::Values(
        SpelledIdCase{"flowchartEdge", "flowchart TD\n  %1 --> f\n  f --> g\n"},
        SpelledIdCase{"flowchartShapedNode", "flowchart TD\n  %1[Label] --> f\n"},
        SpelledIdCase{"flowchartFan", "flowchart TD\n  f --> %1 & a\n"},
        SpelledIdCase{"flowchartJoinedFan", "flowchart TD\n  f --> %1&a\n"},
        SpelledIdCase{"state", "stateDiagram-v2\n  [*] --> %1\n  %1 --> f\n"},
        SpelledIdCase{"block", "block-beta\n  %1 f\n  %1 --> f\n"},
        SpelledIdCase{"swimlane", "swimlane-beta LR\nsubgraph L0 [\"x\"]\n  %1 --> f\nend\n"},
        SpelledIdCase{"classes", "classDiagram\n  %1 <|-- f\n  %1 : +int x\n"},
        SpelledIdCase{"entities", "erDiagram\n  %1 ||--o{ f : has\n"},
        SpelledIdCase{"sequence", "sequenceDiagram\n  participant %1\n  %1->>f: hi\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
