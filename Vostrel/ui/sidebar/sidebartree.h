#pragma once

#include "Vostrel/ui/sidebar/sidebarnode.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <functional>

namespace Vostrel {

class DataManager;
class FeatureManager;
class List;
class NavigationManager;

// What the sidebar outline is built from, read once from the managers (or made by hand in
// tests and benchmarks).
struct SidebarTreeInputs
{
    struct AgentEntry
    {
        NavigationPage page;
        bool isWorking = false; // a turn is in progress
    };

    QList<NavigationPage> generalPages; // placed in the sidebar, in layout order
    int morePageCount = 0;              // pages placed behind the general "more" row
    QList<NavigationPage> groupPages;   // sorted by title
    QList<AgentEntry> agents;           // unarchived, by rank
    QList<List *> rootLists;            // unarchived top-level lists, by rank
    // Unarchived sub-lists by rank; none when unset.
    std::function<QList<List *>(const List &)> childLists;
    bool agentsEnabled = true;
    bool tasksEnabled = true;
    bool notesEnabled = true;
    QSet<SidebarSection> collapsedSections;
    QSet<SidebarSection> sectionsShowingAll;

    // `features` may be null: every feature counts as on.
    static SidebarTreeInputs fromManagers(const DataManager &data, const NavigationManager &navigation,
                                          const FeatureManager *features);
};

// The rows of the sidebar outline: the sections in order, their headers, pages, "more" rows,
// the lists' empty state and the nested sub-lists.
struct SidebarTree
{
    static constexpr int truncatedPageCount = 4;

    QList<SidebarNode> rootNodes;
    QHash<QString, QList<SidebarNode>> childNodesByParentId; // never an empty entry
    QHash<QString, SidebarNode> nodesById;
    QSet<QString> rowPageIds; // every page the visible sections hold, sub-lists included

    static SidebarTree build(const SidebarTreeInputs &inputs);

    static QList<SidebarSection> visibleSections(const SidebarTreeInputs &inputs);
    static QSet<SidebarSection> truncatableSections(const SidebarTreeInputs &inputs);
    static QList<NavigationPage> sectionPages(const SidebarTreeInputs &inputs, SidebarSection section);
    static QList<NavigationPage> visiblePages(const SidebarTreeInputs &inputs, SidebarSection section);
    static QList<NavigationPage> childPages(const SidebarTreeInputs &inputs, const List &list);

    const QList<SidebarNode> &children(const QString &parentId) const;
};

} // namespace Vostrel
