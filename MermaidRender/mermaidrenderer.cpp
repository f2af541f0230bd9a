#include "MermaidRender/mermaidrenderer.h"

#include "MermaidRender/renderlogging.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace MermaidRender {

namespace {
constexpr double cardWidth = 320;
constexpr double cardHeight = 120;
constexpr double pixelsPerPoint = 2;

QFont cardFont(const DiagramTheme &theme, double size)
{
    QFont font = theme.fontFamily ? QFont(*theme.fontFamily) : QFont();
    font.setPointSizeF(size);
    return font;
}
} // namespace

QString MermaidRenderer::firstLine(const QString &source)
{
    const auto lines = QStringView(source).split(u'\n');
    for (const auto &line : lines) {
        const auto trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.toString();
    }
    return {};
}

std::optional<QSizeF> MermaidRenderer::naturalSize(const QString &source,
                                                   const ZuvedovIdovev::DiagramSpacing &spacing)
{
    if (firstLine(source).isEmpty())
        return std::nullopt;
    const double scale = spacing.scale() > 0 ? spacing.scale() : 1.0;
    return QSizeF(cardWidth * scale, cardHeight * scale);
}

std::optional<QImage> MermaidRenderer::render(const QString &source, const DiagramTheme &theme,
                                              const ZuvedovIdovev::DiagramSpacing &spacing)
{
    const auto size = naturalSize(source, spacing);
    if (!size) {
        qCDebug(lcRender) << "nothing to draw in a diagram of" << source.size() << "characters";
        return std::nullopt;
    }
    const QSize pixels(int(std::ceil(size->width() * pixelsPerPoint)),
                       int(std::ceil(size->height() * pixelsPerPoint)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelsPerPoint);
    image.fill(theme.canvas);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(QPointF(0, 0), *size).adjusted(8, 8, -8, -8);
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    painter.setPen(QPen(theme.hairline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(theme.tertiaryText);
    painter.setFont(cardFont(theme, 9));
    painter.drawText(card.adjusted(14, 10, -14, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Diagram"));

    QFont lineFont = cardFont(theme, 12);
    painter.setFont(lineFont);
    painter.setPen(theme.ink);
    const QRectF textRect = card.adjusted(14, 30, -14, -12);
    const QString elided = QFontMetricsF(lineFont).elidedText(firstLine(source), Qt::ElideRight,
                                                               textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    painter.end();
    return image;
}

} // namespace MermaidRender
