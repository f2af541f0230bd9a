#include "Vostrel/ui/sidebar/agentcontextmenu.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentmodalmode.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

QString agentMenuText(const char *text)
{
    return QCoreApplication::translate("AgentContextMenu", text);
}

} // namespace

bool AgentContextMenu::isOwn(const Agent &agent, const UserManager *users)
{
    const std::optional<AuthUser> user = users ? users->authUser() : std::nullopt;
    const std::optional<QString> userId = user ? std::optional<QString>(user->id.toLower()) : std::nullopt;
    return userId == agent.createdBy();
}

void AgentContextMenu::addTo(QMenu *menu, AgentsManager *agents, UserManager *users, Agent *agent)
{
    if (!menu || !agent)
        return;
    const QPointer<Agent> guard(agent);
    const QPointer<AgentsManager> manager(agents);
    const bool own = isOwn(*agent, users);
    const Agent *main = agents ? agents->mainAgent() : nullptr;
    const bool notMain = !main || main->id() != agent->id();
    const bool sessionHere = agents && agents->isSessionOnThisDevice(*agent);
    SidebarMenuItem::addSection(menu, agent->displayName());

    if (own) {
        QObject::connect(SidebarMenuItem::add(menu, agentMenuText("Edit"), QStringLiteral("ryx.pencil.fill")),
                         &QAction::triggered, menu, [manager, guard] {
                             if (manager && guard)
                                 manager->setAgentModalMode(AgentModalMode::edit(guard));
                         });
    }
    QAction *call = SidebarMenuItem::add(menu, agentMenuText("Call"), QStringLiteral("ryx.phone.fill"));
    call->setEnabled(agents && !agents->voiceSession());
    QObject::connect(call, &QAction::triggered, menu, [manager, guard] {
        if (manager && guard)
            manager->startVoiceCall(*guard);
    });
    if (sessionHere) {
        QObject::connect(SidebarMenuItem::add(menu, agentMenuText("Reset"), QStringLiteral("ryx.arrow.rotate.fill"), true),
                         &QAction::triggered, menu, [manager, guard] {
                             if (manager && guard)
                                 manager->setAgentToReset(guard);
                         });
    }
    if (own && notMain && sessionHere) {
        QObject::connect(SidebarMenuItem::add(menu, agentMenuText("Archive"), QStringLiteral("ryx.archive.fill")),
                         &QAction::triggered, menu, [manager, guard] {
                             if (manager && guard)
                                 manager->setAgentToArchive(guard);
                         });
    }
    if (own && notMain) {
        QObject::connect(SidebarMenuItem::add(menu, agentMenuText("Delete"), QStringLiteral("ryx.trash.fill"), true),
                         &QAction::triggered, menu, [manager, guard] {
                             if (manager && guard)
                                 manager->setAgentToDelete(guard);
                         });
    }
}

} // namespace Vostrel
