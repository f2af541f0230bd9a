#include "Vostrel/ui/presentation/monitorwindow.h"

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace Vostrel {

QWindow *MonitorWindow::of(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    const QWidget *top = widget->window();
    return top ? top->windowHandle() : nullptr;
}

QWindow *MonitorWindow::ofReceiver(const QObject *receiver)
{
    if (!receiver)
        return nullptr;
    if (receiver->isWindowType())
        return const_cast<QWindow *>(static_cast<const QWindow *>(receiver));
    if (receiver->isWidgetType())
        return of(static_cast<const QWidget *>(receiver));
    return nullptr;
}

} // namespace Vostrel
