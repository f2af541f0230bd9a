#include "Vostrel/ui/presentation/spacepressmonitor.h"

#include "Vostrel/ui/presentation/monitorwindow.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace Vostrel {

SpacePressMonitor::SpacePressMonitor(QWidget *anchor, bool isEnabled, Action action)
    : QObject(anchor), m_anchor(anchor), m_enabled(isEnabled), m_action(std::move(action))
{
    qApp->installEventFilter(this);
    m_installed = true;
}

SpacePressMonitor::~SpacePressMonitor()
{
    uninstall();
}

void SpacePressMonitor::uninstall()
{
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool SpacePressMonitor::takesText(const QWidget *focus)
{
    if (!focus)
        return false;
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus))
        return true;
    if (const auto *text = qobject_cast<const QTextEdit *>(focus); text && !text->isReadOnly())
        return true;
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(focus); text && !text->isReadOnly())
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(focus); combo && combo->isEditable())
        return true;
    // A web page has the keyboard when the focus lies inside a web view (the view's own focus
    // proxy is a child of it).
    for (const QWidget *widget = focus; widget; widget = widget->parentWidget())
        if (widget->inherits("QWebEngineView"))
            return true;
    // Text views of the viewport kind: the focus is the viewport of an editor.
    if (const QWidget *parent = focus->parentWidget())
        if (qobject_cast<const QTextEdit *>(parent) || qobject_cast<const QPlainTextEdit *>(parent))
            return takesText(parent);
    return false;
}

bool SpacePressMonitor::accepts(QObject *watched, const QEvent *event) const
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Space || key->isAutoRepeat())
        return false;
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!m_enabled || !m_anchor)
        return false;
    QWindow *own = MonitorWindow::of(m_anchor);
    if (!own || MonitorWindow::ofReceiver(watched) != own)
        return false;
    return !takesText(m_anchor->window()->focusWidget());
}

bool SpacePressMonitor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!accepts(watched, event))
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    if (!watched->isWindowType())
        return false;
    if (m_action)
        m_action();
    return true;
}

} // namespace Vostrel
