#include "Vostrel/ui/sidebar/sidebartree.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"

#include <QtCore/QCollator>

namespace Vostrel {

SidebarTreeInputs SidebarTreeInputs::fromManagers(const DataManager &data, const NavigationManager &navigation,
                                                  const FeatureManager *features)
{
    SidebarTreeInputs inputs;
    inputs.generalPages = navigation.pages(SidebarPlacement::sidebar);
    inputs.morePageCount = int(navigation.pages(SidebarPlacement::more).size());

    QList<AgentConversation *> groups = data.allGroups().values();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(groups.begin(), groups.end(), [&collator](const AgentConversation *a, const AgentConversation *b) {
        const int order = collator.compare(a->title(), b->title());
        return order != 0 ? order < 0 : a->id() < b->id();
    });
    for (AgentConversation *group : std::as_const(groups))
        inputs.groupPages.append(NavigationPage::group(group));
    for (Agent *agent : data.agents())
        inputs.agents.append({NavigationPage::agent(agent), agent->turn() != nullptr});
    inputs.rootLists = data.rootLists();

    // The children of every list in one pass over the cache, ordered as the data manager orders
    // them (rank, then id), so a thousand lists cost one grouping rather than a scan per list.
    auto children = std::make_shared<QHash<QString, QList<List *>>>();
    for (List *list : data.allLists()) {
        if (list->parentId() && !list->archivedAt())
            (*children)[*list->parentId()].append(list);
    }
    for (QList<List *> &siblings : *children) {
        std::sort(siblings.begin(), siblings.end(), [](const List *a, const List *b) {
            return a->rank() != b->rank() ? a->rank() < b->rank() : a->id() < b->id();
        });
    }
    inputs.childLists = [children](const List &list) { return children->value(list.id()); };

    if (features) {
        inputs.agentsEnabled = features->isEnabled(Feature::agents);
        inputs.tasksEnabled = features->isEnabled(Feature::tasks);
        inputs.notesEnabled = features->isEnabled(Feature::notes);
    }
    inputs.collapsedSections = navigation.sidebarLayout().collapsedSections;
    return inputs;
}

QList<SidebarSection> SidebarTree::visibleSections(const SidebarTreeInputs &inputs)
{
    QList<SidebarSection> sections{SidebarSection::general};
    if (!inputs.groupPages.isEmpty())
        sections.append(SidebarSection::groups);
    if (inputs.agentsEnabled)
        sections.append(SidebarSection::agents);
    if (inputs.tasksEnabled || inputs.notesEnabled)
        sections.append(SidebarSection::lists);
    return sections;
}

QSet<SidebarSection> SidebarTree::truncatableSections(const SidebarTreeInputs &inputs)
{
    QSet<SidebarSection> result;
    const QList<SidebarSection> visible = visibleSections(inputs);
    for (SidebarSection section : visible) {
        if (section != SidebarSection::general)
            result.insert(section);
    }
    if (result.size() < 2)
        result.clear();
    return result;
}

QList<NavigationPage> SidebarTree::sectionPages(const SidebarTreeInputs &inputs, SidebarSection section)
{
    switch (section) {
    case SidebarSection::general:
        return inputs.generalPages;
    case SidebarSection::groups:
        return inputs.groupPages;
    case SidebarSection::agents: {
        QList<NavigationPage> pages;
        pages.reserve(inputs.agents.size());
        for (const auto &entry : inputs.agents)
            pages.append(entry.page);
        return pages;
    }
    case SidebarSection::lists: {
        QList<NavigationPage> pages;
        pages.reserve(inputs.rootLists.size());
        for (List *list : inputs.rootLists)
            pages.append(NavigationPage::items(ItemCollection::list(list)));
        return pages;
    }
    }
    return {};
}

QList<NavigationPage> SidebarTree::visiblePages(const SidebarTreeInputs &inputs, SidebarSection section)
{
    QList<NavigationPage> all = sectionPages(inputs, section);
    if (!truncatableSections(inputs).contains(section) || inputs.sectionsShowingAll.contains(section)
        || all.size() <= truncatedPageCount)
        return all;
    QList<NavigationPage> shown = all.mid(0, truncatedPageCount);
    // A working agent stays in sight beyond the cut-off.
    if (section == SidebarSection::agents) {
        for (qsizetype i = truncatedPageCount; i < inputs.agents.size(); ++i) {
            if (inputs.agents.at(i).isWorking)
                shown.append(inputs.agents.at(i).page);
        }
    }
    return shown;
}

QList<NavigationPage> SidebarTree::childPages(const SidebarTreeInputs &inputs, const List &list)
{
    QList<NavigationPage> pages;
    if (!inputs.childLists)
        return pages;
    for (List *child : inputs.childLists(list))
        pages.append(NavigationPage::items(ItemCollection::list(child)));
    return pages;
}

const QList<SidebarNode> &SidebarTree::children(const QString &parentId) const
{
    static const QList<SidebarNode> none;
    auto found = childNodesByParentId.constFind(parentId);
    return found == childNodesByParentId.cend() ? none : *found;
}

namespace {

// Stored rows can name each other as parents in a loop; `seen` stops the walk there.
void addDescendantIds(const SidebarTreeInputs &inputs, const List &list, QSet<QString> &ids, QSet<const List *> &seen)
{
    if (seen.contains(&list))
        return;
    seen.insert(&list);
    for (const NavigationPage &child : SidebarTree::childPages(inputs, list)) {
        ids.insert(child.id());
        if (const List *childList = child.collection()->listObject())
            addDescendantIds(inputs, *childList, ids, seen);
    }
}

void buildChildNodes(const SidebarTreeInputs &inputs, const SidebarNode &node,
                     QHash<QString, QList<SidebarNode>> &children, QSet<const List *> &seen)
{
    const List *list = node.list();
    if (!list || seen.contains(list))
        return;
    seen.insert(list);
    QList<SidebarNode> nodes;
    for (const NavigationPage &page : SidebarTree::childPages(inputs, *list))
        nodes.append(SidebarNode::pageNode(page, SidebarSection::lists));
    if (nodes.isEmpty())
        return;
    children.insert(node.id, nodes);
    for (const SidebarNode &child : std::as_const(nodes))
        buildChildNodes(inputs, child, children, seen);
}

} // namespace

SidebarTree SidebarTree::build(const SidebarTreeInputs &inputs)
{
    SidebarTree tree;
    const QSet<SidebarSection> truncatable = truncatableSections(inputs);
    QSet<const List *> seenForIds;
    QSet<const List *> seenForNodes;
    for (SidebarSection section : visibleSections(inputs)) {
        if (section != SidebarSection::general)
            tree.rootNodes.append(SidebarNode::header(section));
        const QList<NavigationPage> pages = sectionPages(inputs, section);
        for (const NavigationPage &page : pages) {
            tree.rowPageIds.insert(page.id());
            if (page.isItems() && page.collection()->listObject())
                addDescendantIds(inputs, *page.collection()->listObject(), tree.rowPageIds, seenForIds);
        }
        if (inputs.collapsedSections.contains(section))
            continue;
        if (pages.isEmpty() && section == SidebarSection::lists)
            tree.rootNodes.append(SidebarNode::emptyState());
        for (const NavigationPage &page : visiblePages(inputs, section)) {
            SidebarNode node = SidebarNode::pageNode(page, section);
            tree.rootNodes.append(node);
            buildChildNodes(inputs, node, tree.childNodesByParentId, seenForNodes);
        }
        const bool hasMore = section == SidebarSection::general
                                 ? inputs.tasksEnabled && inputs.morePageCount > 0
                                 : truncatable.contains(section) && pages.size() > truncatedPageCount;
        if (hasMore)
            tree.rootNodes.append(SidebarNode::more(section));
    }
    for (const SidebarNode &node : std::as_const(tree.rootNodes))
        tree.nodesById.insert(node.id, node);
    for (const QList<SidebarNode> &nodes : std::as_const(tree.childNodesByParentId)) {
        for (const SidebarNode &node : nodes)
            tree.nodesById.insert(node.id, node);
    }
    return tree;
}

} // namespace Vostrel
