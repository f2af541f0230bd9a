#pragma once

#include <QtCore/QPointer>

class QMenu;

namespace Vostrel {

class Agent;
class AgentsManager;
class UserManager;

// The context menu of an agent, headed by its display name: edit it (the user's own agents),
// call it (greyed out while any call runs), reset its session on this device, archive or delete
// it (own agents other than the main one). Each item sets an agents-manager property or calls an
// agents-manager operation; the modal or the confirmation follows from that.
class AgentContextMenu
{
public:
    // Whether the agent is the signed-in user's own: both the user and the agent's creator are
    // absent, or both are present and equal as texts.
    static bool isOwn(const Agent &agent, const UserManager *users);

    static void addTo(QMenu *menu, AgentsManager *agents, UserManager *users, Agent *agent);
};

} // namespace Vostrel
