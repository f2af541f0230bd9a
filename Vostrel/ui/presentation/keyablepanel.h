#pragma once

#include <QtWidgets/QWidget>

namespace Vostrel {

// The popover's own window, always with a parent: a Qt::Popup when it takes keys, a
// Qt::ToolTip when it leaves them to its parent window. It is translucent where something
// composites windows, and otherwise opaque, to be cut to the card's shape by a mask (clear
// pixels would show black). It reports being hidden by anyone but its controller (the window
// system closing popups), so the presentation still ends cleanly.
class KeyablePanel : public QWidget
{
    Q_OBJECT
public:
    KeyablePanel(QWidget *parentWindow, bool allowsKeyStatus);

    bool allowsKeyStatus() const { return m_allowsKeyStatus; }
    // Whether the panel is translucent (something composites it); fixed at creation.
    bool isComposited() const { return m_composited; }
    // Set by the controller once the panel is to be gone; an open popover is one not closed.
    void setClosed(bool closed) { m_closed = closed; }
    bool isClosed() const { return m_closed; }

    // Whether `window` has an open popover panel over it.
    static bool hasPopoverChild(const QWidget *window);

Q_SIGNALS:
    void hiddenUnexpectedly();

protected:
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_allowsKeyStatus;
    bool m_composited;
    bool m_closed = false;
};

} // namespace Vostrel
