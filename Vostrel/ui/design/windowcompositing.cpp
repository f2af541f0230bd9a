#include "Vostrel/ui/design/windowcompositing.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace Vostrel {

namespace {

std::optional<bool> givenAnswer;

// The screen that the display name (DISPLAY, as Qt opens it) names: ":0.1" is screen 1.
int displayScreen()
{
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

} // namespace

bool WindowCompositing::isActive()
{
    if (givenAnswer)
        return *givenAnswer;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11CompositorRunning();
    return true;
}

void WindowCompositing::setOverride(std::optional<bool> active)
{
    givenAnswer = active;
}

bool WindowCompositing::x11CompositorRunning()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Named once it exists; a name that no compositor ever claimed has no owner either, and is
    // asked for again next time.
    static xcb_atom_t selection = XCB_ATOM_NONE;
    if (selection == XCB_ATOM_NONE) {
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(displayScreen());
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
        if (!atom)
            return false;
        selection = atom->atom;
        std::free(atom);
        if (selection == XCB_ATOM_NONE)
            return false;
    }
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool running = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

QRegion WindowCompositing::roundedRegion(const QRectF &rect, qreal radius)
{
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return {};
    const qreal r = qBound<qreal>(0, radius, qMin(rect.width(), rect.height()) / 2);
    const int firstRow = int(std::ceil(rect.top() - 0.5));
    const int lastRow = int(std::floor(rect.bottom() - 0.5));
    // One rectangle per run of rows that cover the same columns, top to bottom.
    QList<QRect> runs;
    for (int y = firstRow; y <= lastRow; ++y) {
        const qreal centre = y + 0.5;
        // How far the row lies into a corner, measured from the corner arc's centre row.
        qreal dy = 0;
        if (centre < rect.top() + r)
            dy = rect.top() + r - centre;
        else if (centre > rect.bottom() - r)
            dy = centre - (rect.bottom() - r);
        const qreal inset = r - std::sqrt(qMax<qreal>(0, r * r - dy * dy));
        const int first = int(std::ceil(rect.left() + inset - 0.5));
        const int last = int(std::floor(rect.right() - inset - 0.5));
        if (last < first)
            continue;
        if (!runs.isEmpty() && runs.last().left() == first && runs.last().right() == last
            && runs.last().bottom() == y - 1)
            runs.last().setBottom(y);
        else
            runs.append(QRect(first, y, last - first + 1, 1));
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace Vostrel
