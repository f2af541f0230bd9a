#include "Vostrel/ui/presentation/softshadow.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <vector>

namespace Vostrel {

namespace {

// Three box blurs approach a Gaussian; each pass runs over rows then columns of the alpha.
void boxBlurAlpha(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line(qMax(w, h));
    const int window = 2 * radius + 1;
    auto pass = [&](bool horizontal) {
        const int count = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            auto at = [&](int j) -> uchar & {
                return horizontal ? image.scanLine(i)[j] : image.scanLine(j)[i];
            };
            for (int j = 0; j < length; ++j)
                line[j] = at(j);
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += (j >= 0 && j < length) ? line[j] : 0;
            for (int j = 0; j < length; ++j) {
                at(j) = uchar(sum / window);
                const int out = j - radius;
                const int in = j + radius + 1;
                sum -= (out >= 0) ? line[out] : 0;
                sum += (in < length) ? line[in] : 0;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

} // namespace

SoftShadow::SoftShadow(const QColor &color, qreal blurRadius, const QPointF &offset)
    : m_color(color), m_blur(blurRadius), m_offset(offset)
{
}

void SoftShadow::setColor(const QColor &color)
{
    m_color = color;
}

void SoftShadow::setBlurRadius(qreal radius)
{
    if (radius != m_blur)
        m_cachedCorner = -1;
    m_blur = radius;
}

void SoftShadow::paint(QPainter &painter, const QRectF &card, qreal cornerRadius)
{
    if (card.isEmpty() || m_color.alpha() == 0)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal margin = m_blur;
    if (m_cache.isNull() || m_cachedSize != card.size() || m_cachedCorner != cornerRadius || m_cachedRatio != ratio) {
        // Worked at a quarter of the device resolution: a blur hides the difference.
        const qreal scale = ratio / 4.0;
        const QSize pixels(qMax(1, int(std::ceil((card.width() + 2 * margin) * scale))),
                           qMax(1, int(std::ceil((card.height() + 2 * margin) * scale))));
        QImage alpha(pixels, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter p(&alpha);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(margin, margin), card.size()), cornerRadius, cornerRadius);
            p.fillPath(path, Qt::black);
        }
        boxBlurAlpha(alpha, qMax(1, int(std::lround(m_blur * scale / 2))));
        m_cache = alpha;
        m_cachedSize = card.size();
        m_cachedCorner = cornerRadius;
        m_cachedRatio = ratio;
    }
    QImage tinted(m_cache.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, m_cache);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), m_color);
    }
    const QRectF target(card.topLeft() + m_offset - QPointF(margin, margin),
                        card.size() + QSizeF(2 * margin, 2 * margin));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, tinted);
    painter.restore();
}

} // namespace Vostrel
