#include "ZuvedovIdovev/grammar/blockgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;

namespace blockgrammar_test {

// "cols N", then each block as id, "label" when it differs, (shape) unless a rectangle, "_" for
// a spacer, then edges as "a -> b |label|".
QString blockText(const BlockDiagram::Block &block)
{
    static const char16_t *shapes[] = {u"rectangle", u"rounded", u"circle", u"space"};
    if (block.shape == BlockDiagram::Shape::space)
        return block.id.isEmpty() && block.label.isEmpty() ? u"_"_qs : u"bad spacer"_qs;
    QString text = block.id;
    if (block.label != block.id)
        text += u" \"" + block.label + u'"';
    if (block.shape != BlockDiagram::Shape::rectangle)
        text += u" (" + QString::fromUtf16(shapes[int(block.shape)]) + u')';
    return text;
}

std::string describe(const BlockDiagram &diagram)
{
    QStringList parts{u"cols " + QString::number(diagram.columns)};
    for (const BlockDiagram::Block &block : diagram.blocks)
        parts.append(blockText(block));
    for (const BlockDiagram::Edge &edge : diagram.edges)
        parts.append(edge.from + u" -> " + edge.to + (edge.label ? u" |" + *edge.label + u'|' : QString()));
    return parts.join(u"; ").toStdString();
}

std::string parsed(const char *body)
{
    return ChartDescribe::parsed<BlockDiagram>(u"block-beta\n" + QString::fromUtf8(body), describe);
}

struct Case
{
    const char *body;
    const char *expected;
};

TEST(BlockGrammar, ColumnsFromTheLineOrTheFirstRow)
{
    const Case cases[] = {
        {"a b\nc d e\nf", "cols 2; a; b; c; d; e; f"},
        {"columns 3\na b", "cols 3; a; b"},
        {"columns +4\na", "cols 4; a"},
        {"columns 3\ncolumns many\na", "cols 3; a"},
        {"columns 3\ncolumns 2.5\na", "cols 3; a"},
        {"columns 0\na b c", "cols 3; a; b; c"},
        {"columns -2\na b", "cols 2; a; b"},
        {"columns  5 \na", "cols 5; a"},
        {"columns\na b", "cols 1; columns; a; b"},
        {"columns 99999999999999999999999\na", "cols 9223372036854775807; a"},
        {"columns -99999999999999999999999\na b", "cols 2; a; b"},
        {"columns ٣\na", "cols 1; a"},
        {"space space space\na", "cols 3; _; _; _; a"},
        {"style a fill:#f00\nclassDef x\nclass a x\na b", "cols 2; a; b"},
        {"classic\na", "cols 1; classic; a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(BlockGrammar, ReadsBlockTokens)
{
    const Case cases[] = {
        {"a[Hello world]", "cols 1; a \"Hello world\""},
        {"a[\"Hello world\"]", "cols 1; a \"Hello world\""},
        {"b((x)) c(y) d{z}", "cols 3; b \"x\" (circle); c \"y\" (rounded); d \"z\""},
        {"b((\"x\")) c(\"y\") d{\"z\"}", "cols 3; b \"x\" (circle); c \"y\" (rounded); d \"z\""},
        {"e>odd] f[] g[ ' ' ]", "cols 3; e>odd]; f; g"},
        {"h([mixed]) i[(x]", "cols 2; h \"mixed\" (rounded); i \"(x\""},
        {"[orphan] (x) a", "cols 1; a"},
        {"q\"a b\"r x", "cols 2; q\"a b\"r; x"},
        {"a[x] ] b", "cols 3; a \"x\"; ]; b"},
        {"space:3 a", "cols 2; _; a"},
        {"spaces a", "cols 2; spaces; a"},
        {"a\tb", "cols 1; a\tb"},
        {"end\nend a", "cols 2; end; a"},
        {"block:group1\nx y\nend", "cols 2; x; y"},
        {"a\na", "cols 1; a; a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(BlockGrammar, ReadsArrows)
{
    const Case cases[] = {
        {"a b c\na --> b --> c", "cols 3; a; b; c; a -> b; b -> c"},
        {"a b\na --> |go| b", "cols 2; a; b; a -> b |go|"},
        {"a b\na --> |\" go '| b", "cols 2; a; b; a -> b |go|"},
        {"a b\na --> | | b", "cols 2; a; b; a -> b"},
        {"a b\na[Start] --> b((End))", "cols 2; a; b; a -> b"},
        {"a b\na --> ghost", "cols 2; a; b"},
        {"a b\na --> |open b", "cols 2; a; b"},
        {"a b c\na --> |x b --> c", "cols 3; a; b; c"},
        {"a b c\nghost --> b --> c", "cols 3; a; b; c; b -> c"},
        {"a b\n--> a --> b -->", "cols 2; a; b; a -> b"},
        {"a b\nb --> a\nc --> a", "cols 2; a; b; b -> a"},
        {"a --> b\na b", "cols 2; a; b; a -> b"},
        {"á_1 b\ná_1-->b", "cols 2; á_1; b; á_1 -> b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(BlockGrammar, NeedsANamedBlock)
{
    const Case cases[] = {
        {"", "none"},
        {"space space", "none"},
        {"columns 3\na --> b", "none"},
        {"[x] (y)", "none"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
    const QList<ParseDiagnostic> diagnostics = MermaidParser::diagnose(u"\n%% c\nblock-beta\nspace");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().line, 3);
    EXPECT_EQ(diagnostics.first().message,
              u"recognized 'block-beta' but the body produced no usable content — check the type's core syntax");
}

TEST(BlockGrammar, HeaderAndLineEnds)
{
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"\xEF\xBB\xBF" "block-beta\r\ncolumns 2\r\n  a b  \r\na --> b\r\n", "cols 2; a; b; a -> b"},
        {"block\na", "none"},
        {"block-beta-x\na", "cols 1; a"},
        {"---\ntitle: T\n---\nblock-beta\naccDescr: D\na", "cols 1; a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<BlockDiagram>(QString::fromUtf8(c.source), describe),
                  c.expected)
            << c.source;
}

TEST(BlockGrammar, HelperPieces)
{
    EXPECT_EQ(MermaidParser::blockTokens(u"a[x y] \"p q\"  b(c [d])"),
              (QList<QString>{u"a[x y]"_qs, u"\"p q\""_qs, u"b(c [d])"_qs}));
    // A stray closer never drives the depth below zero, so the next space still splits.
    EXPECT_EQ(MermaidParser::blockTokens(u"a]] b"), (QList<QString>{u"a]]"_qs, u"b"_qs}));
    EXPECT_EQ(MermaidParser::blockTokens(u"a[x b"), (QList<QString>{u"a[x b"_qs}));

    const struct
    {
        const char16_t *text;
        const char16_t *label;
    } labels[] = {
        {u"((Start))", u"Start"}, {u"[a b]", u"a b"}, {u"[\"q\"]", u"q"}, {u"([x)]", u"([x)]"},
        {u"()", u""},            {u"(", u"("},       {u" {[(x)]} ", u"x"}, {u"['it''s']", u"it''s"},
    };
    for (const auto &c : labels)
        EXPECT_EQ(MermaidParser::blockLabel(c.text), QString::fromUtf16(c.label))
            << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(MermaidParser::blockEndpointID(u"  B[Label]"), u"B");
    EXPECT_EQ(MermaidParser::blockEndpointID(u"|x"), u"");
    EXPECT_EQ(MermaidParser::blockEndpointID(u"x_9-y"), u"x_9");
    EXPECT_EQ(MermaidParser::blockEndpointID(u"𝐀b c"), u"𝐀b");

    const std::optional<BlockDiagram::Block> spacer = MermaidParser::parseBlockToken(u"space:2");
    ASSERT_TRUE(spacer);
    EXPECT_EQ(*spacer, (BlockDiagram::Block{QString(), QString(), BlockDiagram::Shape::space}));
    EXPECT_EQ(MermaidParser::parseBlockToken(u"  "), std::nullopt);
}

TEST(BlockModel, EqualityAndHash)
{
    const auto a = MermaidParser::parse(u"block-beta\na b\na --> |x| b");
    const auto same = MermaidParser::parse(u"block-beta\r\na  b\r\na-->|x|b");
    const auto other = MermaidParser::parse(u"block-beta\na b\na --> |y| b");
    ASSERT_TRUE(a && same && other);
    EXPECT_EQ(a->kind(), MermaidDiagram::Kind::block);
    EXPECT_EQ(*a, *same);
    EXPECT_EQ(qHash(*a), qHash(*same));
    EXPECT_NE(*a, *other);
}

TEST(BlockGrammar, LongHostileLinesStayOneTokenEach)
{
    // Unclosed brackets and quotes swallow the rest of their line, never the next one.
    const QString opened = u"block-beta\na" + QString(10000, u'[') + u" b\n\"" + QString(10000, u' ')
        + u"\nc";
    const auto diagram = MermaidParser::parse(opened);
    ASSERT_TRUE(diagram);
    const BlockDiagram *model = diagram->model<BlockDiagram>();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->blocks.size(), 3);
    EXPECT_EQ(model->blocks.at(0).id, u"a");
    EXPECT_EQ(model->blocks.at(0).label.size(), 10002);
    EXPECT_EQ(model->blocks.at(1).id, u"\"");
    EXPECT_EQ(model->blocks.at(2).id, u"c");

    QString chain = u"block-beta\na b\n"_qs;
    for (int i = 0; i < 5000; ++i)
        chain += i % 2 ? u"b --> "_qs : u"a --> "_qs;
    chain += u"a";
    const auto chained = MermaidParser::parse(chain);
    ASSERT_TRUE(chained);
    EXPECT_EQ(chained->model<BlockDiagram>()->edges.size(), 5000);
}

} // namespace blockgrammar_test
