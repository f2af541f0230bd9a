#include "Vostrel/ui/window/toolbaragentdetailsbutton.h"

#include "Vostrel/agents/agentsmanager.h"

namespace Vostrel {

ToolbarAgentDetailsButton::ToolbarAgentDetailsButton(AgentsManager *agents, QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.slider.horizontal.2.bars"), parent), m_agents(agents)
{
    setObjectName(QStringLiteral("agentDetailsButton"));
    setButtonSize(30);
    setAccessibleName(tr("Agent Details"));
    setHelp(tr("Agent Details"));
    connect(this, &GlyphButton::clicked, this, [this] {
        if (m_agents)
            m_agents->setShowsAgentDetails(!m_agents->showsAgentDetails());
    });
    if (m_agents)
        connect(m_agents, &AgentsManager::showsAgentDetailsChanged, this, &ToolbarAgentDetailsButton::update);
    update();
}

void ToolbarAgentDetailsButton::update()
{
    setHighlighted(m_agents && m_agents->showsAgentDetails());
}

} // namespace Vostrel
