#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>

// Helpers that drive coroutines from a test: real waits are bounded generously, clock waits are
// driven by a manual clock.
namespace LocalRuntimeTest {

inline void spin(int milliseconds = 10)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds or `limit` passes; answers `done()`.
inline bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count())
        spin();
    return done();
}

template<typename T>
bool finishes(QCoro::Task<T> &task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    return waitUntil([&task]() { return task.isReady(); }, limit);
}

template<typename T>
T resultOf(QCoro::Task<T> &task)
{
    return QCoro::waitFor(task);
}

// Moves `clock` in `step`s (delivering events between them) until `done` holds or `steps` ran out.
inline bool advanceUntil(Platform::ManualClock &clock, const std::function<bool()> &done,
                         std::chrono::milliseconds step = std::chrono::milliseconds(50), int steps = 1000)
{
    for (int i = 0; i < steps && !done(); ++i) {
        QCoreApplication::processEvents();
        clock.advance(step);
        QCoreApplication::processEvents();
    }
    return done();
}

} // namespace LocalRuntimeTest
