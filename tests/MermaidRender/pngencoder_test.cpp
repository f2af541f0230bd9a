#include "MermaidRender/pngencoder.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace MermaidRender;

namespace {

// Random pixels with every alpha level, as anti-aliased edges over a transparent canvas have.
QImage noise(int width, int height, QImage::Format format, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random();
    }
    return image.convertToFormat(format);
}

QImage drawing()
{
    QImage image(333, 117, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 90, 200, 180), 3));
    painter.setBrush(QColor(250, 200, 40, 90));
    painter.drawRoundedRect(QRectF(10.5, 8.25, 300, 90), 12, 12);
    painter.drawLine(QPointF(0, 116), QPointF(332, 0));
    return image;
}

TEST(PngEncoder, DecodesBackToTheSamePixels)
{
    struct Case
    {
        const char *name;
        QImage image;
        bool alpha;
    };
    const Case cases[] = {
        {"premultiplied noise", noise(97, 41, QImage::Format_ARGB32_Premultiplied, 1), true},
        {"straight noise", noise(64, 3, QImage::Format_ARGB32, 2), true},
        {"opaque noise", noise(50, 50, QImage::Format_RGB32, 3), false},
        {"one pixel", noise(1, 1, QImage::Format_ARGB32_Premultiplied, 4), true},
        {"one long row", noise(4000, 1, QImage::Format_RGB32, 5), false},
        {"anti-aliased drawing", drawing(), true},
        // Tall enough to be deflated in several bands, with a short last band.
        {"many bands", noise(37, 1000, QImage::Format_ARGB32_Premultiplied, 6), true},
        {"many opaque bands", noise(5, 777, QImage::Format_RGB32, 7), false},
    };
    for (const Case &c : cases) {
        const auto png = encodePNG(c.image);
        ASSERT_TRUE(png) << c.name;
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(*png, "PNG")) << c.name;
        EXPECT_EQ(decoded.size(), c.image.size()) << c.name;
        EXPECT_EQ(decoded.hasAlphaChannel(), c.alpha) << c.name;
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGBA8888), c.image.convertToFormat(QImage::Format_RGBA8888))
            << c.name;
    }
}

TEST(PngEncoder, FlatFillsCompressAndNullImagesAreRefused)
{
    QImage flat(2000, 1000, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(255, 255, 255));
    const auto png = encodePNG(flat);
    ASSERT_TRUE(png);
    EXPECT_LT(png->size(), 2000 * 1000 * 4 / 100);
    EXPECT_FALSE(encodePNG(QImage()));
}

} // namespace
