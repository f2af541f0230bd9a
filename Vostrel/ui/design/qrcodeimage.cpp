#include "Vostrel/ui/design/qrcodeimage.h"

#include <QtGui/QPainter>

#include <qrencode.h>

#include <memory>

namespace Vostrel {

QRCodeImage::QRCodeImage(const QString &text, QWidget *parent) : QWidget(parent), m_image(encode(text))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage QRCodeImage::encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int width = code->width;
    QImage image(width, width, QImage::Format_RGB32);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (code->data[y * width + x] & 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

void QRCodeImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal side = qMin(width(), height());
    painter.drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_image);
}

} // namespace Vostrel
