#include "Vostrel/ui/presentation/toastview.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/toastdetails.h"
#include "Vostrel/ui/presentation/toasticon.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>

namespace Vostrel {

namespace {

constexpr int insetX = 30;
constexpr int insetY = 13;
constexpr qreal glowScale = 3;

QPainterPath cardPath()
{
    QPainterPath path;
    path.addRoundedRect(ToastView::cardRect(), ToastView::cornerRadius, ToastView::cornerRadius);
    return path;
}

// A soft blur by shrinking and growing again, about as wide as a 20-point blur.
QImage blurred(const QImage &image)
{
    const QSize small(std::max(1, image.width() / 8), std::max(1, image.height() / 8));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ToastView::ToastView(ToastManager *toastManager, NavigationManager *navigationManager, const ToastType &toast,
                     QWidget *parent)
    : QWidget(parent), m_toastManager(toastManager), m_navigationManager(navigationManager), m_toast(toast),
      m_icon(new ToastIcon(toast, this)), m_details(new ToastDetails(toast.title(), toast.message(), this))
{
    setFixedSize(toastSize);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(insetX, int(gapAbove) + insetY, insetX, insetY);
    layout->setSpacing(20);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_details, 1, Qt::AlignVCenter);
    renderGlow();
}

void ToastView::setToast(const ToastType &toast)
{
    m_toast = toast;
    m_icon->setToast(toast);
    m_details->setTexts(toast.title(), toast.message());
    renderGlow();
    update();
}

QColor ToastView::borderColor(ColorScheme scheme)
{
    return Theme::named(scheme == ColorScheme::dark ? u"Border2" : u"Border1", scheme);
}

qreal ToastView::borderWidth(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? 1 : 0.5;
}

QColor ToastView::cardFill(ColorScheme scheme)
{
    // The regular material: the card colour, letting a little of the glow through.
    QColor fill = Theme::named(u"CardBackground", scheme);
    fill.setAlphaF(0.88);
    return fill;
}

void ToastView::renderGlow()
{
    // The same icon, three times larger and blurred, centred behind the foreground one. Blurred
    // anyway, so it is made at one pixel per point.
    const QSize iconSize = m_icon->sizeHint();
    QImage icon(iconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    m_icon->resize(iconSize);
    m_icon->render(&icon, QPoint(), QRegion(), QWidget::DrawChildren);
    const QSize glowSize = iconSize * glowScale;
    constexpr int spread = 40; // room for the blur around the enlarged icon
    QImage padded(glowSize + QSize(2 * spread, 2 * spread), QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        QPainter painter(&padded);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(spread, spread), glowSize), icon);
    }
    m_glow = blurred(padded);
}

void ToastView::paintEvent(QPaintEvent *)
{
    const ColorScheme scheme = Theme::scheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath card = cardPath();

    // The shadow: black at 30 %, 4 points right and down, softened by a few widening rings.
    for (int ring = 0; ring < 6; ++ring) {
        QPainterPath shadow;
        const qreal grow = ring * 2.0;
        shadow.addRoundedRect(cardRect().translated(4, 4).adjusted(-grow, -grow, grow, grow), cornerRadius + grow,
                              cornerRadius + grow);
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.3 / 6)));
    }

    painter.save();
    painter.setClipPath(card);
    painter.fillPath(card, Theme::windowBackground(scheme));
    const QRectF iconFrame(m_icon->geometry());
    const QSizeF glow = m_glow.deviceIndependentSize();
    painter.drawImage(QPointF(iconFrame.center().x() - glow.width() / 2, iconFrame.center().y() - glow.height() / 2),
                      m_glow);
    painter.fillPath(card, cardFill(scheme));
    painter.restore();

    // Stroked inside the outline so it is not clipped away.
    const qreal width = borderWidth(scheme);
    QPen pen(borderColor(scheme), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cardRect().adjusted(width / 2, width / 2, -width / 2, -width / 2), cornerRadius - width / 2,
                            cornerRadius - width / 2);
}

void ToastView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The hit shape covers the card and the space above it.
    QPainterPath hit;
    hit.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    if (!hit.contains(event->position()))
        return;
    if (m_toast.kind() != ToastType::Kind::taskCreatedInList || !m_toast.destination())
        return;
    const ItemCollection collection = *m_toast.destination();
    if (m_toastManager)
        m_toastManager->setToast(std::nullopt);
    if (m_navigationManager)
        m_navigationManager->setCurrentPage(NavigationPage::items(collection));
    if (QWidget *top = window()) {
        top->raise();
        top->activateWindow();
    }
}

void ToastView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new scheme or accent may colour the icon differently.
    if (event->type() == QEvent::ParentChange)
        m_glowStale = true;
}

void ToastView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_glowStale) {
        m_glowStale = false;
        renderGlow();
    }
}

} // namespace Vostrel
