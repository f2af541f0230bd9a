#include "Vostrel/ui/presentation/rightclickcatcher.h"

#include "Vostrel/ui/presentation/monitorwindow.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

RightClickCatcher::RightClickCatcher(QWidget *area, Action action)
    : QObject(area), m_area(area), m_action(std::move(action))
{
    qApp->installEventFilter(this);
}

RightClickCatcher::~RightClickCatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool RightClickCatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->isWindowType() || !m_area || !m_area->isVisible())
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (!m_swallowRelease)
            return false;
        m_swallowRelease = false;
        return true;
    }
    QWindow *own = MonitorWindow::of(m_area);
    if (!own || watched != own)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool secondary = mouse->button() == Qt::RightButton ||
                           (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::MetaModifier));
    if (!secondary)
        return false;
    const QPointF local = m_area->mapFrom(m_area->window(), mouse->position());
    if (local.x() < 0 || local.y() < 0 || local.x() >= m_area->width() || local.y() >= m_area->height())
        return false;
    m_swallowRelease = true;
    if (type == QEvent::MouseButtonPress && m_action)
        m_action();
    return true;
}

} // namespace Vostrel
