#include "Vostrel/ui/presentation/toasticon.h"

#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/toastfireanimationview.h"

#include <QtCore/QEvent>

namespace Vostrel {

namespace {

constexpr qreal iconPoints = 19;

} // namespace

ToastIcon::ToastIcon(const ToastType &toast, QWidget *parent) : QWidget(parent), m_toast(toast)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    rebuild();
}

void ToastIcon::setToast(const ToastType &toast)
{
    m_toast = toast;
    rebuild();
}

bool ToastIcon::showsFire() const
{
    return m_toast.icon().kind() == ToastIconType::Kind::fire;
}

std::optional<QColor> ToastIcon::iconColor() const
{
    const ToastIconType type = m_toast.icon();
    const std::optional<Icon> icon = type.iconPayload();
    if (type.kind() == ToastIconType::Kind::fire || !icon)
        return std::nullopt;
    if (icon->kind() == Icon::Kind::logo)
        return Theme::primary(Theme::scheme(this));
    if (const std::optional<QColor> tint = m_toast.tint())
        return tint;
    return Theme::accent(this);
}

QSize ToastIcon::sizeHint() const
{
    if (showsFire())
        return QSize(int(ToastFireAnimationView::side), int(ToastFireAnimationView::side));
    return QSize(int(iconPoints), int(iconPoints));
}

void ToastIcon::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        rebuild();
}

void ToastIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The scheme and accent are those of the surroundings, known once shown.
    if (m_icon)
        if (const std::optional<QColor> color = iconColor())
            m_icon->setForeground(*color);
}

void ToastIcon::rebuild()
{
    const bool fire = showsFire();
    if (fire && !m_fire) {
        delete m_icon;
        m_icon = nullptr;
        m_fire = new ToastFireAnimationView(this);
        m_fire->show();
    } else if (!fire) {
        delete m_fire;
        m_fire = nullptr;
        if (!m_icon) {
            m_icon = new IconView(std::nullopt, IconSize::fixed(iconPoints), this);
            m_icon->show();
        }
        m_icon->setIcon(m_toast.icon().iconPayload());
        if (const std::optional<QColor> color = iconColor())
            m_icon->setForeground(*color);
        m_icon->setGeometry(0, 0, int(iconPoints), int(iconPoints));
    }
    setFixedSize(sizeHint());
    updateGeometry();
}

} // namespace Vostrel
