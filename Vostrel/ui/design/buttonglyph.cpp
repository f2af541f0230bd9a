#include "Vostrel/ui/design/buttonglyph.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/values/symbolimages.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

namespace {

bool isSymbolName(const QString &symbol)
{
    return SymbolImages::resourcePath(SymbolImages::Catalogue::symbol, symbol).has_value()
        || SymbolImages::resourcePath(SymbolImages::Catalogue::systemSymbol, symbol).has_value();
}

std::optional<SymbolImages::Catalogue> catalogueOf(const QString &symbol)
{
    if (SymbolImages::resourcePath(SymbolImages::Catalogue::symbol, symbol))
        return SymbolImages::Catalogue::symbol;
    if (SymbolImages::resourcePath(SymbolImages::Catalogue::systemSymbol, symbol))
        return SymbolImages::Catalogue::systemSymbol;
    return std::nullopt;
}

} // namespace

std::optional<QImage> ButtonGlyph::symbolImage(int catalogue, const QString &name, int pixels, const QColor &tint)
{
    static QHash<QString, QImage> cache;
    const QString key = QString::number(catalogue) + QLatin1Char('/') + name + QLatin1Char('/') + QString::number(pixels)
                        + QLatin1Char('/') + (tint.isValid() ? tint.name(QColor::HexArgb) : QString());
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    auto image = SymbolImages::image(SymbolImages::Catalogue(catalogue), name, QSize(pixels, pixels), tint);
    if (!image)
        return std::nullopt;
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, *image);
    return *image;
}

qreal ButtonGlyph::pointSize(GlyphImportance importance, qreal scale)
{
    return importance.kind == GlyphImportance::Kind::primary ? 12.0 * scale : 13.5 * scale;
}

QFont::Weight ButtonGlyph::weight(GlyphImportance importance)
{
    return importance.kind == GlyphImportance::Kind::primary ? QFont::Bold : QFont::DemiBold;
}

QColor ButtonGlyph::defaultColor(GlyphImportance importance, ColorScheme scheme, const QColor &accent)
{
    switch (importance.kind) {
    case GlyphImportance::Kind::primary:
        return Qt::white;
    case GlyphImportance::Kind::secondary:
        return scheme == ColorScheme::dark ? Theme::primary(scheme) : Theme::secondary(scheme);
    case GlyphImportance::Kind::quiet:
        return importance.isActive ? accent : Theme::secondary(scheme);
    }
    return {};
}

QSizeF ButtonGlyph::symbolSize(const QString &symbol, qreal pointSize, QFont::Weight weight)
{
    if (isSymbolName(symbol))
        return {pointSize, pointSize};
    const QFontMetricsF metrics(AppFont::system(pointSize, weight));
    return {metrics.horizontalAdvance(symbol), metrics.height()};
}

void ButtonGlyph::paint(QPainter &painter, const QRectF &rect, const QString &symbol, qreal pointSize,
                        const QColor &color, qreal rotationDegrees)
{
    painter.save();
    painter.translate(rect.center());
    if (rotationDegrees != 0)
        painter.rotate(rotationDegrees);
    if (const auto catalogue = catalogueOf(symbol)) {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const int pixels = qMax(1, int(std::ceil(pointSize * dpr)));
        if (auto image = symbolImage(int(*catalogue), symbol, pixels, color)) {
            image->setDevicePixelRatio(dpr);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(-pointSize / 2, -pointSize / 2, pointSize, pointSize), *image);
        }
    } else {
        painter.setPen(color);
        painter.setFont(AppFont::system(pointSize, QFont::DemiBold));
        painter.drawText(QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height()), Qt::AlignCenter,
                         symbol);
    }
    painter.restore();
}

} // namespace Vostrel
