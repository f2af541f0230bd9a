#pragma once

#include <QtGui/QColor>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

class QPainter;

namespace Vostrel {

class Agent;

// How a sidebar row is lit: the drop-target highlight turns the status dot white.
enum class SidebarRowHighlight { none, hovered, selected, dropTarget };

// The trailing status mark of an agent row: a dot for pending approvals or an unseen reply,
// an activity mark while the agent works, or the icon of the computer its session runs on.
class SidebarAgentStatus
{
public:
    enum class Mark { none, dot, working, otherDevice };

    static std::optional<QColor> statusColor(const Agent &agent, SidebarRowHighlight highlight, const QColor &accent);
    static bool isWorking(const Agent &agent);
    // The one mark shown, in order of precedence; `deviceIdentifier` names this computer.
    static Mark mark(const Agent &agent, SidebarRowHighlight highlight, const QColor &accent,
                     const QString &deviceIdentifier);

    // Draws the mark centred in a 14-point-wide `frame`; `phase` (0..1) turns the activity mark.
    static void paint(QPainter &painter, const QRectF &frame, const Agent &agent, SidebarRowHighlight highlight,
                      const QColor &accent, const QColor &secondary, const QString &deviceIdentifier, double phase);
};

// The round count badge of a navigation row: the digits in an 18-point circle that overflows
// the row's 13-point layout height.
class NavigationRowBadge
{
public:
    static constexpr double layoutHeight = 13;
    static constexpr double circle = 18;
    static void paint(QPainter &painter, const QPointF &centre, int count, bool isTargeted, const QColor &secondary,
                      const QColor &fill);
};

} // namespace Vostrel
