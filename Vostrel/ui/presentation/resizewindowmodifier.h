#pragma once

#include <QtCore/QObject>

class QWidget;

namespace Vostrel {

// Fills the screen's available area with the main window when a flag turns on. Only a change
// from off to on counts: the first value, and turning it off, do nothing.
class ResizeWindowModifier : public QObject
{
    Q_OBJECT
public:
    explicit ResizeWindowModifier(bool isActive, QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The window identified as "main" (its "identifier" property, or the main window's object
    // name); none when there is none.
    static QWidget *mainWindow();
    static void resizeMainWindowToVisibleFrame();

private:
    bool m_active;
};

} // namespace Vostrel
