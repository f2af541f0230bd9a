#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/ui/sidebar/sidebaragentstatus.h"
#include "Vostrel/ui/sidebar/sidebartext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

using Mark = SidebarAgentStatus::Mark;
using Highlight = SidebarRowHighlight;
const QColor accent(0x33, 0x66, 0xff);
const QColor orange(0xff, 0x95, 0x00);

AgentMessage message(AgentMessage::Role role, AgentMessage::Status status, bool askingApproval = false)
{
    AgentMessage m;
    m.role = role;
    m.status = status;
    if (askingApproval) {
        AgentMessage::Part part;
        part.id = QStringLiteral("p");
        part.kind = AgentMessage::Part::Kind::command;
        part.status = AgentMessage::Part::Status::approvalRequested;
        part.approvalId = QStringLiteral("x");
        m.parts = {part};
    }
    return m;
}

struct Fixture
{
    Agent agent{QStringLiteral("a1"), QStringLiteral("u1")};
    Fixture(const QList<AgentMessage> &messages)
    {
        agent.conversation()->setAutoSaveEnabled(false);
        agent.conversation()->setMessages(messages);
    }
};

TEST(SidebarAgentStatusTest, DotWorkingAndDeviceMarksFollowTheirPrecedence)
{
    const auto user = message(AgentMessage::Role::user, AgentMessage::Status::completed);
    const auto done = message(AgentMessage::Role::assistant, AgentMessage::Status::completed);
    const auto asking = message(AgentMessage::Role::assistant, AgentMessage::Status::inProgress, true);
    const auto working = message(AgentMessage::Role::assistant, AgentMessage::Status::inProgress);

    {   // An approval wins over work, and over the selection; a drop target makes it white.
        Fixture f({user, asking});
        EXPECT_EQ(SidebarAgentStatus::statusColor(f.agent, Highlight::selected, accent), orange);
        EXPECT_EQ(SidebarAgentStatus::statusColor(f.agent, Highlight::dropTarget, accent), QColor(Qt::white));
        EXPECT_EQ(SidebarAgentStatus::mark(f.agent, Highlight::none, accent, QStringLiteral("here")), Mark::dot);
    }
    {   // An unseen reply shows the accent dot until the row is selected or the reply is seen.
        Fixture f({user, done});
        EXPECT_EQ(SidebarAgentStatus::statusColor(f.agent, Highlight::hovered, accent), accent);
        EXPECT_EQ(SidebarAgentStatus::statusColor(f.agent, Highlight::dropTarget, accent), QColor(Qt::white));
        EXPECT_FALSE(SidebarAgentStatus::statusColor(f.agent, Highlight::selected, accent));
        f.agent.conversation()->setLastSeenReplyId(done.id);
        EXPECT_FALSE(SidebarAgentStatus::statusColor(f.agent, Highlight::none, accent));
        EXPECT_EQ(SidebarAgentStatus::mark(f.agent, Highlight::none, accent, QStringLiteral("here")), Mark::none);
    }
    {   // A running turn hides the unseen-reply dot.
        Fixture f({user, done, user, working});
        f.agent.setTurn(new AgentTurn(QUuid::createUuid(), f.agent.conversation(), std::nullopt, std::nullopt,
                                      working.id));
        EXPECT_FALSE(SidebarAgentStatus::statusColor(f.agent, Highlight::none, accent));
        EXPECT_TRUE(SidebarAgentStatus::isWorking(f.agent));
        EXPECT_EQ(SidebarAgentStatus::mark(f.agent, Highlight::none, accent, QStringLiteral("here")), Mark::working);
    }
    {   // Idle on another computer shows that computer; on this one nothing.
        Fixture f({user, done});
        f.agent.conversation()->setLastSeenReplyId(done.id);
        f.agent.session()->setDeviceId(QStringLiteral("other"));
        EXPECT_EQ(SidebarAgentStatus::mark(f.agent, Highlight::none, accent, QStringLiteral("here")), Mark::otherDevice);
        EXPECT_EQ(SidebarAgentStatus::mark(f.agent, Highlight::none, accent, QStringLiteral("other")), Mark::none);
    }
}

TEST(SidebarAgentStatusTest, TheDotIsDrawnInItsColourInsideTheFrame)
{
    Fixture f({message(AgentMessage::Role::user, AgentMessage::Status::completed),
               message(AgentMessage::Role::assistant, AgentMessage::Status::inProgress, true)});
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        SidebarAgentStatus::paint(painter, QRectF(20, 0, 14, 30), f.agent, Highlight::none, accent, Qt::gray,
                                  QStringLiteral("here"), 0);
    }
    EXPECT_EQ(image.pixelColor(27, 15), orange);
    EXPECT_EQ(image.pixelColor(5, 15).alpha(), 0);
}

TEST(SidebarAgentStatusTest, TheBadgeCircleOverflowsTheRowAndTurnsWhiteOnADropTarget)
{
    const QColor fill(0x80, 0x20, 0x20);
    for (const bool targeted : {false, true}) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            NavigationRowBadge::paint(painter, QPointF(20, 20), 7, targeted, Qt::gray, fill);
        }
        // Inside the 18-point circle but outside the 13-point row height, away from the digit.
        const QColor ring = image.pixelColor(20, 12);
        if (targeted)
            EXPECT_EQ(ring, QColor(51, 51, 51)); // white at 0.2 over black
        else
            EXPECT_EQ(ring, fill);
        EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::black)); // outside the circle
    }
}

TEST(SidebarTextTest, EmptyListsHintNamesTasksOrNotes)
{
    EXPECT_EQ(SidebarText::listsEmptyState(true), QStringLiteral("Create lists to organize your tasks \U0001F91F\U0001F3FB"));
    EXPECT_EQ(SidebarText::listsEmptyState(false), QStringLiteral("Create lists to organize your notes \U0001F91F\U0001F3FB"));
}

} // namespace
