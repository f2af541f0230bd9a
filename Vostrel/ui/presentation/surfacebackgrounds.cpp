#include "Vostrel/ui/presentation/surfacebackgrounds.h"

#include "Vostrel/values/theme.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

namespace Vostrel {

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QPen hairline(const QColor &color, qreal width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

QColor MainWindowBackgroundModifier::layerColor() const
{
    return m_scheme == ColorScheme::dark ? withAlpha(Theme::named(u"SourceBackground", m_scheme), 0.85)
                                         : withAlpha(Theme::named(u"Background1", m_scheme), 0.55);
}

void MainWindowBackgroundModifier::paint(QPainter &painter, const QRectF &bounds) const
{
    painter.fillRect(bounds, Theme::windowBackground(m_scheme));
    painter.fillRect(bounds, layerColor());
}

QColor PageViewBackgroundModifier::pageColor() const
{
    return m_scheme == ColorScheme::dark ? withAlpha(Theme::named(u"SourceBackground", m_scheme), 0.8)
                                         : Theme::named(u"Background1", m_scheme);
}

QColor PageViewBackgroundModifier::borderColor() const
{
    return Theme::named(m_scheme == ColorScheme::dark ? u"RowSeparator" : u"Border1", m_scheme);
}

QPainterPath PageViewBackgroundModifier::clipPath(const QRectF &bounds) const
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void PageViewBackgroundModifier::paint(QPainter &painter, const QRectF &bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(clipPath(bounds), pageColor());
    // The border stays inside the shape: drawn on a rectangle inset by half its width.
    const qreal half = borderWidth / 2;
    painter.setPen(hairline(borderColor(), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), cornerRadius - half, cornerRadius - half);
    painter.restore();
}

void SearchBarBackgroundModifier::paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme) const
{
    if (!m_visible)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(bounds.width(), bounds.height()) / 2;
    painter.setBrush(m_fill);
    // Centred on the edge: half the stroke lies outside the fill.
    painter.setPen(hairline(Theme::named(u"Border1", scheme), 0.5));
    painter.drawRoundedRect(bounds, radius, radius);
    painter.restore();
}

QColor SettingsThankYouBannerBackgroundModifier::shadowColor(ColorScheme scheme)
{
    return withAlpha(Theme::named(u"BlueAccent", scheme), 0.16);
}

QPainterPath SettingsThankYouBannerBackgroundModifier::clipPath(const QRectF &bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void SettingsThankYouBannerBackgroundModifier::paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow, softened by widening rings that together give the colour's 16 %.
    const QColor shadow = shadowColor(scheme);
    constexpr int rings = 7;
    for (int ring = 0; ring < rings; ++ring) {
        const qreal grow = shadowBlur * ring / rings;
        QPainterPath path;
        path.addRoundedRect(bounds.translated(0, shadowOffset).adjusted(-grow, -grow, grow, grow),
                            cornerRadius + grow, cornerRadius + grow);
        painter.fillPath(path, withAlpha(shadow, 1.0 / rings));
    }
    const QPainterPath clip = clipPath(bounds);
    painter.setClipPath(clip);
    QLinearGradient diagonal(bounds.topLeft(), bounds.bottomRight());
    diagonal.setColorAt(0, QColor::fromRgbF(0, 0.44, 1));
    diagonal.setColorAt(0.5, Theme::named(u"BlueAccent", scheme));
    diagonal.setColorAt(1, QColor::fromRgbF(0, 0.72, 0.98));
    painter.fillPath(clip, diagonal);
    QRadialGradient highlight(bounds.topRight(), 210);
    highlight.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.22));
    highlight.setColorAt(1, Qt::transparent);
    painter.fillPath(clip, highlight);
    painter.restore();
}

void AnalyticsCellBackground::paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(path, Theme::named(u"CardBackground", scheme));
    painter.restore();
}

} // namespace Vostrel
