#include "Vostrel/ui/sidebar/sidebarfocusbutton.h"

#include "Vostrel/focus/focusmanager.h"

#include <QtGui/QPainter>

namespace Vostrel {

namespace {
// The bolt is drawn 13 points tall in the middle of the button.
constexpr qreal focusGlyphSide = 13;
constexpr qreal sessionDotSide = 5;
} // namespace

SidebarFocusButton::SidebarFocusButton(FocusManager *focus, QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.bolt.fill"), parent), m_focus(focus)
{
    if (focus)
        connect(focus, &FocusManager::currentSessionChanged, this, qOverload<>(&QWidget::update));
}

bool SidebarFocusButton::showsSessionDot() const
{
    return m_focus && m_focus->currentSession();
}

QRectF SidebarFocusButton::sessionDotRect() const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF glyphTopRight(centre.x() + focusGlyphSide / 2, centre.y() - focusGlyphSide / 2);
    // Aligned to the glyph's top-trailing corner, then 3 points right and 3 up.
    return QRectF(glyphTopRight.x() - sessionDotSide + 3, glyphTopRight.y() - 3, sessionDotSide, sessionDotSide);
}

void SidebarFocusButton::paintEvent(QPaintEvent *event)
{
    GlyphButton::paintEvent(event);
    if (!showsSessionDot())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent());
    painter.drawEllipse(sessionDotRect());
}

} // namespace Vostrel
