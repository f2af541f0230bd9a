#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace TestSupport {

// The longest a window test waits for the window system to show a window. A sanitizer build on
// a busy machine can take many seconds to paint a large window; a window that shows ends the
// wait at once, so a generous bound costs nothing when all is well.
inline constexpr int windowSystemWait = 30'000;

// Makes `widget`'s window the active window of the application now, showing it first if needed.
// The window system is asked too, as the application itself would, but a test does not wait for
// its answer: X without a window manager may answer late on a busy machine, or not at all (a
// request it finds stale, a window it counts as focused already). Shortcuts, focus and key
// routing read the application's active window, which is set here directly.
inline void activate(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    // What the window system answers to the requests so far lands first, so that no late answer
    // undoes this afterwards.
    QApplication::sync();
    QApplication::setActiveWindow(window);
}

// Shows `widget`'s window, waits until the window system shows it (what placing panels beside it
// and painting it need) and makes it the active window as `activate` does.
[[nodiscard]] inline bool showActive(QWidget *widget)
{
    QWidget *window = widget->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window, windowSystemWait))
        return false;
    activate(window);
    return window->isActiveWindow();
}

} // namespace TestSupport
