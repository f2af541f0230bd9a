#pragma once

#include <QtCore/QObject>

class QKeyEvent;
class QWidget;

namespace Vostrel {

// Drops auto-repeated key presses unless they go to a text input or are plain arrow-key
// repeats, so that holding a key does not repeat an action. Installed once on the
// application; it acts on the window's delivery only (an application filter sees one press
// several times).
class KeyboardEventMonitor : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardEventMonitor(QObject *parent = nullptr);
    // Installs one monitor on the application for its lifetime.
    static void install();

    // Whether a key press reaches `focus`.
    static bool shouldDeliver(const QKeyEvent &event, const QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Vostrel
