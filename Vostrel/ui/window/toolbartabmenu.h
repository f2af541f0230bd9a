#pragma once

#include "Vostrel/navigation/tabpane.h"

#include <functional>

class QMenu;
class QWidget;

namespace Vostrel {

class Agent;
class List;
class NavigationManager;
class NavigationTab;

// The context menu of a tab segment: "Close Tab" (disabled while it is the only tab), "Open in
// Split View" for another tab of one pane, "Swap Sides" and "Remove From Split View" for a split
// tab, then, after a divider, the agent's or the list's own context menu for the pane's page.
class ToolbarTabMenu
{
public:
    // The context menus of agents and lists, added to the end of a menu. Whoever hosts the tab
    // strip gives them; without one that part is left out.
    struct PageMenus
    {
        std::function<void(QMenu *menu, Agent *agent)> agent;
        std::function<void(QMenu *menu, List *list, bool showAllOptions, bool showsNewSection)> list;
    };

    // The menu for the segment of `pane` in `tab`; the caller owns it. Its actions find the tab
    // and pane again when chosen and do nothing when they have gone.
    static QMenu *build(NavigationManager *navigation, NavigationTab *tab, const TabPane &pane,
                        const PageMenus &pageMenus, QWidget *parent);
};

} // namespace Vostrel
