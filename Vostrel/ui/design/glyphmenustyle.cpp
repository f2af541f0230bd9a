#include "Vostrel/ui/design/glyphmenustyle.h"

#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QEvent>
#include <QtWidgets/QMenu>

#include <cmath>

namespace Vostrel {

GlyphMenuStyle::GlyphMenuStyle(const QString &symbol, qreal bleed, QWidget *parent)
    : QWidget(parent), m_bleed(bleed), m_button(new GlyphButton(symbol, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->hide();
    m_lastHint = sizeHint();
    connect(m_button, &GlyphButton::clicked, this, &GlyphMenuStyle::showMenu);
    watchAncestors();
}

GlyphMenuStyle::~GlyphMenuStyle()
{
    delete m_button.data();
}

void GlyphMenuStyle::setBleed(qreal bleed)
{
    m_bleed = bleed;
    m_lastHint = sizeHint();
    updateGeometry();
    sync();
}

QWidget *GlyphMenuStyle::host() const
{
    if (m_host && m_host->isAncestorOf(this))
        return m_host;
    return window();
}

void GlyphMenuStyle::setHost(QWidget *ancestor)
{
    m_host = ancestor;
    watchAncestors();
}

QSize GlyphMenuStyle::sizeHint() const
{
    if (!m_button)
        return QSize(0, 0);
    const QSize button = m_button->sizeHint();
    const int inset = int(std::round(2 * m_bleed));
    return QSize(qMax(0, button.width() - inset), qMax(0, button.height() - inset));
}

QRect GlyphMenuStyle::buttonGeometry() const
{
    QWidget *target = host();
    const QPoint origin = target == this ? QPoint(0, 0) : mapTo(target, QPoint(0, 0));
    const QRectF slot(origin, size());
    return slot.adjusted(-m_bleed, -m_bleed, m_bleed, m_bleed).toAlignedRect();
}

void GlyphMenuStyle::watchAncestors()
{
    for (const QPointer<QWidget> &watched : std::as_const(m_watched)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.append(ancestor);
        if (ancestor == host())
            break;
    }
    if (m_button && host() != this && m_button->parentWidget() != host()) {
        const bool visible = m_button->isVisible();
        m_button->setParent(host());
        m_button->setVisible(visible);
    }
    sync();
}

void GlyphMenuStyle::sync()
{
    if (!m_button)
        return;
    QWidget *target = host();
    if (target == this || m_button->parentWidget() != target) {
        m_button->hide();
        return;
    }
    const QRect geometry = buttonGeometry();
    if (m_button->geometry() != geometry)
        m_button->setGeometry(geometry);
    const bool shown = isVisibleTo(target) && target->isVisible();
    if (shown) {
        m_button->show();
        m_button->raise();
    } else {
        m_button->hide();
    }
}

bool GlyphMenuStyle::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        sync();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool GlyphMenuStyle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        break;
    case QEvent::LayoutRequest:
        // The button's look changed its size: the slot follows (only on a change, as asking
        // for a new layout posts another request).
        if (watched == host() && sizeHint() != m_lastHint) {
            m_lastHint = sizeHint();
            updateGeometry();
        }
        sync();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildAdded:
        sync();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void GlyphMenuStyle::showMenu()
{
    if (!m_menu || !m_button)
        return;
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

} // namespace Vostrel
