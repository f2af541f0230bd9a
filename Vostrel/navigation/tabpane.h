#pragma once

#include "Vostrel/navigation/navigationpage.h"

#include <QtCore/QList>
#include <QtCore/QUuid>

namespace Vostrel {

// One pane of a window tab: the page it shows and its own back/forward history.
struct TabPane
{
    // The history keeps at most this many pages.
    static constexpr int maxHistory = 10;

    QUuid id = QUuid::createUuid();
    NavigationPage page = NavigationPage::calendar();
    // Oldest first; no two equal pages.
    QList<NavigationPage> history;
    // The current page's position in `history`; -1 exactly while it is empty.
    int historyIndex = -1;

    // A fresh pane with an empty history.
    static TabPane make(const NavigationPage &page);

    bool operator==(const TabPane &) const = default;
};

} // namespace Vostrel
