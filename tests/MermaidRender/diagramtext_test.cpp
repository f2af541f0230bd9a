#include "MermaidRender/diagramrenderer.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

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
