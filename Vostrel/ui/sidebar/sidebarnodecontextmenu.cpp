#include "Vostrel/ui/sidebar/sidebarnodecontextmenu.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

QString nodeMenuText(const char *text)
{
    return QCoreApplication::translate("SidebarNodeContextMenu", text);
}

} // namespace

QMenu *SidebarNodeContextMenu::build(QWidget *parent, NavigationManager *navigation,
                                     const std::optional<NavigationPage> &page,
                                     const std::function<void(QMenu *)> &menuItems)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("sidebarRowMenu"));
    const QPointer<NavigationManager> guard(navigation);
    if (page) {
        QObject::connect(SidebarMenuItem::add(menu, nodeMenuText("Open in New Tab"), QStringLiteral("ryx.rectangle.topbar.fill")),
                         &QAction::triggered, menu, [guard, page = *page] {
                             if (guard)
                                 guard->openInNewTab(page, NavigationManager::NewTabPlacement::end);
                         });
        QObject::connect(
            SidebarMenuItem::add(menu, nodeMenuText("Open in Split View"), QStringLiteral("ryx.rectangle.split.fill")),
            &QAction::triggered, menu, [guard, page = *page] {
                if (!guard)
                    return;
                // The tab selected when the item is chosen, not when the menu opened.
                if (NavigationTab *tab = guard->selectedTab()) {
                    guard->detachOtherPanes(tab);
                    guard->addSplitPane(TabPane::make(page), tab, true);
                } else {
                    guard->openInNewTab(page, NavigationManager::NewTabPlacement::end);
                }
            });
    }
    if (menuItems)
        menuItems(menu);
    if (!page) {
        QObject::connect(
            SidebarMenuItem::add(menu, nodeMenuText("Customize Sidebar"), QStringLiteral("ryx.gearshape.sliders.fill")),
            &QAction::triggered, menu, [guard] {
                if (guard)
                    guard->setPresentedSheet(PresentedSheet::settings(SettingsPage::sidebar));
            });
    }
    return menu;
}

} // namespace Vostrel
