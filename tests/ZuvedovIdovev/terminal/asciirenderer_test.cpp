#include "ZuvedovIdovev/terminal/asciirenderer.h"

#include "ZuvedovIdovev/scene/diagramscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;

namespace {

using Shape = Flowchart::NodeShape;

QString lines(std::initializer_list<const char16_t *> rows)
{
    QStringList out;
    for (const char16_t *row : rows)
        out.append(QString::fromUtf16(row));
    return out.join(u'\n');
}

// Rectangles and points in cells: column c is x = 7c, row r is y = 14r.
QRectF cells(double left, double top, double right, double bottom)
{
    return QRectF(left * 7, top * 14, (right - left) * 7, (bottom - top) * 14);
}
QPointF cell(double col, double row) { return {col * 7, row * 14}; }

DiagramScene scene(double cols, double rows)
{
    DiagramScene s;
    s.name = u"flowchart"_qs;
    s.size = QSizeF(cols * 7, rows * 14);
    return s;
}

QString plain(const DiagramScene &s, const QHash<QString, Shape> &shapes = {}, const QHash<QString, QString> &labels = {})
{
    return ASCIIRenderer::drawScene(s, labels, shapes, ASCIIColorMode::plain, TerminalBackground::dark).text;
}

QString coloured(ANSIColor c, const QString &text)
{
    return QStringLiteral("\x1b[38;2;%1;%2;%3m").arg(c.r).arg(c.g).arg(c.b) + text + u"\x1b[0m"_qs;
}

} // namespace

TEST(ASCIIRenderer, OnlyFlowchartSourceIsDrawn)
{
    EXPECT_TRUE(ASCIIRenderer::asciiRenderFlowchart(u"flowchart TD\n  A --> B", ASCIIColorMode::plain, TerminalBackground::dark));
    EXPECT_TRUE(ASCIIRenderer::asciiRenderFlowchart(u"graph LR\n  A --> B", ASCIIColorMode::plain, TerminalBackground::dark));
    EXPECT_FALSE(ASCIIRenderer::asciiRenderFlowchart(u"sequenceDiagram\n  A->>B: hi", ASCIIColorMode::plain, TerminalBackground::dark));
    EXPECT_FALSE(ASCIIRenderer::asciiRenderFlowchart(u"not a diagram", ASCIIColorMode::plain, TerminalBackground::dark));
    // Nothing to draw: the empty text, not none.
    EXPECT_EQ(ASCIIRenderer::asciiRenderFlowchart(u"flowchart TD\n", ASCIIColorMode::truecolor, TerminalBackground::dark),
              QString());
    QString big = u"flowchart TD\n  A --> B\n%%"_qs;
    big += QString(50001 - big.size(), u'x');
    ASSERT_EQ(big.size(), 50001);
    EXPECT_FALSE(ASCIIRenderer::asciiRenderFlowchart(big, ASCIIColorMode::plain, TerminalBackground::dark));
}

TEST(ASCIIRenderer, FlowchartsFromSourceMatchTheirGoldenText)
{
    const struct
    {
        const char16_t *source;
        QString text;
    } cases[] = {
        {u"flowchart TD\n  A", lines({u"", u"  ┌───────┐", u"  │   A   │", u"  └───────┘"})},
        {u"flowchart TD\n  A --> B",
         lines({u"", u"  ┌───────┐", u"  │   A   │", u"  └───────┘", u"      │", u"      │", u"      ▼", u"  ┌───────┐",
                u"  │   B   │", u"  └───────┘"})},
        {u"flowchart LR\n  A{Ok?} -->|yes| B(Round)\n  B --> C",
         lines({u"", u"  ╱────────╲        ╭────────╮       ┌───────┐", u"  │  Ok?   │        │ Round  │       │   C   │",
                u"  │        │─ yes ─▶│        │──────▶│       │", u"  ╲────────╱        ╰────────╯       └───────┘"})},
    };
    for (const auto &c : cases) {
        bool clipped = true;
        const auto text = ASCIIRenderer::asciiRenderFlowchart(QStringView(c.source), ASCIIColorMode::plain,
                                                              TerminalBackground::dark, &clipped);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.text) << "\n" << qPrintable(*text);
        EXPECT_FALSE(clipped);
    }
}

TEST(ASCIIRenderer, TruecolorNodesAreSeafoamAndDecisionsLavender)
{
    const auto text = ASCIIRenderer::asciiRenderFlowchart(u"flowchart TD\n  A", ASCIIColorMode::truecolor, TerminalBackground::light);
    ASSERT_TRUE(text);
    const ANSIColor s = MermaidPalette::seafoam;
    EXPECT_EQ(*text, u"\n  "_qs + coloured(s, u"┌───────┐"_qs) + u"\n  "_qs + coloured(s, u"│"_qs) + u"   "_qs
                         + coloured(s, u"A"_qs) + u"   "_qs + coloured(s, u"│"_qs) + u"\n  "_qs
                         + coloured(s, u"└───────┘"_qs));
    const auto decision = ASCIIRenderer::asciiRenderFlowchart(u"flowchart TD\n  A{Q}", ASCIIColorMode::truecolor, TerminalBackground::dark);
    ASSERT_TRUE(decision);
    EXPECT_TRUE(decision->contains(coloured(MermaidPalette::lavender, u"╱───────╲"_qs)));
    EXPECT_FALSE(decision->contains(u"38;2;57;214;197"_qs));
    // Plain mode is the same drawing without a single escape.
    const auto bare = ASCIIRenderer::asciiRenderFlowchart(u"flowchart TD\n  A{Q}", ASCIIColorMode::plain, TerminalBackground::dark);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->contains(u'\x1b'));
    EXPECT_TRUE(bare->contains(u"╱───────╲"_qs));
}

TEST(ASCIIRenderer, EveryShapeHasItsDecoration)
{
    const struct
    {
        Shape shape;
        const char16_t *top, *middle, *bottom;
    } cases[] = {
        {Shape::rectangle, u"┌───┐", u"│ x │", u"└───┘"},        {Shape::stateStart, u"┌───┐", u"│ x │", u"└───┘"},
        {Shape::rounded, u"╭───╮", u"│ x │", u"╰───╯"},          {Shape::stadium, u"╭───╮", u"( x )", u"╰───╯"},
        {Shape::diamond, u"╱───╲", u"│ x │", u"╲───╱"},          {Shape::circle, u"◜───◝", u"( x )", u"◟───◞"},
        {Shape::cylinder, u"╒═══╕", u"│ x │", u"╘═══╛"},         {Shape::hexagon, u"╲───╱", u"│ x │", u"╱───╲"},
        {Shape::subroutine, u"┌───┐", u"║ x ║", u"└───┘"},       {Shape::doubleCircle, u"◜═══◝", u"( x )", u"◟═══◞"},
        {Shape::parallelogram, u"╱───╱", u"│ x │", u"╱───╱"},    {Shape::parallelogramAlt, u"╲───╲", u"│ x │", u"╲───╲"},
        {Shape::trapezoid, u"╱───╲", u"│ x │", u"╱───╲"},        {Shape::trapezoidAlt, u"╲───╱", u"│ x │", u"╲───╱"},
        {Shape::asymmetric, u"┌───┐", u"> x │", u"└───┘"},       {Shape::stateEnd, u"┌───┐", u"│ x │", u"└───┘"},
    };
    for (const auto &c : cases) {
        auto s = scene(5, 3);
        s.nodes.append({u"n"_qs, cells(0, 0, 4, 2), false, c.shape == Shape::diamond});
        EXPECT_EQ(plain(s, {{u"n"_qs, c.shape}}, {{u"n"_qs, u"x"_qs}}), lines({c.top, c.middle, c.bottom}))
            << int(c.shape);
    }
}

TEST(ASCIIRenderer, LabelsAreCutToTheBoxInterior)
{
    auto s = scene(8, 5);
    s.nodes.append({u"n"_qs, cells(0, 0, 6, 3), false, false});
    s.nodes.append({u"tiny"_qs, cells(0, 4, 2, 5), false, false}); // two rows: the label lands on the top row
    EXPECT_EQ(plain(s, {{u"n"_qs, Shape::stadium}}, {{u"n"_qs, u"first line\nsecond\nthird"_qs}}),
              lines({u"╭─────╮", u"(firs…)", u"(seco…)", u"╰─────╯", u"┌t┐", u"└─┘"}));
}

TEST(ASCIIRenderer, LinesBendCrossAndJoin)
{
    auto s = scene(12, 5);
    s.edges.append({{cell(1, 1), cell(5, 1), cell(5, 4)}, std::nullopt});
    s.edges.append({{cell(0, 3), cell(10, 3)}, std::nullopt});
    s.edges.append({{cell(5, 2), cell(10, 2)}, std::nullopt});
    EXPECT_EQ(plain(s), lines({u"", u" ────┐", u"     ├────▶", u"─────┼────▶", u"     ▼"}));

    // An edge crosses a subgraph frame (frames reserve nothing) and ends above its target.
    auto framed = scene(14, 8);
    framed.nodes.append({u"S"_qs, cells(1, 1, 9, 5), true, false});
    framed.nodes.append({u"T"_qs, cells(3, 7, 7, 9), false, false});
    framed.edges.append({{cell(5, 0), cell(5, 8)}, std::nullopt});
    EXPECT_EQ(plain(framed), lines({u"     │", u" ┌───┼───┐", u" │   │   │", u" │   │   │", u" │   │   │", u" └───┼───┘",
                                    u"     ▼", u"   ┌───┐", u"   │ T │"}));
}

TEST(ASCIIRenderer, LabelGapNeverPunchesABoxBorder)
{
    auto s = scene(13, 3);
    s.nodes.append({u"N"_qs, cells(0, 0, 4, 2), false, false});
    s.edges.append({{cell(5, 1), cell(12, 1)}, std::nullopt});
    s.labels.append({u"ab"_qs, QRectF(cell(6, 1) - QPointF(7, 7), QSizeF(14, 14)), 0, true});
    // The gap left of "ab" falls on the box's right border, which stays; the right gap opens.
    EXPECT_EQ(plain(s), lines({u"┌───┐", u"│ N │ab ────▶", u"└───┘"}));

    // Subgraph titles open no gap at all.
    auto titled = scene(10, 2);
    titled.edges.append({{cell(0, 1), cell(9, 1)}, std::nullopt});
    titled.labels.append({u"T"_qs, QRectF(cell(4, 1) - QPointF(3.5, 7), QSizeF(7, 14)), std::nullopt, true});
    EXPECT_EQ(plain(titled), lines({u"", u"────T────▶"}));
}

TEST(ASCIIRenderer, LineColourFollowsTheBackground)
{
    auto s = scene(2, 3);
    s.edges.append({{cell(1, 0), cell(1, 2)}, std::nullopt});
    const auto draw = [&](TerminalBackground background) {
        return ASCIIRenderer::drawScene(s, {}, {}, ASCIIColorMode::truecolor, background).text;
    };
    EXPECT_EQ(draw(TerminalBackground::light), u" "_qs + coloured(MermaidPalette::deepTeal, u"│"_qs) + u"\n "_qs
                                                   + coloured(MermaidPalette::deepTeal, u"│"_qs) + u"\n "_qs
                                                   + coloured(MermaidPalette::coral, u"▼"_qs));
    EXPECT_TRUE(draw(TerminalBackground::dark).startsWith(u" "_qs + coloured(MermaidPalette::brightTeal, u"│"_qs)));
}

TEST(ASCIIRenderer, LargeLayoutsAreCutAt400CellsAndSaySo)
{
    auto s = scene(600, 3);
    s.edges.append({{cell(0, 1), cell(599, 1)}, std::nullopt});
    const auto drawing = ASCIIRenderer::drawScene(s, {}, {}, ASCIIColorMode::plain, TerminalBackground::dark);
    EXPECT_TRUE(drawing.clipped);
    const QStringList rows = drawing.text.split(u'\n');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].size(), 400);
    EXPECT_EQ(rows[1], QString(399, u'─') + u'▶');

    auto tall = scene(3, 1000);
    EXPECT_TRUE(ASCIIRenderer::drawScene(tall, {}, {}, ASCIIColorMode::plain, TerminalBackground::dark).clipped);
    EXPECT_FALSE(ASCIIRenderer::drawScene(scene(398, 398), {}, {}, ASCIIColorMode::plain, TerminalBackground::dark).clipped);
}

TEST(ASCIIRenderer, HugeAndNonFiniteGeometryIsSkippedOrClamped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    auto s = scene(11, 3);
    s.nodes.append({u"a"_qs, QRectF(nan, 0, 10, 10), false, false});
    s.nodes.append({u"b"_qs, QRectF(0, 0, inf, 28), true, false});
    s.nodes.append({u"c"_qs, QRectF(-1e300, -1e300, 2e300, 2e300), true, false});
    s.edges.append({{cell(5, 1), QPointF(1e300, 14)}, std::nullopt});
    s.edges.append({{QPointF(nan, 0), cell(3, 3)}, std::nullopt});
    s.edges.append({{QPointF(-1e18, 0), QPointF(1e18, 1e18)}, std::nullopt});
    s.labels.append({u"far"_qs, QRectF(1e300, 1e300, 1, 1), 0, true});
    s.labels.append({u"nan"_qs, QRectF(nan, 0, 1, 1), 0, true});
    const auto drawing = ASCIIRenderer::drawScene(s, {}, {}, ASCIIColorMode::plain, TerminalBackground::dark);
    // The frame of the huge container and the edges stay within the canvas; nothing hangs.
    const QStringList rows = drawing.text.split(u'\n');
    ASSERT_FALSE(rows.isEmpty());
    for (const QString &row : rows)
        EXPECT_LE(row.size(), 12);
    // Huge-ended edges run to the canvas border; the endless frame shows its left part.
    EXPECT_EQ(drawing.text, lines({u"┬──────────▶", u"│    ──────▶", u"└───────────"})) << qPrintable(drawing.text);

    auto unsized = scene(0, 0);
    unsized.size = QSizeF(nan, inf);
    const auto cut = ASCIIRenderer::drawScene(unsized, {}, {}, ASCIIColorMode::plain, TerminalBackground::dark);
    EXPECT_TRUE(cut.clipped);
    EXPECT_EQ(cut.text, QString());
}
