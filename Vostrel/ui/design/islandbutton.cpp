#include "Vostrel/ui/design/islandbutton.h"

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

namespace {

bool lightCircle(IslandButton::Kind kind)
{
    using K = IslandButton::Kind;
    return kind == K::finish || kind == K::resume || kind == K::stop || kind == K::unmute;
}

} // namespace

IslandButton::IslandButton(Kind kind, qreal size, const QString &symbol, QWidget *parent)
    : StyledWidget(parent), m_kind(kind), m_size(size), m_symbol(symbol)
{
    setOpacities(1, 1, 0.3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor IslandButton::foreground() const
{
    return lightCircle(m_kind) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor IslandButton::circleColor() const
{
    QColor color;
    if (m_kind == Kind::endCall)
        color = Theme::fillUnderWhite(Theme::systemRed(scheme()));
    else if (lightCircle(m_kind))
        color = Qt::white;
    else
        color = QColor::fromRgbF(0.2, 0.2, 0.2);
    qreal opacity = 1;
    if (isEnabled() && isPressed())
        opacity = 0.6;
    else if (isEnabled() && isHovered())
        opacity = 0.8;
    color.setAlphaF(opacity);
    return color;
}

QSize IslandButton::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

bool IslandButton::hitTest(const QPointF &position) const
{
    const QPointF c = QRectF(rect()).center();
    const qreal dx = position.x() - c.x(), dy = position.y() - c.y();
    return dx * dx + dy * dy <= (m_size / 2) * (m_size / 2);
}

void IslandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawOpacity());
    const QRectF circle((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor());
    painter.drawEllipse(circle);
    ButtonGlyph::paint(painter, circle, m_symbol, glyphSize(), foreground());
}

} // namespace Vostrel
