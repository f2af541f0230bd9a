#include "ZuvedovIdovev/readers/dotparser.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace dotparser_test {

std::string parsed(const QString &text)
{
    const auto chart = DOTParser::parse(text);
    return chart ? DiagramDescribe::flowchart(*chart) : "none";
}

struct Case
{
    const char *text;
    const char *expected;
};

class DOTTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(DOTTable, ReadsTheFlowchart)
{
    EXPECT_EQ(parsed(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

const Case cases[] = {
    {"digraph { a -> b }", "TD; a; b; a --> b"},
    {"graph { a -- b }", "TD; a; b; a -- b"},
    {"graph { a -> b }", "TD; a; b; a -- b"},
    {"digraph { a -- b }", "TD; a; b; a --> b"},
    {"STRICT DiGraph G { A }", "TD; A"},
    {"digraph { a } b", "none"},
    {"digraph { a } digraph { b }", "none"},
    {"digraph { }", "none"},
    {"\"digraph\" { a }", "none"},
    {"digraph { a", "none"},
    {"digraph a", "none"},
    {"", "none"},
    {"// only a comment", "none"},
    {"digraph { a -> {b c} }", "TD; a; b; c; a --> b; a --> c"},
    {"digraph { {a b} -> {c d} }", "TD; a; b; c; d; a --> c; a --> d; b --> c; b --> d"},
    {"digraph { a -> b -> c [color=red, style=dashed] }", "TD; a; b; c; a -.-> b; b -.-> c"},
    {"digraph { node [shape=box]; a; subgraph s { node [shape=circle]; b } c }",
     "TD; a; b (circle); c"},
    {"digraph { a [label=x]; a [shape=diamond] }", "TD; a \"x\" (diamond)"},
    {"digraph { a [label=x]; node [label=y, shape=circle]; a }", "TD; a \"x\""},
    {"digraph { subgraph cluster_a { label=A; x; subgraph cluster_b { x } } }",
     "TD; x; [cluster_a \"A\":  / cluster_b]; [cluster_b \"\": x]"},
    {"digraph { subgraph cluster_x { a } subgraph cluster_x { b } }",
     "TD; a; b; [cluster_x \"\": a]; [§sub0 \"\": b]"},
    {"digraph { subgraph cluster_a { x } subgraph cluster_b { x } }",
     "TD; x; [cluster_a \"\": x]; [cluster_b \"\": ]"},
    {"digraph { subgraph cluster_a { b } cluster_a -> b }", "TD; b; cluster_a --> b; [cluster_a \"\": b]"},
    {"digraph { rankdir=lr; a }", "LR; a"},
    {"digraph { graph [rankdir=BT]; a }", "BT; a"},
    {"digraph { rankdir=RL; subgraph cluster_a { rankdir=TB; label=\"L\" a } label=top }",
     "RL; a; [cluster_a \"L\": a]"},
    {"digraph { a -> b [dir=back, arrowtail=odot] }", "TD; a; b; a o-- b"},
    {"digraph { a -> b [dir=both] }", "TD; a; b; a <--> b"},
    {"digraph { a -> b [arrowhead=none] }", "TD; a; b; a -- b"},
    {"digraph { a -> b [arrowhead=dot, style=\"bold\"] }", "TD; a; b; a ==o b"},
    {"digraph { a -> b [style=invis] }", "TD; a; b; a ~~> b"},
    {"digraph { a -> b [minlen=0] a -> c [minlen=25] a -> d [minlen=2.5] a -> e [minlen=3] }",
     "TD; a; b; c; d; e; a --> b; a -->10 c; a --> d; a -->3 e"},
    {"digraph { a [label=<<b>Bold</b><br/>text>] }", "TD; a \"Bold\ntext\""},
    {"digraph { a [label=<Hello <b>World</b>>] }", "TD; a \"Hello World\""},
    {"digraph { a [label=\"x\\ny\"]; \"p\\nq\" }", "TD; a \"x\ny\"; p\\nq"},
    {"digraph { a [label=\"\"]; a -> b [label=\"\"] }", "TD; a \"\"; b; a --> b"},
    {"digraph { a -> b [label=\"go\"] }", "TD; a; b; a -->|go| b"},
    {"digraph { a # b\n c }", "TD; a; c"},
    {"digraph { a /* b */ c }", "TD; a; c"},
    {"digraph { a [shape=Mdiamond] b [shape=point] c [shape=doublecircle] d [shape=oval] e [shape=cylinder] f [shape=invtrapezium] g [shape=weird] }",
     "TD; a (diamond); b (circle); c (doubleCircle); d (rounded); e (cylinder); f (trapezoidAlt); g"},
    {"digraph { a:p1:n -> b:s }", "TD; a; b; a --> b"},
    {"digraph { \"a\" + \"b\" -> c }", "TD; ab; c; ab --> c"},
    {"digraph { -1.5 -> .5 }", "TD; -1.5; .5; -1.5 --> .5"},
    {"digraph { café -> 日本 }", "TD; café; 日本; café --> 日本"},
    {"digraph { subgraph s -> a }", "TD; s; a; s --> a"},
    {"digraph { edge [style=dashed]; a -> b; subgraph { edge [style=bold]; c -> d } e -> f }",
     "TD; a; b; c; d; e; f; a -.-> b; c ==> d; e -.-> f"},
    {"digraph { a [label=\"one\\ltwo\\rthree\"] }", "TD; a \"one\ntwo\nthree\""},
    {"digraph { a [label=\"line\\\ncontinued\"] }", "TD; a \"linecontinued\""},
    {"digraph { subgraph cluster_a { a } subgraph cluster_b { subgraph cluster_c { a } } }",
     "TD; a; [cluster_a \"\": ]; [cluster_b \"\":  / cluster_c]; [cluster_c \"\": a]"},
};

INSTANTIATE_TEST_SUITE_P(Reader, DOTTable, ::testing::ValuesIn(cases));

// Faults of a first reading that must stay mended.
const Case regressions[] = {
    // A byte-order mark and CR LF line ends read as plain text.
    {"\xEF\xBB\xBF" "digraph {\r\n a -> b // x\r\n c\r\n}\r\n", "TD; a; b; c; a --> b"},
    // An escaped backslash may end a quoted text.
    {"digraph { \"a\\\\\" -> b }", "TD; a\\; b; a\\ --> b"},
    {"digraph { a [label=\"x\\\\\"] }", "TD; a \"x\\\""},
    // An unterminated string, comment or angle string takes the rest of the text, nothing more.
    {"digraph { a [label=\"x }", "none"},
    {"digraph { a /* }", "none"},
    {"digraph { a [label=<<b>x }", "none"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, DOTTable, ::testing::ValuesIn(regressions));

QString nested(int depth)
{
    QString text = u"digraph { "_qs;
    for (int i = 0; i < depth; ++i)
        text += u"subgraph { "_qs;
    text += u"a "_qs;
    for (int i = 0; i < depth; ++i)
        text += u"} "_qs;
    return text + u"}"_qs;
}

TEST(DOTParser, NestingIsCappedAt400)
{
    EXPECT_EQ(parsed(nested(400)), "TD; a");
    EXPECT_EQ(parsed(nested(401)), "none");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(parsed(QString(u"digraph { "_qs + u"{ "_qs.repeated(24000))), "none");
    // Linear work: far below what a quadratic reading would take, even unoptimised.
    EXPECT_LT(timer.elapsed(), 500);
}

TEST(DOTParser, EdgesAreCappedAt500)
{
    QString exactly = u"digraph { "_qs;
    for (int i = 0; i < 500; ++i)
        exactly += u"n"_qs + QString::number(i) + u" -> m"_qs + QString::number(i) + u"; "_qs;
    const auto chart = DOTParser::parse(QString(exactly + u'}'));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->edges.size(), 500);
    EXPECT_FALSE(DOTParser::parse(QString(exactly + u"x -> y }"_qs)));

    // A chain between two large groups stops at the cap instead of multiplying.
    QString bomb = u"digraph { {"_qs;
    for (int i = 0; i < 3000; ++i)
        bomb += u" a"_qs + QString::number(i);
    bomb += u" } -> {"_qs;
    for (int i = 0; i < 3000; ++i)
        bomb += u" b"_qs + QString::number(i);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(DOTParser::parse(QString(bomb + u" } }"_qs)));
    // Linear work: far below what a quadratic reading would take, even unoptimised.
    EXPECT_LT(timer.elapsed(), 500);
}

TEST(DOTParser, SizeCapCountsCharacters)
{
    const QString head = u"digraph { a }"_qs;
    const QString atCap = head + QString(50000 - head.size(), u' ');
    EXPECT_TRUE(DOTParser::parse(atCap));
    EXPECT_FALSE(DOTParser::parse(QString(atCap + u' ')));
}

TEST(DOTParser, Tokens)
{
    using K = DOTToken::Kind;
    const QList<DOTToken> tokens = DOTParser::tokenize(u"a->\"b\" [x=1.2.3]; - <c>"_qs);
    const QList<DOTToken> expected{
        {K::id, u"a"_qs, false}, {K::edge, {}, false}, {K::id, u"b"_qs, true}, {K::lbrack, {}, false},
        {K::id, u"x"_qs, false}, {K::eq, {}, false}, {K::id, u"1.2"_qs, false}, {K::id, u".3"_qs, false},
        {K::rbrack, {}, false}, {K::semi, {}, false}, {K::id, u"c"_qs, true}};
    EXPECT_EQ(tokens, expected);
}

} // namespace dotparser_test
