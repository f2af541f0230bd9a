#pragma once

class QMenu;

namespace Vostrel {

class AgentConversation;
class AgentsManager;

// The context menu of a group chat, headed by its title: edit it and delete it. Both items set
// an agents-manager property; the group modal or the confirmation follows from that.
class GroupContextMenu
{
public:
    static void addTo(QMenu *menu, AgentsManager *agents, AgentConversation *group);
};

} // namespace Vostrel
