#include "MermaidRender/diagramrenderer.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>

#include <gtest/gtest.h>

using namespace MermaidRender;

namespace {
const QString dejaVu = u"DejaVu Sans"_qs;

// The bounding box of pixels darker than the white background.
QRect inkBounds(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(DiagramText, MeasuresAtFractionalSizes)
{
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const QSizeF small = DiagramRenderer::measureLine(u"Measured label"_qs, 10.5, DiagramRenderer::regular);
    const QSizeF large = DiagramRenderer::measureLine(u"Measured label"_qs, 11, DiagramRenderer::regular);
    ASSERT_GT(small.width(), 0);
    // Rounding 10.5 to 11 would make the two equal.
    EXPECT_LT(small.width(), large.width());
    EXPECT_NEAR(small.width() / large.width(), 10.5 / 11, 0.01);
    const QRawFont font = DiagramRenderer::font(10.5, DiagramRenderer::regular);
    EXPECT_EQ(font.familyName(), dejaVu);
    EXPECT_DOUBLE_EQ(small.height(), font.ascent() + font.descent());
}

TEST(DiagramText, FamilyLookupIgnoresCaseAndFallsBackToTheSystemFont)
{
    EXPECT_TRUE(DiagramRenderer::familyFont(u"dejavu sans"_qs, DiagramRenderer::regular, 12));
    EXPECT_FALSE(DiagramRenderer::familyFont(u"No Such Family 123"_qs, DiagramRenderer::regular, 12));
    DiagramRenderer::FontFamilyBinding family(u"No Such Family 123"_qs);
    EXPECT_TRUE(DiagramRenderer::font(12, DiagramRenderer::regular).isValid());
    // Asked for medium, a family with only book and bold gives its book face.
    const auto medium = DiagramRenderer::weightCheckedFamilyFont(dejaVu, 12, DiagramRenderer::medium);
    ASSERT_TRUE(medium);
    EXPECT_LE(DiagramRenderer::weightTrait(*medium), DiagramRenderer::medium + 0.05);
}

TEST(DiagramText, MultiLineLabelsStackTheirLines)
{
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const double size = 12;
    const QSizeF a = DiagramRenderer::measureLine(u"short"_qs, size, 0);
    const QSizeF b = DiagramRenderer::measureLine(u"a longer line"_qs, size, 0);
    for (const QString &text : {u"short<br/>a longer line"_qs, u"short\\na longer line"_qs,
                                u"short\na longer line"_qs, u"  short <BR> a longer line  "_qs}) {
        const QSizeF m = DiagramRenderer::measure(text, size, 0);
        EXPECT_DOUBLE_EQ(m.width(), std::max(a.width(), b.width())) << text.toStdString();
        EXPECT_DOUBLE_EQ(m.height(), a.height() + b.height()) << text.toStdString();
    }
    EXPECT_EQ(DiagramRenderer::measure(u"<br>"_qs, size, 0), DiagramRenderer::measureLine(QString(), size, 0));
    EXPECT_EQ(DiagramRenderer::brLines(u"<br>"_qs), QStringList());
    // A single line keeps its blanks.
    EXPECT_GT(DiagramRenderer::measure(u" x "_qs, size, 0).width(), DiagramRenderer::measure(u"x"_qs, size, 0).width());
}

TEST(DiagramText, DrawsCentredOnThePointAndFollowsTheTextScale)
{
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const auto drawn = [](double scale) {
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ZuvedovIdovev::DiagramTextScale::Binding binding(scale);
        DiagramRenderer::drawText(u"HHHH"_qs, Qt::black, painter, 200, 100, 20, DiagramRenderer::regular);
        painter.end();
        return inkBounds(image);
    };
    const QRect one = drawn(1);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_NEAR(one.center().x(), 200, 2);
    // Capitals sit above the line box's centre by about half the descent.
    EXPECT_NEAR(one.center().y(), 100, 5);
    const QRect two = drawn(2);
    EXPECT_NEAR(double(two.width()) / one.width(), 2.0, 0.08);
    EXPECT_NEAR(two.center().x(), 200, 2);
}

namespace {
const QString cjkFamily = u"WenQuanYi Micro Hei"_qs;

// The installed font that has CJK ideographs, or none (then the fallback cannot be shown).
std::optional<QRawFont> cjkFont(double size)
{
    return DiagramRenderer::familyFont(cjkFamily, DiagramRenderer::regular, size);
}

bool dark(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
}
} // namespace

// A character the chosen font lacks is measured and drawn from a font that has it; the frame
// measured for the line covers everything painted.
TEST(DiagramText, CharactersTheFontLacksComeFromAFontThatHasThem)
{
    const double size = 40;
    const auto cjk = cjkFont(size);
    if (!cjk)
        GTEST_SKIP() << "fonts-wqy-microhei comes with scripts/setup-deps";
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const QRawFont primary = DiagramRenderer::font(size, DiagramRenderer::regular);
    ASSERT_EQ(primary.familyName(), dejaVu);
    const char32_t zhong = U'\u4E2D';
    ASSERT_FALSE(primary.supportsCharacter(zhong));
    ASSERT_TRUE(cjk->supportsCharacter(zhong));

    const auto advance = [](const QRawFont &font, const QString &text) {
        double width = 0;
        for (const QPointF &a : font.advancesForGlyphIndexes(font.glyphIndexesForString(text),
                                                             QRawFont::KernedAdvances))
            width += a.x();
        return width;
    };
    const QString ideograph = QString::fromUcs4(&zhong, 1);
    const QSizeF alone = DiagramRenderer::measureLine(ideograph, size, DiagramRenderer::regular);
    // The fallback font's own advance, not the primary's missing-character box.
    EXPECT_NEAR(alone.width(), advance(*cjk, ideograph), 0.01);
    EXPECT_GT(std::abs(alone.width() - advance(primary, ideograph)), 1.0);
    EXPECT_GE(alone.height(), primary.ascent() + primary.descent());

    const QString mixed = u"A"_qs + ideograph + u"B"_qs;
    const QSizeF line = DiagramRenderer::measureLine(mixed, size, DiagramRenderer::regular);
    EXPECT_NEAR(line.width(), advance(primary, u"A"_qs) + alone.width() + advance(primary, u"B"_qs), 0.01);

    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(200, 100);
    DiagramRenderer::drawLine(ideograph, Qt::black, painter, centre.x(), centre.y(), size,
                              DiagramRenderer::regular);
    painter.end();
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // The ideograph's middle stroke crosses its centre; a missing-character box is hollow there.
    const QPoint mid = ink.center();
    EXPECT_TRUE(dark(image, mid.x(), mid.y()) || dark(image, mid.x() + 1, mid.y())
                || dark(image, mid.x() - 1, mid.y()));
    const QRectF frame(centre.x() - alone.width() / 2, centre.y() - alone.height() / 2, alone.width(),
                       alone.height());
    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << ink.x() << ',' << ink.y() << ' '
                                                                   << ink.width() << 'x' << ink.height();
    // Ink covers most of the ideograph's em square, not a thin box.
    EXPECT_GT(ink.width(), size * 0.6);
    EXPECT_GT(ink.height(), size * 0.6);
}

TEST(DiagramText, MixedLinesDrawEveryStretchInsideTheMeasuredFrame)
{
    const double size = 30;
    if (!cjkFont(size))
        GTEST_SKIP() << "fonts-wqy-microhei comes with scripts/setup-deps";
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const QString text = u"HH \u4E2D\u6587 HH"_qs;
    const QSizeF measured = DiagramRenderer::measureLine(text, size, DiagramRenderer::regular);
    QImage image(600, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::drawLine(text, Qt::black, painter, 300, 100, size, DiagramRenderer::regular);
    painter.end();
    image.save(QDir::temp().filePath(u"vostrel-fallback-line.png"_qs));
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    const QRectF frame(300 - measured.width() / 2, 100 - measured.height() / 2, measured.width(),
                       measured.height());
    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
    // Ink from end to end: the Latin stretches on both sides and the ideographs in the middle.
    EXPECT_LT(ink.left() - frame.left(), 4);
    EXPECT_LT(frame.right() - ink.right(), 4);
    int middleInk = 0;
    for (int x = 300 - int(size); x < 300 + int(size); ++x)
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            middleInk += dark(image, x, y);
    EXPECT_GT(middleInk, int(size * 2));
}

// Text the chosen font covers is laid out by that font alone, advance for advance.
TEST(DiagramText, CoveredTextKeepsThePrimaryFontsAdvances)
{
    DiagramRenderer::FontFamilyBinding family(dejaVu);
    const double size = 10.5;
    const QRawFont f = DiagramRenderer::font(size, DiagramRenderer::regular);
    for (const QString &text : {u"AVAWAY To"_qs, u"tab\there"_qs, u"\u00e9t\u00e9 \u2192 \u03a9"_qs}) {
        double width = 0;
        for (const QPointF &a : f.advancesForGlyphIndexes(f.glyphIndexesForString(text), QRawFont::KernedAdvances))
            width += a.x();
        const QSizeF m = DiagramRenderer::measureLine(text, size, DiagramRenderer::regular);
        EXPECT_EQ(m.width(), width) << text.toStdString();
        EXPECT_EQ(m.height(), f.ascent() + f.descent()) << text.toStdString();
    }
}
