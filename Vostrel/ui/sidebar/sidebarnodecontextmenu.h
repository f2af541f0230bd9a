#pragma once

#include "Vostrel/navigation/navigationpage.h"

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace Vostrel {

class NavigationManager;

// The context menu of a place in the sidebar. On a page row: open the page in a new tab or
// beside the current page, then the items of the page's kind (a list's, an agent's or a group's
// own menu). Anywhere else (section headers, "more" rows, the lists' hint, empty space): the way
// into the sidebar settings.
class SidebarNodeContextMenu
{
public:
    // A new menu owned by `parent`; `menuItems` adds the items of the page's kind.
    static QMenu *build(QWidget *parent, NavigationManager *navigation, const std::optional<NavigationPage> &page,
                        const std::function<void(QMenu *)> &menuItems = {});
};

} // namespace Vostrel
