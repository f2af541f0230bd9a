#include "Vostrel/ui/sidebar/sidebaritembutton.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/values/symbolimages.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

SidebarItemButton::SidebarItemButton(qreal points, QFont::Weight weight, QWidget *parent) : QAbstractButton(parent)
{
    setFont(AppFont::system(points, weight));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    // A pointer control: the space bar belongs to the window's new-item shortcut.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SidebarItemButton::setPicture(QWidget *picture)
{
    if (m_picture == picture)
        return;
    delete m_picture;
    m_picture = picture;
    if (m_picture) {
        m_picture->setParent(this);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->show();
    }
    placePicture();
    updateGeometry();
    update();
}

void SidebarItemButton::setTrailingSymbol(const QString &symbol, qreal points)
{
    m_trailingSymbol = symbol;
    m_trailingPoints = points;
    updateGeometry();
    update();
}

void SidebarItemButton::setExpandsWidth(bool expands)
{
    m_expandsWidth = expands;
    setSizePolicy(expands ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

void SidebarItemButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void SidebarItemButton::setTooltip(const QString &text, const std::optional<QString> &shortcut)
{
    HelpTooltip::install(this, HelpTooltipContent{text, shortcut, HelpTooltipAnchor::bottom, 4});
}

qreal SidebarItemButton::contentHeight() const
{
    qreal height = QFontMetricsF(font()).height();
    if (m_picture)
        height = std::max(height, pictureFrame);
    return std::max(height, m_trailingPoints);
}

QSize SidebarItemButton::sizeHint() const
{
    qreal width = 2 * horizontalPadding + QFontMetricsF(font()).horizontalAdvance(text());
    if (m_picture)
        width += pictureFrame + spacing;
    if (!m_trailingSymbol.isEmpty())
        width += spacing + m_trailingPoints;
    return QSize(int(std::ceil(width)), int(std::ceil(contentHeight() + 2 * verticalPadding)));
}

QSize SidebarItemButton::minimumSizeHint() const
{
    // The title gives way first (it is elided).
    qreal width = 2 * horizontalPadding + QFontMetricsF(font()).horizontalAdvance(QStringLiteral("…"));
    if (m_picture)
        width += pictureFrame + spacing;
    if (!m_trailingSymbol.isEmpty())
        width += spacing + m_trailingPoints;
    return QSize(int(std::ceil(width)), sizeHint().height());
}

void SidebarItemButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placePicture();
}

void SidebarItemButton::placePicture()
{
    if (!m_picture)
        return;
    const QSize size = m_picture->sizeHint().isValid() ? m_picture->sizeHint() : QSize(15, 15);
    const QPointF centre(horizontalPadding + pictureFrame / 2, height() / 2.0);
    m_picture->setGeometry(int(std::round(centre.x() - size.width() / 2.0)),
                           int(std::round(centre.y() - size.height() / 2.0)), size.width(), size.height());
}

void SidebarItemButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    if (isDown())
        painter.setOpacity(0.8);
    if (underMouse() || m_active || isDown()) {
        QColor fill = Theme::named(u"Background1Transparent", scheme);
        fill.setAlphaF(fill.alphaF() * 0.85);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 9, 9);
        painter.fillPath(path, fill);
    }
    qreal left = horizontalPadding + (m_picture ? pictureFrame + spacing : 0);
    qreal right = width() - horizontalPadding;
    if (!m_trailingSymbol.isEmpty()) {
        const qreal side = m_trailingPoints;
        const qreal dpr = devicePixelRatioF();
        const QFontMetricsF metrics(font());
        const qreal textRight =
            std::min(right - spacing - side, left + metrics.horizontalAdvance(text()));
        const QRectF box(textRight + spacing, (height() - side) / 2, side, side);
        if (auto image = SymbolImages::image(SymbolImages::Catalogue::symbol, m_trailingSymbol,
                                             QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))),
                                             Theme::secondary(scheme))) {
            image->setDevicePixelRatio(dpr);
            painter.drawImage(box.topLeft(), *image);
        }
        right = box.left() - spacing;
    }
    painter.setPen(Theme::primary(scheme));
    painter.setFont(font());
    const QRectF textRect(left, 0, std::max<qreal>(0, right - left), height());
    // Names are shown as written, never as markup.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace Vostrel
