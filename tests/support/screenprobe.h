#pragma once

// What a real window system shows, for the tests that run under Xvfb (realwindow.sh).
#include "Vostrel/values/colorscheme.h"

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

namespace TestSupport {

// What the X server shows in `area` (global coordinates): every window, as a person sees it.
inline QImage screenPixels(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Where a test saves a picture of `what` in `scheme` for a person to look at.
inline QString pictureName(const char *what, Vostrel::ColorScheme scheme)
{
    return QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()))
        .filePath(QStringLiteral("%1_%2.png")
                      .arg(QLatin1String(what), scheme == Vostrel::ColorScheme::dark ? u"dark" : u"light"));
}

// Fills `window` with a colour of its own, so that what shows through is known.
inline void paintBehind(QWidget &window, const QColor &color)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, color);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

} // namespace TestSupport
