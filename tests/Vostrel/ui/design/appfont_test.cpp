#include "Vostrel/ui/design/appfont.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Vostrel;

// A design size is logical pixels: a 13-point label is as tall as a 13 px font, not 17 px.
TEST(AppFont, DesignPointsAreLogicalPixels)
{
    for (const qreal points : {9.0, 11.0, 13.0, 20.0}) {
        const QFont font = AppFont::system(points);
        EXPECT_NEAR(AppFont::logicalPixels(font), points, 1e-6);
        EXPECT_EQ(QFontInfo(font).pixelSize(), qRound(points)) << points;
        QFont reference;
        reference.setPixelSize(qRound(points));
        EXPECT_NEAR(QFontMetricsF(font).height(), QFontMetricsF(reference).height(), 0.6) << points;
    }
}

TEST(AppFont, FractionalSizesAreKept)
{
    EXPECT_NEAR(AppFont::logicalPixels(AppFont::system(13.5)), 13.5, 1e-6);
    EXPECT_NEAR(AppFont::logicalPixels(AppFont::system(7.5)), 7.5, 1e-6);
}

TEST(AppFont, TextStylesAndWeights)
{
    EXPECT_EQ(AppFont::size(AppFont::TextStyle::callout), 12);
    EXPECT_EQ(AppFont::size(AppFont::TextStyle::subheadline), 11);
    EXPECT_EQ(AppFont::size(AppFont::TextStyle::title3), 15);
    EXPECT_EQ(AppFont::style(AppFont::TextStyle::headline).weight(), QFont::Bold);
    EXPECT_EQ(AppFont::style(AppFont::TextStyle::body).weight(), QFont::Normal);
    EXPECT_EQ(AppFont::system(12, QFont::DemiBold).weight(), QFont::DemiBold);
    EXPECT_TRUE(QFontInfo(AppFont::system(9.5, QFont::Normal, AppFont::Design::monospaced)).fixedPitch());
}

// Drawn text in a 96-dpi image is as tall as the logical size says.
TEST(AppFont, DrawnHeightMatchesLogicalSize)
{
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(AppFont::system(20));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, 200, 60), Qt::AlignCenter, QStringLiteral("H"));
    painter.end();
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Cap height of DejaVu Sans is 0.73 em: about 14.6 px at 20 px, about 19 px at 20 pt.
    EXPECT_NEAR(bottom - top + 1, 14.6, 1.5);
}
