#include "Vostrel/ui/sidebar/groupcontextmenu.h"

#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentmodalmode.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Vostrel {

void GroupContextMenu::addTo(QMenu *menu, AgentsManager *agents, AgentConversation *group)
{
    if (!menu || !group)
        return;
    const QPointer<AgentConversation> guard(group);
    const QPointer<AgentsManager> manager(agents);
    SidebarMenuItem::addSection(menu, group->title());
    QObject::connect(SidebarMenuItem::add(menu, QCoreApplication::translate("GroupContextMenu", "Edit"),
                                          QStringLiteral("ryx.pencil.fill")),
                     &QAction::triggered, menu, [manager, guard] {
                         if (manager && guard)
                             manager->setGroupModalMode(GroupModalMode::edit(guard));
                     });
    QObject::connect(SidebarMenuItem::add(menu, QCoreApplication::translate("GroupContextMenu", "Delete"),
                                          QStringLiteral("ryx.trash.fill"), true),
                     &QAction::triggered, menu, [manager, guard] {
                         if (manager && guard)
                             manager->setGroupToDelete(guard);
                     });
}

} // namespace Vostrel
