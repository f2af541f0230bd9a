#pragma once

#include "platform/clock.h"

#include <QtCore/QObject>

namespace Vostrel {

// A looping animation's heartbeat on the injectable clock: while running it asks for a repaint
// every frame, and tells the time since it started. Views run it only while they are shown.
class FrameLoop : public QObject
{
    Q_OBJECT
public:
    explicit FrameLoop(QObject *parent = nullptr);

    // Starting a running loop keeps its phase.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Seconds since the loop started; 0 when stopped.
    qreal elapsed() const;

Q_SIGNALS:
    void frame();

private:
    void schedule();

    bool m_running = false;
    std::chrono::nanoseconds m_start{0};
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
