#pragma once

class QObject;
class QWidget;
class QWindow;

namespace Vostrel {

// Where an event arrives, for the monitors that act once per event on its window's delivery.
class MonitorWindow
{
public:
    // The window that holds `widget`; none when it is not shown in one.
    static QWindow *of(const QWidget *widget);
    // The window an event sent to `receiver` belongs to.
    static QWindow *ofReceiver(const QObject *receiver);
};

} // namespace Vostrel
