#include "Vostrel/navigation/tabpane.h"

namespace Vostrel {

TabPane TabPane::make(const NavigationPage &page)
{
    TabPane pane;
    pane.page = page;
    return pane;
}

} // namespace Vostrel
