#pragma once

#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QPointer>

namespace Vostrel {

class AgentsManager;

// Shows and hides the agent page's details pane; its capsule stays while the pane shows.
class ToolbarAgentDetailsButton : public GlyphButton
{
    Q_OBJECT
public:
    explicit ToolbarAgentDetailsButton(AgentsManager *agents, QWidget *parent = nullptr);

private:
    void update();

    QPointer<AgentsManager> m_agents;
};

} // namespace Vostrel
