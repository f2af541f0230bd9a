#include "Vostrel/ui/design/frameloop.h"

namespace Vostrel {

FrameLoop::FrameLoop(QObject *parent) : QObject(parent) {}

void FrameLoop::start()
{
    if (m_running)
        return;
    m_running = true;
    m_start = Platform::Clock::current().monotonic();
    schedule();
}

void FrameLoop::stop()
{
    m_running = false;
    m_timer.cancel();
}

qreal FrameLoop::elapsed() const
{
    if (!m_running)
        return 0;
    return std::chrono::duration<qreal>(Platform::Clock::current().monotonic() - m_start).count();
}

void FrameLoop::schedule()
{
    m_timer = Platform::Clock::current().schedule(std::chrono::milliseconds(16), this, [this] {
        if (!m_running)
            return;
        Q_EMIT frame();
        schedule();
    });
}

} // namespace Vostrel
