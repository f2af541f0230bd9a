#include "Vostrel/ui/window/toolbartabmenu.h"

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Vostrel::ToolbarTabMenu", text);
}

} // namespace

QMenu *ToolbarTabMenu::build(NavigationManager *navigation, NavigationTab *tab, const TabPane &pane,
                             const PageMenus &pageMenus, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("tabMenu"));
    if (!navigation || !tab)
        return menu;
    const QPointer<NavigationManager> manager = navigation;
    const QPointer<NavigationTab> target = tab;
    const auto add = [menu](const QString &title, const char *name, auto &&run) {
        QAction *action = menu->addAction(title);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, menu, run);
        return action;
    };

    // The whole tab closes, all its panes with it.
    QAction *close = add(tr("Close Tab"), "closeTab", [manager, target] {
        if (manager && target)
            manager->closeTab(target);
    });
    close->setEnabled(navigation->tabs().size() >= 2);
    if (tab->panes().size() == 1 && tab != navigation->selectedTab()) {
        add(tr("Open in Split View"), "openInSplitView", [manager, target] {
            if (manager && target)
                manager->openTabInSplitView(target);
        });
    }
    if (tab->panes().size() >= 2) {
        add(tr("Swap Sides"), "swapSides", [manager, target] {
            if (manager && target)
                manager->swapSides(target);
        });
        add(tr("Remove From Split View"), "removeFromSplitView", [manager, pane] {
            if (manager)
                manager->removeFromSplitView(pane);
        });
    }

    const NavigationPage &page = pane.page;
    if (page.kind() == NavigationPage::Kind::agent) {
        if (Agent *agent = page.agentObject(); agent && pageMenus.agent) {
            menu->addSeparator();
            pageMenus.agent(menu, agent);
        }
    } else if (const auto collection = page.collection();
               page.isItems() && collection && collection->kind() == ItemCollection::Kind::list) {
        if (List *list = collection->listObject(); list && pageMenus.list) {
            menu->addSeparator();
            pageMenus.list(menu, list, true, false);
        }
    }
    return menu;
}

} // namespace Vostrel
