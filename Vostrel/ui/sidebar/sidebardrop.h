#pragma once

#include "Vostrel/navigation/navigationpage.h"

#include <QtCore/QString>

#include <optional>
#include <variant>

namespace Vostrel {

// Where dragged lists go: into a list as a child, or among a parent's children (none: the
// top-level lists) at an index of its current children.
struct SidebarDropTarget
{
    struct Nest
    {
        QString intoListId;
        bool operator==(const Nest &) const = default;
    };
    struct Insert
    {
        std::optional<QString> parentListId;
        int childIndex = 0;
        bool operator==(const Insert &) const = default;
    };
    std::variant<Nest, Insert> value;

    static SidebarDropTarget nest(const QString &listId) { return {Nest{listId}}; }
    static SidebarDropTarget insert(const std::optional<QString> &parent, int index) { return {Insert{parent, index}}; }
    bool operator==(const SidebarDropTarget &) const = default;
};

// What a drop at the pointer would do.
struct SidebarResolvedDrop
{
    enum class Kind { list, tasks, notes, page };
    Kind kind = Kind::list;
    std::optional<SidebarDropTarget> listTarget; // list
    QString nodeId;                              // tasks, notes: the page row dropped onto
    std::optional<NavigationPage> page;          // page: the page moved
    std::optional<NavigationPage> before;        // page: goes before this one; none = section end

    bool operator==(const SidebarResolvedDrop &other) const
    {
        return kind == other.kind && listTarget == other.listTarget && nodeId == other.nodeId
               && page == other.page && before == other.before;
    }
};

} // namespace Vostrel
