#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace Vostrel {

// Makes a strip's empty background behave like a title bar under the desktop's own decorations:
// dragging it moves the window (through the window system where it can, by hand otherwise) and
// a double-click zooms it (maximises, or restores a maximised window). Presses that a control
// takes never reach it, so controls keep their clicks.
class WindowDragArea : public QObject
{
    Q_OBJECT
public:
    // Installs the behaviour on `area` for its lifetime.
    static WindowDragArea *install(QWidget *area);
    explicit WindowDragArea(QWidget *area);

    // Asks the window system to move the window; false when it cannot. Replaced by tests.
    using SystemMove = std::function<bool(QWindow *window)>;
    void setSystemMove(SystemMove move) { m_systemMove = std::move(move); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { none, pressed, systemMove, manualMove };

    QPointer<QWidget> m_area;
    SystemMove m_systemMove;
    Drag m_drag = Drag::none;
    QPoint m_pressGlobal;
    QPoint m_windowAtPress;
};

} // namespace Vostrel
