#include "Vostrel/services/screenobserver.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cmath>
#include <limits>

namespace Vostrel {

ScreenObserver &ScreenObserver::shared()
{
    static ScreenObserver *observer = [] {
        auto *made = new ScreenObserver(&ScreenObserver::currentScreenFrame, qApp);
        made->watchScreens();
        return made;
    }();
    return *observer;
}

ScreenObserver::ScreenObserver(std::function<QRectF()> frame, QObject *parent) : QObject(parent), m_frame(std::move(frame))
{
    m_lastScreenFrame = m_frame();
    m_screenWidth = m_lastScreenFrame.width();
}

QRectF ScreenObserver::currentScreenFrame()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow() && !(candidate->windowFlags() & Qt::Popup)) {
                window = candidate;
                break;
            }
        }
    }
    if (window && window->screen())
        return window->screen()->geometry();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary->geometry();
    const double largest = std::numeric_limits<double>::max();
    return QRectF(0, 0, largest, largest);
}

void ScreenObserver::watchScreens()
{
    auto follow = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { refresh(0); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen *screen) {
        follow(screen);
        refresh(0);
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { refresh(0); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { refresh(0); });
    // A window moving to another screen, or becoming the main one.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { refresh(0); });
}

void ScreenObserver::refresh(int attempt)
{
    m_retry.cancel();
    const QRectF frame = m_frame();
    if (frame != m_lastScreenFrame) {
        m_lastScreenFrame = frame;
        if (std::isnan(m_screenWidth) || frame.width() != m_screenWidth) {
            m_screenWidth = frame.width();
            Q_EMIT screenWidthChanged();
        }
        ++m_screenChangeCount;
        Q_EMIT screenChangeCountChanged();
        return;
    }
    if (attempt < lastAttempt)
        m_retry = Platform::Clock::current().schedule(retryDelay, this, [this, attempt] { refresh(attempt + 1); });
}

} // namespace Vostrel
