#include "Vostrel/ui/presentation/customsheetbackground.h"

#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace Vostrel {

QColor CustomSheetBackground::fill(ColorScheme scheme)
{
    if (scheme == ColorScheme::light)
        return Theme::named(u"SourceBackground", scheme);
    // The regular material under the source background at 0.6.
    QColor source = Theme::named(u"SourceBackground", scheme);
    source.setAlphaF(0.6);
    return Theme::composite(source, Theme::named(u"Background2", scheme));
}

QColor CustomSheetBackground::stroke(ColorScheme scheme)
{
    return Theme::named(scheme == ColorScheme::dark ? u"Background3Transparent" : u"Background3", scheme);
}

QColor CustomSheetBackground::shadowColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(0, 0, 0, 128) : QColor(0, 0, 0, 51);
}

qreal CustomSheetBackground::shadowRadius(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? 40 : 30;
}

QColor CustomSheetBackground::backdrop(ColorScheme scheme)
{
    if (scheme == ColorScheme::dark)
        return QColor::fromRgbF(0.06, 0.06, 0.06, 0.45);
    return QColor::fromRgbF(0, 0, 0, 0.2);
}

void CustomSheetBackground::paint(QPainter &painter, const QRectF &content, ColorScheme scheme,
                                  std::optional<qreal> cornerRadiusOverride)
{
    const qreal radius = cornerRadius(cornerRadiusOverride);
    const QRectF card = content.adjusted(-outset, -outset, outset, outset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    painter.fillPath(path, fill(scheme));
    painter.strokePath(path, QPen(stroke(scheme), 3));
    painter.restore();
}

} // namespace Vostrel
