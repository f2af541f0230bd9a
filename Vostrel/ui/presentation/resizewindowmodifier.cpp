#include "Vostrel/ui/presentation/resizewindowmodifier.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

ResizeWindowModifier::ResizeWindowModifier(bool isActive, QObject *parent) : QObject(parent), m_active(isActive) {}

void ResizeWindowModifier::setActive(bool active)
{
    const bool turnedOn = active && !m_active;
    m_active = active;
    if (turnedOn)
        resizeMainWindowToVisibleFrame();
}

QWidget *ResizeWindowModifier::mainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const QVariant identifier = window->property("identifier");
        if (identifier.isValid() ? identifier.toString() == QLatin1String("main")
                                 : window->objectName() == QLatin1String("mainWindow"))
            return window;
    }
    return nullptr;
}

void ResizeWindowModifier::resizeMainWindowToVisibleFrame()
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame, decorations included, fills the area the panels and docks leave.
    const QRect available = screen->availableGeometry();
    const QMargins decorations(window->geometry().left() - window->frameGeometry().left(),
                               window->geometry().top() - window->frameGeometry().top(),
                               window->frameGeometry().right() - window->geometry().right(),
                               window->frameGeometry().bottom() - window->geometry().bottom());
    window->setGeometry(available.marginsRemoved(decorations));
}

} // namespace Vostrel
