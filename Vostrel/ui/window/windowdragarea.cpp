#include "Vostrel/ui/window/windowdragarea.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

WindowDragArea *WindowDragArea::install(QWidget *area)
{
    return new WindowDragArea(area);
}

WindowDragArea::WindowDragArea(QWidget *area)
    : QObject(area), m_area(area), m_systemMove([](QWindow *window) { return window && window->startSystemMove(); })
{
    if (area)
        area->installEventFilter(this);
}

bool WindowDragArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return QObject::eventFilter(watched, event);
    QWidget *top = m_area->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_drag = Drag::pressed;
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_windowAtPress = top->pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drag == Drag::none || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressGlobal;
        if (m_drag == Drag::pressed) {
            // Waiting for real movement keeps a double-click a double-click.
            if (moved.manhattanLength() < QApplication::startDragDistance())
                return true;
            // A maximised window is not dragged out of its place.
            if (top->isMaximized() || top->isFullScreen()) {
                m_drag = Drag::none;
                return true;
            }
            m_drag = m_systemMove && m_systemMove(top->windowHandle()) ? Drag::systemMove : Drag::manualMove;
        }
        if (m_drag == Drag::manualMove)
            top->move(m_windowAtPress + moved);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || m_drag == Drag::none)
            break;
        m_drag = Drag::none;
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        m_drag = Drag::none;
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vostrel
