#pragma once

#include <QtGui/QRegion>

#include <optional>

class QRectF;

namespace Vostrel {

// Whether the window system blends translucent windows with what lies under them. On X11 that is
// the work of a compositing manager, which owns the `_NET_WM_CM_S<screen>` selection while it
// runs; without one, the clear pixels of a translucent window show black. Windows of a rounded
// shape (popovers, menus, tooltips) are translucent when something composites them, and opaque
// and cut to their shape by a mask when nothing does.
class WindowCompositing
{
public:
    // Asked of the window system each time, since a compositor can start or stop while the
    // program runs, unless an answer was given in its place. Wayland always composites; the
    // offscreen platform blends translucent pixels itself.
    static bool isActive();
    // An answer used in place of the window system's (tests); none asks the window system again.
    static void setOverride(std::optional<bool> active);
    // Whether the compositing selection of the display's screen has an owner. False when the
    // program does not run on X11.
    static bool x11CompositorRunning();

    // The pixels whose centres lie inside the rounded rectangle: the shape a window is cut to.
    static QRegion roundedRegion(const QRectF &rect, qreal radius);
};

} // namespace Vostrel
