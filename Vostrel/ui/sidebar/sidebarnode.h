#pragma once

#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/navigation/sidebarlayout.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class List;

// One row of the sidebar outline. Rows keep their identity across rebuilds by `id`.
struct SidebarNode
{
    enum class Kind { page, header, more, emptyState };

    Kind kind = Kind::page;
    SidebarSection section = SidebarSection::general;
    QString id;
    std::optional<NavigationPage> page; // set exactly for `page` nodes

    static SidebarNode pageNode(const NavigationPage &page, SidebarSection section);
    static SidebarNode header(SidebarSection section);
    static SidebarNode more(SidebarSection section);
    static SidebarNode emptyState();

    // The list a list page shows; none for every other node.
    List *list() const;
    bool isListPage() const { return list() != nullptr; }

    bool operator==(const SidebarNode &other) const { return id == other.id; }
};

} // namespace Vostrel
