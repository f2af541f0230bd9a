#include "Vostrel/ui/window/dismissbackground.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

namespace Vostrel {

DismissBackground::DismissBackground(std::function<void()> onDismiss, QWidget *content)
    : QWidget(content->parentWidget()), m_onDismiss(std::move(onDismiss)), m_content(content)
{
    setObjectName(QStringLiteral("dismissBackground"));
    // Transparent to the pointer except while a left press is tested (eventFilter), so hover,
    // scroll and right presses reach what lies behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    content->installEventFilter(this);
    // Gone with the content, which it belongs to.
    connect(content, &QObject::destroyed, this, &QObject::deleteLater);
    qApp->installEventFilter(this);
    fitContent();
    stackUnder(content);
    setVisible(!content->isHidden());
}

DismissBackground::~DismissBackground()
{
    qApp->removeEventFilter(this);
}

void DismissBackground::setOnDismiss(std::function<void()> onDismiss)
{
    m_onDismiss = std::move(onDismiss);
}

void DismissBackground::fitContent()
{
    setGeometry(m_content->geometry().adjusted(-overhang, -overhang, overhang, overhang));
}

bool DismissBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            fitContent();
        else if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            setVisible(event->type() == QEvent::Show);
        return false;
    }
    // Presses are looked at once, as the window receives them.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    QWidget *top = window();
    if (!isVisible() || !top->windowHandle() || static_cast<QWindow *>(watched) != top->windowHandle())
        return false;
    // Whatever a left press would reach if the background took presses itself.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QWidget *hit = top->childAt(press->position().toPoint());
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (hit != this)
        return false;
    if (QWidget *focused = top->focusWidget())
        focused->clearFocus();
    if (m_onDismiss)
        m_onDismiss();
    return false;
}

} // namespace Vostrel
