#include "ZuvedovIdovev/terminal/canvas.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {
const QString esc = u"\x1b"_qs;
QString fgEscape(int r, int g, int b) { return esc + QStringLiteral("[38;2;%1;%2;%3m").arg(r).arg(g).arg(b); }
const QString reset = esc + u"[0m"_qs;
constexpr ANSIColor red{255, 0, 0};
constexpr ANSIColor blue{0, 0, 255};
} // namespace

TEST(Canvas, SizesBelowOneBecomeOneAndBlankRendersEmpty)
{
    for (const auto &[cols, rows] : {std::pair<qsizetype, qsizetype>{0, 0}, {-5, 3}, {3, -1}}) {
        Canvas canvas(cols, rows, ASCIIColorMode::plain);
        EXPECT_GE(canvas.cols(), 1);
        EXPECT_GE(canvas.rows(), 1);
        EXPECT_EQ(canvas.mask.size(), canvas.cols() * canvas.rows());
        EXPECT_EQ(canvas.render(), QString());
    }
    EXPECT_EQ(Canvas(0, -1, ASCIIColorMode::plain).cols(), 1);
}

TEST(Canvas, EveryMaskHasItsBoxCharacter)
{
    const char16_t expected[16] = {u' ',      u'\u2502', u'\u2502', u'\u2502', u'\u2500', u'\u2518',
                                   u'\u2510', u'\u2524', u'\u2500', u'\u2514', u'\u250C', u'\u251C',
                                   u'\u2500', u'\u2534', u'\u252C', u'\u253C'};
    for (quint8 mask = 0; mask < 16; ++mask) {
        EXPECT_EQ(Canvas::boxCharacter(mask), QChar(expected[mask])) << int(mask);
        Canvas canvas(2, 1, ASCIIColorMode::plain);
        canvas.addMask(0, 1, mask);
        EXPECT_EQ(canvas.render(), mask == 0 ? QString() : u' ' + QString(QChar(expected[mask])));
    }
}

TEST(Canvas, GlyphWinsOverMaskAndOutsideWritesAreIgnored)
{
    Canvas canvas(3, 2, ASCIIColorMode::plain);
    canvas.addMask(0, 0, Canvas::left | Canvas::right);
    canvas.put(0, 0, U'x', std::nullopt);
    for (const auto &[row, col] : {std::pair<qsizetype, qsizetype>{-1, 0}, {0, -1}, {2, 0}, {0, 3}, {99, 99}}) {
        canvas.put(row, col, U'!', red);
        canvas.addMask(row, col, 15);
        canvas.setColor(row, col, red);
    }
    EXPECT_EQ(canvas.render(), u"x"_qs);
    // An absent colour never clears one.
    canvas.setColor(0, 0, red);
    canvas.setColor(0, 0, std::nullopt);
    ASSERT_TRUE(canvas.fg[0]);
    EXPECT_EQ(*canvas.fg[0], red);
}

TEST(Canvas, LinesStopAtTheLastCharacterAndTrailingRowsVanish)
{
    Canvas canvas(6, 5, ASCIIColorMode::plain);
    canvas.put(1, 2, U'a', std::nullopt);
    canvas.put(1, 4, U' ', red); // a space glyph counts as a space
    canvas.addMask(3, 0, Canvas::up);
    EXPECT_EQ(canvas.render(), u"\n  a\n\n\u2502"_qs);
}

TEST(Canvas, TruecolorRunsShareOneEscape)
{
    Canvas canvas(8, 1, ASCIIColorMode::truecolor);
    canvas.put(0, 0, U'a', red);
    canvas.put(0, 1, U'b', red);
    // a space between two runs of one colour ends the first run and restarts the colour
    canvas.put(0, 3, U'c', red);
    canvas.put(0, 4, U'd', blue);   // another colour: no reset in between
    canvas.put(0, 5, U'e', std::nullopt); // uncoloured glyph resets
    canvas.put(0, 6, U'f', blue);
    EXPECT_EQ(canvas.render(), fgEscape(255, 0, 0) + u"ab"_qs + reset + u' ' + fgEscape(255, 0, 0) + u'c'
                                   + fgEscape(0, 0, 255) + u'd' + reset + u'e' + fgEscape(0, 0, 255) + u'f' + reset);

    Canvas plain(8, 1, ASCIIColorMode::plain);
    plain.mask = canvas.mask;
    plain.glyph = canvas.glyph;
    plain.fg = canvas.fg;
    EXPECT_EQ(plain.render(), u"ab cdef"_qs);
}

TEST(Canvas, WideAndClusteredGlyphsTakeOneCell)
{
    Canvas canvas(3, 1, ASCIIColorMode::plain);
    canvas.put(0, 0, u"\u6F22"_qs, std::nullopt);
    canvas.put(0, 1, u"e\u0301"_qs, std::nullopt);
    canvas.put(0, 2, U'\U0001F600', std::nullopt);
    EXPECT_EQ(canvas.render(), u"\u6F22e\u0301\U0001F600"_qs);
}
