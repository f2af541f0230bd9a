#include "Vostrel/ui/presentation/keyablepanel.h"

#include "Vostrel/ui/design/windowcompositing.h"

#include <QtGui/QMouseEvent>

namespace Vostrel {

KeyablePanel::KeyablePanel(QWidget *parentWindow, bool allowsKeyStatus)
    : QWidget(parentWindow, (allowsKeyStatus ? Qt::Popup : Qt::ToolTip) | Qt::FramelessWindowHint
                                | Qt::NoDropShadowWindowHint),
      m_allowsKeyStatus(allowsKeyStatus), m_composited(WindowCompositing::isActive())
{
    if (m_composited)
        setAttribute(Qt::WA_TranslucentBackground);
    // An outside click that closes the popover is not replayed to what lies under it; the
    // controller decides which clicks pass.
    setAttribute(Qt::WA_NoMouseReplay);
    if (!allowsKeyStatus)
        setAttribute(Qt::WA_ShowWithoutActivating);
}

bool KeyablePanel::hasPopoverChild(const QWidget *window)
{
    if (!window)
        return false;
    const auto panels = window->findChildren<KeyablePanel *>(Qt::FindDirectChildrenOnly);
    for (const KeyablePanel *panel : panels) {
        if (!panel->isClosed() && panel->isVisible())
            return true;
    }
    return false;
}

void KeyablePanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_closed && !event->spontaneous())
        Q_EMIT hiddenUnexpectedly();
}

void KeyablePanel::mousePressEvent(QMouseEvent *event)
{
    // Qt closes a popup on a press outside it; outside presses are the controller's to judge,
    // and it has seen this one already on the window's delivery.
    event->accept();
}

} // namespace Vostrel
