#include "ZuvedovIdovev/terminal/halfblockrenderer.h"
#include "ZuvedovIdovev/terminal/kittygraphics.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace kittyhalfblock_test {

struct Chunk
{
    QByteArray control;
    QByteArray payload;
};

// Splits Kitty output back into its escape sequences; fails the test on anything else.
QList<Chunk> chunks(const QByteArray &text)
{
    QList<Chunk> out;
    qsizetype at = 0;
    while (at < text.size()) {
        EXPECT_TRUE(text.mid(at).startsWith("\x1b_G")) << text.mid(at, 20).toStdString();
        const qsizetype end = text.indexOf("\x1b\\", at);
        EXPECT_GT(end, at);
        if (end < 0)
            break;
        const QByteArray body = text.mid(at + 3, end - at - 3);
        const qsizetype semicolon = body.indexOf(';');
        out.append({body.left(semicolon), body.mid(semicolon + 1)});
        at = end + 2;
    }
    return out;
}

QByteArray pngOf(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray reset = "\x1b[0m";

TEST(KittyGraphics, ChunksDecodeBackToThePng)
{
    const QByteArray png = pngOf(37, 23);
    for (qint64 size : {qint64(1), qint64(5), qint64(4096), qint64(png.toBase64().size()), qint64(png.toBase64().size()) + 10}) {
        const auto list = chunks(KittyGraphics::encode(png, size));
        ASSERT_FALSE(list.isEmpty());
        QByteArray joined;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const bool last = i + 1 == list.size();
            const QByteArray more = last ? "m=0" : "m=1";
            EXPECT_EQ(list[i].control, i == 0 ? "f=100,a=T," + more : more);
            if (!last) {
                EXPECT_EQ(list[i].payload.size(), size);
            }
            EXPECT_FALSE(list[i].payload.isEmpty());
            joined += list[i].payload;
        }
        const QByteArray decoded = QByteArray::fromBase64(joined, QByteArray::AbortOnBase64DecodingErrors);
        EXPECT_EQ(decoded, png);
        EXPECT_EQ(QImage::fromData(decoded, "PNG").size(), QSize(37, 23));
    }
}

TEST(KittyGraphics, EdgeSizes)
{
    EXPECT_EQ(KittyGraphics::encode({}, 10), QByteArray("\x1b_Gf=100,a=T,m=0;\x1b\\"));
    EXPECT_EQ(KittyGraphics::encode({}, 10).size(), 19);
    // Nine bytes make twelve Base64 characters: 5, 5 and 2.
    const QByteArray nine("abcdefghi");
    const auto pieces = chunks(KittyGraphics::encode(nine, 5));
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[2].payload.size(), 2);
    EXPECT_EQ(pieces[1].control, "m=1");
    // An exact multiple ends on a full piece; no empty piece follows.
    EXPECT_EQ(chunks(KittyGraphics::encode(nine, 6)).size(), 2);
    for (qint64 bad : {qint64(0), qint64(-7)})
        EXPECT_EQ(chunks(KittyGraphics::encode(nine, bad)).size(), 12);
    EXPECT_EQ(chunks(KittyGraphics::encode(nine, std::numeric_limits<qint64>::max())).size(), 1);
}

TEST(HalfBlockRenderer, CellsComposeOntoTheBackground)
{
    const RGBA black(0, 0, 0, 255);
    const RGBA red = RGBA::fromHex(0xFF0000);
    EXPECT_EQ(HalfBlockRenderer::render({red}, 1, 1, black), "\x1b[38;2;255;0;0;48;2;0;0;0m\u2580" + reset);
    const struct
    {
        RGBA top, bottom, background;
        QByteArray cell;
    } cases[] = {
        {RGBA(0, 0, 0, 0), RGBA(9, 9, 9, 0), black, "\x1b[0m "},
        {RGBA(0, 0, 0, 0), red, RGBA(1, 2, 3, 255), "\x1b[38;2;1;2;3;48;2;255;0;0m\u2580"},
        {RGBA(255, 1, 0, 128), RGBA(0, 0, 0, 255), black, "\x1b[38;2;128;1;0;48;2;0;0;0m\u2580"},
        {RGBA(255, 255, 255, 64), black, RGBA(100, 100, 100, 255), "\x1b[38;2;139;139;139;48;2;0;0;0m\u2580"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HalfBlockRenderer::cell(c.top, c.bottom, c.background), c.cell) << c.cell.toStdString();
}

TEST(HalfBlockRenderer, RasterLinesAndRefusals)
{
    const RGBA clear(0, 0, 0, 0);
    const RGBA a = RGBA::fromHex(0x102030);
    const RGBA b = RGBA::fromHex(0x405060);
    // Odd height: the last line's lower halves are the background, here fully transparent.
    const QList<RGBA> pixels{a, b, b, a, a, clear};
    EXPECT_EQ(HalfBlockRenderer::render(pixels, 2, 3, clear),
              "\x1b[38;2;16;32;48;48;2;64;80;96m\u2580\x1b[38;2;64;80;96;48;2;16;32;48m\u2580" + reset + "\n"
                  + "\x1b[38;2;16;32;48;48;2;0;0;0m\u2580\x1b[0m " + reset);
    // Equal neighbours are each written in full.
    EXPECT_EQ(HalfBlockRenderer::render({a, a}, 2, 1, clear).count("\x1b[38;2;16;32;48"), 2);
    for (const auto &[w, h] : {std::pair<qint64, qint64>{0, 1}, {1, 0}, {-1, -1}, {4, 2}})
        EXPECT_TRUE(HalfBlockRenderer::render(pixels, w, h, clear).isEmpty()) << w << 'x' << h;
    // Sizes whose product leaves 64 bits are refused, never wrapped into a small count.
    const qint64 huge = qint64(1) << 32;
    EXPECT_TRUE(HalfBlockRenderer::render(pixels, huge, huge, clear).isEmpty());
    EXPECT_TRUE(HalfBlockRenderer::render(pixels, std::numeric_limits<qint64>::max(), 2, clear).isEmpty());
    EXPECT_EQ(HalfBlockRenderer::render(pixels, 1, 1, clear), HalfBlockRenderer::render({a}, 1, 1, clear));
}

} // namespace kittyhalfblock_test
