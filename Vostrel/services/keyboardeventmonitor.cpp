#include "Vostrel/services/keyboardeventmonitor.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace Vostrel {

KeyboardEventMonitor::KeyboardEventMonitor(QObject *parent) : QObject(parent) {}

void KeyboardEventMonitor::install()
{
    static KeyboardEventMonitor *monitor = nullptr;
    if (monitor || !qApp)
        return;
    monitor = new KeyboardEventMonitor(qApp);
    qApp->installEventFilter(monitor);
}

bool KeyboardEventMonitor::shouldDeliver(const QKeyEvent &event, const QWidget *focus)
{
    if (!event.isAutoRepeat())
        return true;
    const int key = event.key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrow keys carry the keypad flag on some keyboards; any other modifier counts.
    if (arrow && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    if (!focus)
        return false;
    if (const auto *text = qobject_cast<const QTextEdit *>(focus))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return !plain->isReadOnly();
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus))
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    // Web content (the conversation view) takes its own repeats.
    return focus->inherits("QWebEngineView") || focus->metaObject()->className() == QByteArrayLiteral("RenderWidgetHostViewQtDelegateWidget");
}

bool KeyboardEventMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow *>(watched))
        return false;
    return !shouldDeliver(*static_cast<QKeyEvent *>(event), QApplication::focusWidget());
}

} // namespace Vostrel
