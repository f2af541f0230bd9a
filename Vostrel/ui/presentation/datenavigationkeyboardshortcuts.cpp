#include "Vostrel/ui/presentation/datenavigationkeyboardshortcuts.h"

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

namespace {

bool editsText(const QWidget *focus)
{
    for (const QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
            qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
            return true;
        if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && combo->isEditable())
            return true;
        if (widget != focus)
            break; // the focus itself, or the editor whose viewport has it
    }
    return false;
}

} // namespace

DateNavigationKeyboardShortcuts::DateNavigationKeyboardShortcuts(QWidget *anchor, Action onPrevious, Action onNext)
    : QObject(anchor), m_anchor(anchor), m_onPrevious(std::move(onPrevious)), m_onNext(std::move(onNext))
{
    qApp->installEventFilter(this);
}

DateNavigationKeyboardShortcuts::~DateNavigationKeyboardShortcuts()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void DateNavigationKeyboardShortcuts::setActions(Action onPrevious, Action onNext)
{
    m_onPrevious = std::move(onPrevious);
    m_onNext = std::move(onNext);
}

const DateNavigationKeyboardShortcuts::Action *DateNavigationKeyboardShortcuts::selected(QObject *watched,
                                                                                        const QEvent *event) const
{
    if (!m_anchor)
        return nullptr;
    QWindow *own = MonitorWindow::of(m_anchor);
    if (!own || MonitorWindow::ofReceiver(watched) != own || !m_anchor->window()->isActiveWindow())
        return nullptr;
    if (editsText(m_anchor->window()->focusWidget()))
        return nullptr;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers != Qt::ControlModifier)
        return nullptr;
    if (key->key() == Qt::Key_Left)
        return &m_onPrevious;
    if (key->key() == Qt::Key_Right)
        return &m_onNext;
    return nullptr;
}

bool DateNavigationKeyboardShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const Action *action = selected(watched, event);
    if (!action)
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    if (!watched->isWindowType())
        return false;
    // A held key is handled (it goes no further) but steps only once.
    if (!static_cast<QKeyEvent *>(event)->isAutoRepeat() && *action)
        (*action)();
    return true;
}

} // namespace Vostrel
