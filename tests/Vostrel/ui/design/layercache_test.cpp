// A static layer copied from its cache looks exactly like the layer drawn directly.
#include "Vostrel/ui/design/layercache.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QImage canvas(qreal scale)
{
    QImage image(QSize(80, 60) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(30, 60, 90));
    return image;
}

void capsule(QPainter &painter, const QColor &color)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(2.5, 3.5, 41, 23), 11.5, 11.5);
    painter.fillPath(path, color);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter.drawPath(path);
}

} // namespace

TEST(LayerCache, ACopiedLayerMatchesTheDirectDrawingAtEachScale)
{
    for (const qreal scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        QImage direct = canvas(scale);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(10, 12);
            capsule(painter, QColor(0, 122, 255));
        }
        LayerCache cache;
        for (int frame = 0; frame < 2; ++frame) {
            QImage cached = canvas(scale);
            QPainter painter(&cached);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(10, 12);
            cache.draw(painter, QPointF(0, 0), QSizeF(50, 30), 7, [](QPainter &layer) { capsule(layer, QColor(0, 122, 255)); });
            painter.end();
            EXPECT_EQ(cache.reused(), frame == 1);
            int differing = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x) {
                    const QRgb a = direct.pixel(x, y);
                    const QRgb b = cached.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                        || std::abs(qBlue(a) - qBlue(b)) > 2)
                        ++differing;
                }
            EXPECT_EQ(differing, 0) << "frame " << frame;
        }
    }
}

TEST(LayerCache, ANewKeyRedrawsAndATurnedPainterDrawsDirectly)
{
    LayerCache cache;
    int paints = 0;
    const auto fill = [&](const QColor &color) {
        return [&paints, color](QPainter &layer) {
            ++paints;
            layer.fillRect(QRectF(0, 0, 20, 20), color);
        };
    };
    QImage image = canvas(2);
    QPainter painter(&image);
    cache.draw(painter, QPointF(4, 4), QSizeF(20, 20), 1, fill(Qt::red));
    cache.draw(painter, QPointF(4, 4), QSizeF(20, 20), 1, fill(Qt::red));
    EXPECT_EQ(paints, 1);
    cache.draw(painter, QPointF(4, 4), QSizeF(20, 20), 2, fill(Qt::green));
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(cache.reused());
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::green)) << "the new look, not the kept one";

    painter.rotate(30);
    cache.draw(painter, QPointF(30, 0), QSizeF(20, 20), 2, fill(Qt::blue));
    cache.draw(painter, QPointF(30, 0), QSizeF(20, 20), 2, fill(Qt::blue));
    EXPECT_EQ(paints, 4) << "a turned painter never copies an upright layer";
    EXPECT_FALSE(cache.reused());
}
