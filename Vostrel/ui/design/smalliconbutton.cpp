#include "Vostrel/ui/design/smalliconbutton.h"

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

SmallIconButton::SmallIconButton(const QString &symbol, qreal width, qreal height, qreal cornerRadius, QWidget *parent)
    : StyledWidget(parent), m_symbol(symbol), m_width(width), m_height(height), m_radius(cornerRadius)
{
    setOpacities(1, 1, 0.4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SmallIconButton::setActive(bool active)
{
    m_active = active;
    update();
}

void SmallIconButton::setForeground(const QColor &color)
{
    m_foreground = color;
    update();
}

void SmallIconButton::setGlyphSize(qreal size)
{
    m_glyph = size;
    update();
}

QColor SmallIconButton::hoverColor() const
{
    if (!isEnabled())
        return Qt::transparent;
    QColor color = named(u"Background2Transparent");
    if (!m_active)
        color.setAlphaF(color.alphaF() * hoverProgress());
    return color;
}

QRectF SmallIconButton::hitRect() const
{
    const qreal w = qMax<qreal>(m_width, 40), h = qMax<qreal>(m_height, 40);
    const QPointF c = QRectF(rect()).center();
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h).intersected(QRectF(rect()));
}

QSize SmallIconButton::sizeHint() const
{
    return {int(std::ceil(m_width)), int(std::ceil(m_height))};
}

bool SmallIconButton::hitTest(const QPointF &position) const
{
    return hitRect().contains(position);
}

void SmallIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawOpacity());
    const QRectF box((width() - m_width) / 2, (height() - m_height) / 2, m_width, m_height);
    QPainterPath path;
    path.addRoundedRect(box, m_radius, m_radius);
    painter.fillPath(path, hoverColor());
    const QColor fg = m_foreground.isValid() ? m_foreground : Theme::secondary(scheme());
    ButtonGlyph::paint(painter, box, m_symbol, m_glyph, fg);
}

} // namespace Vostrel
