#pragma once

#include "Vostrel/navigation/collectionitem.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace Vostrel {

class Task;

// What the item collection keeps while the user drags rows.
struct ItemDragState
{
    // A position in the collection: the section, then the item within it.
    struct IndexPath
    {
        int section = 0;
        int item = 0;
        bool operator==(const IndexPath &) const = default;
    };
    // The collection's sections (by id) with their items, in display order.
    using Snapshot = QList<std::pair<QString, QList<CollectionItem>>>;

    // The collection's contents before the drag began.
    std::optional<Snapshot> beforeDragSnapshot;
    // The row views being dragged (owned by the collection view).
    QList<QPointer<QObject>> draggedItemViews;
    // The items being dragged, in order.
    QList<CollectionItem> draggedItems;
    // The last position the drag pointed at.
    std::optional<IndexPath> lastTargetedIndexPath;
    // The item drawn as the drag image.
    std::optional<CollectionItem> dragPreviewItem;
    // The section the drag started in.
    std::optional<int> sourceSectionIndex;

    // The tasks among draggedItems, in their order; notes are left out.
    QList<Task *> draggedTasks() const;
};

} // namespace Vostrel
