#include "Vostrel/ui/sidebar/sidebarnode.h"

#include "Vostrel/records/list.h"

namespace Vostrel {

SidebarNode SidebarNode::pageNode(const NavigationPage &page, SidebarSection section)
{
    return {Kind::page, section, QStringLiteral("page.") + page.id(), page};
}

SidebarNode SidebarNode::header(SidebarSection section)
{
    return {Kind::header, section, QStringLiteral("header.") + toString(section), std::nullopt};
}

SidebarNode SidebarNode::more(SidebarSection section)
{
    return {Kind::more, section, QStringLiteral("more.") + toString(section), std::nullopt};
}

SidebarNode SidebarNode::emptyState()
{
    return {Kind::emptyState, SidebarSection::lists, QStringLiteral("emptyState.lists"), std::nullopt};
}

List *SidebarNode::list() const
{
    if (!page || !page->isItems())
        return nullptr;
    const std::optional<ItemCollection> collection = page->collection();
    return collection ? collection->listObject() : nullptr;
}

} // namespace Vostrel
