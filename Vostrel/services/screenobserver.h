#pragma once

#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtCore/QRectF>

#include <functional>

namespace Vostrel {

// The width of the screen that shows the main window, for layouts that depend on it, and a
// counter that grows whenever that screen's frame changes. Screen and window changes are
// checked at once and then every 0.1 s, six checks at most, since the new frame can arrive
// a little after the notice. Main thread; one shared instance made on first use.
class ScreenObserver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY screenWidthChanged)
    Q_PROPERTY(int screenChangeCount READ screenChangeCount NOTIFY screenChangeCountChanged)
public:
    static constexpr int lastAttempt = 5;
    static constexpr std::chrono::milliseconds retryDelay{100};

    static ScreenObserver &shared();
    // Frames from `frame` instead of the screens (tests).
    explicit ScreenObserver(std::function<QRectF()> frame, QObject *parent = nullptr);

    double screenWidth() const { return m_screenWidth; }
    int screenChangeCount() const { return m_screenChangeCount; }

    // The full frame of the main window's screen (else the first visible window's, else the
    // primary screen's); the largest rectangle when there is no screen at all.
    static QRectF currentScreenFrame();
    // One check; an unchanged frame checks again later until lastAttempt.
    void refresh(int attempt = 0);

Q_SIGNALS:
    void screenWidthChanged();
    void screenChangeCountChanged();

private:
    void watchScreens();

    std::function<QRectF()> m_frame;
    double m_screenWidth = 0;
    int m_screenChangeCount = 0;
    QRectF m_lastScreenFrame;
    Platform::TimerHandle m_retry;
};

} // namespace Vostrel
