#include "Vostrel/ui/presentation/collectionrowstylemodifier.h"

#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/rowdividermodifier.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace Vostrel {

QColor CollectionRowStyleModifier::named(const char *name) const
{
    return Theme::named(QString::fromLatin1(name), m_scheme);
}

QColor CollectionRowStyleModifier::stateFill() const
{
    switch (m_state) {
    case TaskRowState::selected:
    case TaskRowState::dragged:
        if (m_scheme == ColorScheme::dark)
            return named("Background2Transparent");
        else {
            QColor accent = m_accent;
            accent.setAlphaF(accent.alphaF() * 0.09);
            return accent;
        }
    case TaskRowState::hovered:
        return named("RowHover");
    case TaskRowState::none:
    case TaskRowState::draggingPreview:
        break;
    }
    return Qt::transparent;
}

QColor CollectionRowStyleModifier::underFill() const
{
    return m_state == TaskRowState::dragged ? named("SourceBackgroundInverted") : QColor(Qt::transparent);
}

QColor CollectionRowStyleModifier::previewFill() const
{
    if (m_state != TaskRowState::draggingPreview)
        return Qt::transparent;
    return named(m_scheme == ColorScheme::dark ? "Background2" : "Background1");
}

bool CollectionRowStyleModifier::showsDividerNow() const
{
    return m_showsDivider && m_state != TaskRowState::dragged && m_state != TaskRowState::draggingPreview;
}

QRectF CollectionRowStyleModifier::backgroundRect(const QRectF &row)
{
    return row.adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
}

void CollectionRowStyleModifier::paint(QPainter &painter, const QRectF &row) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(backgroundRect(row), cornerRadius, cornerRadius);
    // Bottom up: the dragged underlay, the state fill, the preview fill.
    for (const QColor &fill : {underFill(), stateFill(), previewFill()})
        if (fill.alpha() > 0)
            painter.fillPath(shape, fill);
    painter.restore();
    RowDividerModifier(showsDividerNow(), named("RowSeparator")).paint(painter, row);
}

} // namespace Vostrel
