#include "Vostrel/ui/sidebar/sidebaragentstatus.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/ui/design/appfont.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

std::optional<QColor> SidebarAgentStatus::statusColor(const Agent &agent, SidebarRowHighlight highlight,
                                                      const QColor &accent)
{
    const bool target = highlight == SidebarRowHighlight::dropTarget;
    if (!agent.pendingApprovals().isEmpty())
        return target ? QColor(Qt::white) : QColor(0xff, 0x95, 0x00);
    if (agent.turn())
        return std::nullopt;
    const std::optional<AgentMessage> reply = agent.latestReply();
    if (!reply)
        return std::nullopt;
    if (agent.isUnseenReply(*reply) && highlight != SidebarRowHighlight::selected)
        return target ? QColor(Qt::white) : accent;
    return std::nullopt;
}

bool SidebarAgentStatus::isWorking(const Agent &agent)
{
    const AgentConversation *conversation = agent.conversation();
    if (!conversation)
        return false;
    return conversation->inProgressMessage(agent.id()).has_value() || conversation->nextRequest().has_value();
}

SidebarAgentStatus::Mark SidebarAgentStatus::mark(const Agent &agent, SidebarRowHighlight highlight,
                                                  const QColor &accent, const QString &deviceIdentifier)
{
    if (statusColor(agent, highlight, accent))
        return Mark::dot;
    if (isWorking(agent))
        return Mark::working;
    if (agent.session() && agent.session()->deviceId() && !agent.isSessionOnThisDevice(deviceIdentifier))
        return Mark::otherDevice;
    return Mark::none;
}

void SidebarAgentStatus::paint(QPainter &painter, const QRectF &frame, const Agent &agent,
                               SidebarRowHighlight highlight, const QColor &accent, const QColor &secondary,
                               const QString &deviceIdentifier, double phase)
{
    const QPointF c = frame.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (mark(agent, highlight, accent, deviceIdentifier)) {
    case Mark::dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(*statusColor(agent, highlight, accent));
        painter.drawEllipse(c, 2.5, 2.5);
        break;
    case Mark::working: {
        // A 9-point arc that turns with the phase.
        painter.setPen(QPen(secondary, 1.5, Qt::SolidLine, Qt::RoundCap));
        const QRectF arc(c.x() - 4.5, c.y() - 4.5, 9, 9);
        painter.drawArc(arc, int(-phase * 360 * 16), 270 * 16);
        break;
    }
    case Mark::otherDevice: {
        // A small computer: a screen over a base.
        painter.setPen(QPen(secondary, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(c.x() - 5, c.y() - 4.5, 10, 7), 1.5, 1.5);
        painter.drawLine(QPointF(c.x() - 6, c.y() + 4.5), QPointF(c.x() + 6, c.y() + 4.5));
        break;
    }
    case Mark::none:
        break;
    }
    painter.restore();
}

void NavigationRowBadge::paint(QPainter &painter, const QPointF &centre, int count, bool isTargeted,
                               const QColor &secondary, const QColor &fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isTargeted ? QColor(255, 255, 255, 51) : fill);
    painter.drawEllipse(centre, circle / 2, circle / 2);
    QFont font = AppFont::system(9, QFont::Medium);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    painter.setPen(isTargeted ? QColor(Qt::white) : secondary);
    painter.drawText(QRectF(centre.x() - 20, centre.y() - circle / 2, 40, circle), Qt::AlignCenter,
                     QString::number(count));
    painter.restore();
}

} // namespace Vostrel
