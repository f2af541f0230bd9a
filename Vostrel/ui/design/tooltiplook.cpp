#include "Vostrel/ui/design/tooltiplook.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace Vostrel {

namespace {

QFont spaced(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    // Upper case however the text is written, so every tooltip reads alike.
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

} // namespace

QFont TooltipLook::textFont()
{
    return spaced(AppFont::system(9.5, QFont::Normal, AppFont::Design::monospaced));
}

QFont TooltipLook::shortcutFont()
{
    return spaced(AppFont::system(9, QFont::Medium, AppFont::Design::monospaced));
}

QColor TooltipLook::fillColor(ColorScheme scheme)
{
    return Theme::named(u"Background1Inverted", scheme);
}

QColor TooltipLook::borderColor(ColorScheme scheme)
{
    return Theme::named(u"Border1", scheme);
}

QColor TooltipLook::textColor(ColorScheme scheme)
{
    // The bubble is the inverted background, so its text takes the plain background colour.
    return Theme::named(u"Background1", scheme);
}

QColor TooltipLook::shortcutColor(ColorScheme scheme)
{
    QColor color = textColor(scheme);
    color.setAlpha(170);
    return color;
}

void TooltipLook::paintBubble(QPainter &painter, const QRectF &bounds, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(half, half, -half, -half), cornerRadius, cornerRadius);
    painter.fillPath(path, fillColor(scheme));
    painter.setPen(QPen(borderColor(scheme), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace Vostrel
