#include "Vostrel/ui/presentation/clickinsidemonitor.h"

#include "Vostrel/ui/presentation/monitorwindow.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

ClickInsideMonitor::ClickInsideMonitor(QWidget *anchor, bool isEnabled, Action action)
    : QObject(anchor), m_anchor(anchor)
{
    update(isEnabled, std::move(action));
}

ClickInsideMonitor::~ClickInsideMonitor()
{
    uninstall();
}

void ClickInsideMonitor::update(bool isEnabled, Action action)
{
    m_action = std::move(action);
    if (!isEnabled) {
        uninstall();
        return;
    }
    if (m_installed)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void ClickInsideMonitor::uninstall()
{
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool ClickInsideMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType() || !m_anchor)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return false;
    QWindow *own = MonitorWindow::of(m_anchor);
    if (!own || watched != own)
        return false;
    const QPointF local = m_anchor->mapFrom(m_anchor->window(), mouse->position());
    // Minimum edges inside, maximum edges outside.
    if (local.x() >= 0 && local.y() >= 0 && local.x() < m_anchor->width() && local.y() < m_anchor->height() &&
        m_action)
        m_action();
    return false;
}

} // namespace Vostrel
