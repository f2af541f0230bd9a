#pragma once

#include "Vostrel/ui/sidebar/sidebardrop.h"
#include "Vostrel/ui/sidebar/sidebartree.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

namespace Vostrel {

class DataManager;
class FeatureManager;
class NavigationManager;
class TaskManager;
class ToastManager;

// The sidebar's outline as an item model over a `SidebarTree`, rebuilt whole from the managers.
// After the first load every reload is told to views as the difference between the old and
// the new tree (removals, then insertions and moves in tree order), so rows that stay keep
// their selection, expansion and place. Rows are never removed by a drag: every change goes through a manager and comes back as a
// reload, so a move drag that would have Qt delete the source rows is answered here with no
// removal at all. Main thread only.
class SidebarOutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { NodeIdRole = Qt::UserRole + 1, KindRole, SectionRole };

    explicit SidebarOutlineModel(QObject *parent = nullptr);
    ~SidebarOutlineModel() override;

    void setManagers(DataManager *data, NavigationManager *navigation, TaskManager *tasks,
                     FeatureManager *features, ToastManager *toasts);
    DataManager *dataManager() const;
    NavigationManager *navigationManager() const;
    TaskManager *taskManager() const;

    // Rebuilds the tree from the managers (nothing without data and navigation managers).
    void reload();
    // Shows exactly this tree (tests and benchmarks build inputs by hand). Not animated: one
    // model reset instead of the difference.
    void setInputs(const SidebarTreeInputs &inputs, bool animated = true);
    // Parent id ("" for the top level) to the ids of its children, as views are shown them.
    using Snapshot = QHash<QString, QStringList>;
    Snapshot outlineSnapshot() const { return m_shown; }
    const SidebarTree &tree() const { return m_tree; }
    const SidebarTreeInputs &inputs() const { return m_inputs; }

    // A truncated section's "more" row shows all its pages, or four again.
    void toggleShowingAll(SidebarSection section);
    const QSet<SidebarSection> &sectionsShowingAll() const { return m_sectionsShowingAll; }

    std::optional<SidebarNode> node(const QModelIndex &index) const;
    // The count badge of a page row: the inbox's open tasks without a list, and for Today and
    // Agenda the open tasks due by today; none for other pages. Counted when the tasks change,
    // not on every paint.
    std::optional<int> badgeCount(const NavigationPage &page) const;
    QModelIndex indexOfNode(const QString &nodeId) const;
    // The row of a page, first in display order; invalid when no row shows it.
    QModelIndex indexOfPage(const NavigationPage &page) const;
    int depth(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- drag and drop
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    // Qt's positions: on a row (row -1, parent that row), between rows (row, parent) or on
    // empty space (row -1, no parent).
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // A drag out of this sidebar starts and ends; the navigation manager mirrors the page.
    void beginDrag(const QModelIndexList &indexes);
    void endDrag();
    const QSet<QString> &draggedListIds() const { return m_draggedListIds; }

    // Where the pointer is: the row under it (invalid for none), its position within that
    // row (0 top edge, 1 bottom edge), whether that row is expanded, and whether the pointer
    // is above the first page row of a section.
    struct Pointer
    {
        QModelIndex over;
        double fraction = 0.5;
        bool overExpanded = false;
        std::function<bool(SidebarSection)> isAboveSection;
    };
    std::optional<SidebarResolvedDrop> resolveDrop(const QMimeData *data, const Pointer &pointer) const;
    std::optional<SidebarDropTarget> resolveListDrop(const Pointer &pointer) const;
    // Carries out a drop through the managers; false when it did nothing.
    bool performDrop(const SidebarResolvedDrop &drop, const QMimeData *data);

    bool canNest(const QString &listId) const;
    bool isDescendantList(const QString &listId, const QString &ancestorId) const;
    QList<List *> siblingLists(const std::optional<QString> &parentListId) const;
    std::optional<SidebarSection> sectionContaining(const NavigationPage &page) const;

Q_SIGNALS:
    void reloaded();

private:
    struct Item
    {
        SidebarNode node;
        int parent = -1; // index into m_items; -1 for the top level
        int row = 0;
        QList<int> children;
    };
    void rebuildItems();
    Snapshot treeSnapshot() const;
    void applyTreeDiff(const Snapshot &target);
    void forgetShown(const QString &id);
    quintptr numberOf(const QString &id);
    QModelIndex shownIndex(const QString &id) const;
    int itemOf(const QModelIndex &index) const;
    std::optional<NavigationPage> pageForId(const QString &pageId) const;
    std::optional<SidebarResolvedDrop> resolvePageDrop(const NavigationPage &page, const Pointer &pointer) const;
    std::optional<SidebarResolvedDrop> dropAtModelPosition(const QMimeData *data, int row, const QModelIndex &parent) const;
    bool performListDrop(const SidebarDropTarget &target, const QMimeData *data);
    bool performTasksDrop(const QMimeData *data, const NavigationPage &page);
    bool performNotesDrop(const QMimeData *data, const NavigationPage &page);

    QPointer<DataManager> m_data;
    QPointer<NavigationManager> m_navigation;
    QPointer<TaskManager> m_tasks;
    QPointer<FeatureManager> m_features;
    QPointer<ToastManager> m_toasts;
    SidebarTreeInputs m_inputs;
    SidebarTree m_tree;
    QList<Item> m_items;
    QList<int> m_rootItems;
    QHash<QString, int> m_itemById;
    // What views have been told: parent id to child ids, and each shown id's parent. Indexes
    // carry a number per node id that stays the same across reloads.
    Snapshot m_shown;
    QHash<QString, QString> m_shownParent;
    QHash<QString, quintptr> m_numbers;
    QStringList m_idsByNumber;
    QSet<SidebarSection> m_sectionsShowingAll;
    void recount();
    int m_inboxCount = 0;
    int m_todayCount = 0;
    QSet<QString> m_draggedListIds;
    std::optional<NavigationPage> m_draggedPage;
};

} // namespace Vostrel
