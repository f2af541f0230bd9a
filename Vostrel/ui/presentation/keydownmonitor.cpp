#include "Vostrel/ui/presentation/keydownmonitor.h"

#include "Vostrel/ui/presentation/monitorwindow.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

namespace {

constexpr Qt::KeyboardModifiers compared = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

KeyDownMonitor::KeyDownMonitor(QWidget *anchor, int key, Qt::KeyboardModifiers modifiers, Action action)
    : QObject(anchor), m_anchor(anchor), m_key(key), m_modifiers(modifiers & compared), m_action(std::move(action))
{
    qApp->installEventFilter(this);
    m_installed = true;
}

KeyDownMonitor::~KeyDownMonitor()
{
    uninstall();
}

void KeyDownMonitor::uninstall()
{
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool KeyDownMonitor::matches(int key, Qt::KeyboardModifiers modifiers) const
{
    return key == m_key && (modifiers & compared) == m_modifiers;
}

bool KeyDownMonitor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!matches(key->key(), key->modifiers()))
        return false;
    QWindow *own = MonitorWindow::of(m_anchor);
    if (!own || MonitorWindow::ofReceiver(watched) != own)
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept(); // the press comes to us rather than to a shortcut
        return false;
    }
    // Once per press: on the window's delivery, before any widget sees it.
    if (!watched->isWindowType())
        return false;
    if (m_action)
        m_action();
    return true;
}

} // namespace Vostrel
