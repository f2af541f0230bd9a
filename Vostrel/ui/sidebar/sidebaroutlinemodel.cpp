#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMimeData>

namespace Vostrel {

namespace {

const QString &listType() { return List::transferTypeIdentifier; }
const QString &pageType() { return NavigationPage::transferTypeIdentifier; }

} // namespace

SidebarOutlineModel::SidebarOutlineModel(QObject *parent) : QAbstractItemModel(parent) {}

SidebarOutlineModel::~SidebarOutlineModel() = default;

void SidebarOutlineModel::setManagers(DataManager *data, NavigationManager *navigation, TaskManager *tasks,
                                      FeatureManager *features, ToastManager *toasts)
{
    m_data = data;
    m_navigation = navigation;
    m_tasks = tasks;
    m_features = features;
    m_toasts = toasts;
    if (m_data) {
        connect(m_data, &DataManager::allTasksChanged, this, &SidebarOutlineModel::recount, Qt::UniqueConnection);
        recount();
    }
}

void SidebarOutlineModel::recount()
{
    const int inbox = m_data ? m_data->inboxCount() : 0;
    const int today = m_data ? m_data->todayCount() : 0;
    if (inbox == m_inboxCount && today == m_todayCount)
        return;
    m_inboxCount = inbox;
    m_todayCount = today;
    // Only the badges change: the rows are drawn again, nothing is reloaded.
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0));
}

std::optional<int> SidebarOutlineModel::badgeCount(const NavigationPage &page) const
{
    const std::optional<ItemCollection> collection = page.isItems() ? page.collection() : std::nullopt;
    if (!collection)
        return std::nullopt;
    if (collection->kind() == ItemCollection::Kind::inbox)
        return m_inboxCount;
    if (collection->kind() == ItemCollection::Kind::agenda
        || (collection->kind() == ItemCollection::Kind::scheduled && collection->dateScope() == DateScope::today))
        return m_todayCount;
    return std::nullopt;
}

DataManager *SidebarOutlineModel::dataManager() const { return m_data; }

NavigationManager *SidebarOutlineModel::navigationManager() const { return m_navigation; }

TaskManager *SidebarOutlineModel::taskManager() const { return m_tasks; }

void SidebarOutlineModel::reload()
{
    if (!m_data || !m_navigation)
        return;
    SidebarTreeInputs inputs = SidebarTreeInputs::fromManagers(*m_data, *m_navigation, m_features.data());
    setInputs(inputs);
}

void SidebarOutlineModel::setInputs(const SidebarTreeInputs &inputs, bool animated)
{
    const QSet<QString> oldPageIds = m_tree.rowPageIds;
    m_inputs = inputs;
    m_inputs.sectionsShowingAll = m_sectionsShowingAll;
    m_tree = SidebarTree::build(m_inputs);
    const bool wasEmpty = m_shown.value(QString()).isEmpty();
    if (!animated || wasEmpty) {
        beginResetModel();
        rebuildItems();
        m_shown = treeSnapshot();
        m_shownParent.clear();
        for (auto entry = m_shown.cbegin(); entry != m_shown.cend(); ++entry) {
            for (const QString &id : entry.value()) {
                m_shownParent.insert(id, entry.key());
                numberOf(id);
            }
        }
        endResetModel();
    } else {
        const QSet<QString> hadChildren(m_shown.keyBegin(), m_shown.keyEnd());
        rebuildItems();
        const Snapshot target = treeSnapshot();
        applyTreeDiff(target);
        // Rows that stay are drawn anew (titles, icons, badges), and parents that gained their
        // first children or lost their last show it.
        for (auto entry = m_shown.cbegin(); entry != m_shown.cend(); ++entry) {
            if (entry.value().isEmpty())
                continue;
            const QModelIndex parent = entry.key().isEmpty() ? QModelIndex() : shownIndex(entry.key());
            Q_EMIT dataChanged(index(0, 0, parent), index(int(entry.value().size()) - 1, 0, parent));
        }
        for (const QString &id : hadChildren) {
            if (!id.isEmpty() && !m_shown.contains(id) && m_shownParent.contains(id)) {
                const QModelIndex row = shownIndex(id);
                Q_EMIT dataChanged(row, row);
            }
        }
    }
    // The focused page left the sidebar (its list was archived or deleted, its feature turned
    // off): the first page of the sidebar is shown instead.
    if (m_navigation && !wasEmpty) {
        const auto focused = m_navigation->focusedPane();
        if (focused && oldPageIds.contains(focused->page.id()) && !m_tree.rowPageIds.contains(focused->page.id())) {
            for (const SidebarNode &node : std::as_const(m_tree.rootNodes)) {
                if (node.kind == SidebarNode::Kind::page && node.page) {
                    m_navigation->setCurrentPage(*node.page);
                    break;
                }
            }
        }
    }
    Q_EMIT reloaded();
}

SidebarOutlineModel::Snapshot SidebarOutlineModel::treeSnapshot() const
{
    Snapshot snapshot;
    QStringList roots;
    for (int item : m_rootItems)
        roots.append(m_items.at(item).node.id);
    if (roots.isEmpty())
        return snapshot;
    snapshot.insert(QString(), roots);
    for (const Item &item : m_items) {
        if (item.children.isEmpty())
            continue;
        QStringList ids;
        for (int child : item.children)
            ids.append(m_items.at(child).node.id);
        snapshot.insert(item.node.id, ids);
    }
    return snapshot;
}

quintptr SidebarOutlineModel::numberOf(const QString &id)
{
    auto found = m_numbers.constFind(id);
    if (found != m_numbers.cend())
        return *found;
    const auto number = quintptr(m_idsByNumber.size());
    m_idsByNumber.append(id);
    m_numbers.insert(id, number);
    return number;
}

QModelIndex SidebarOutlineModel::shownIndex(const QString &id) const
{
    const auto parent = m_shownParent.constFind(id);
    const auto number = m_numbers.constFind(id);
    if (parent == m_shownParent.cend() || number == m_numbers.cend())
        return {};
    const auto row = m_shown.value(*parent).indexOf(id);
    return row < 0 ? QModelIndex() : createIndex(int(row), 0, *number);
}

void SidebarOutlineModel::forgetShown(const QString &id)
{
    m_shownParent.remove(id);
    const QStringList children = m_shown.take(id);
    for (const QString &child : children)
        forgetShown(child);
}

void SidebarOutlineModel::applyTreeDiff(const Snapshot &target)
{
    QSet<QString> targetIds;
    for (const QStringList &ids : target)
        targetIds.unite(QSet<QString>(ids.cbegin(), ids.cend()));

    // Removals: per parent still shown, each run of rows that has no place in the new tree,
    // last run first so the earlier rows keep their numbers.
    const QStringList parents = m_shown.keys();
    for (const QString &parentId : parents) {
        if (!m_shown.contains(parentId)
            || (!parentId.isEmpty() && (!targetIds.contains(parentId) || !m_shownParent.contains(parentId))))
            continue; // goes with its parent
        for (qsizetype last = m_shown.value(parentId).size() - 1; last >= 0;) {
            const QStringList ids = m_shown.value(parentId);
            if (targetIds.contains(ids.at(last))) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && !targetIds.contains(ids.at(first - 1)))
                --first;
            const QModelIndex parent = parentId.isEmpty() ? QModelIndex() : shownIndex(parentId);
            beginRemoveRows(parent, int(first), int(last));
            const QStringList gone = m_shown[parentId].mid(first, last - first + 1);
            m_shown[parentId].remove(first, last - first + 1);
            for (const QString &id : gone)
                forgetShown(id);
            endRemoveRows();
            last = first - 1;
        }
        if (m_shown.value(parentId).isEmpty())
            m_shown.remove(parentId);
    }

    // Insertions and moves, parents in tree order (depth first): each new child at its place
    // in turn.
    std::function<void(const QString &)> visit = [&](const QString &parentId) {
        const QStringList wanted = target.value(parentId);
        for (qsizetype t = 0; t < wanted.size(); ++t) {
            const QString &id = wanted.at(t);
            if (m_shown.value(parentId).value(t) == id)
                continue;
            const QModelIndex parent = parentId.isEmpty() ? QModelIndex() : shownIndex(parentId);
            const auto source = m_shownParent.constFind(id);
            if (source == m_shownParent.cend()) {
                numberOf(id);
                beginInsertRows(parent, int(t), int(t));
                m_shown[parentId].insert(t, id);
                m_shownParent.insert(id, parentId);
                endInsertRows();
                continue;
            }
            const QString sourceParentId = *source;
            const qsizetype from = m_shown.value(sourceParentId).indexOf(id);
            const QModelIndex sourceParent = sourceParentId.isEmpty() ? QModelIndex() : shownIndex(sourceParentId);
            const int destination = sourceParentId == parentId && from < t ? int(t) + 1 : int(t);
            const bool told = beginMoveRows(sourceParent, int(from), int(from), parent, destination);
            m_shown[sourceParentId].removeAt(from);
            if (m_shown.value(sourceParentId).isEmpty() && !sourceParentId.isEmpty())
                m_shown.remove(sourceParentId);
            m_shown[parentId].insert(t, id);
            m_shownParent.insert(id, parentId);
            if (told)
                endMoveRows();
        }
        for (const QString &id : wanted) {
            if (target.contains(id))
                visit(id);
        }
    };
    visit(QString());
}

void SidebarOutlineModel::toggleShowingAll(SidebarSection section)
{
    if (!m_sectionsShowingAll.remove(section))
        m_sectionsShowingAll.insert(section);
    if (m_data && m_navigation)
        reload();
    else
        setInputs(m_inputs);
}

void SidebarOutlineModel::rebuildItems()
{
    m_items.clear();
    m_rootItems.clear();
    m_itemById.clear();
    m_items.reserve(m_tree.nodesById.size());
    // Depth first; a node id seen twice (a stored parent loop) is shown once.
    std::function<int(const SidebarNode &, int, int)> add = [&](const SidebarNode &node, int parent, int row) {
        const int at = int(m_items.size());
        m_items.append(Item{node, parent, row, {}});
        m_itemById.insert(node.id, at);
        const QList<SidebarNode> &children = m_tree.children(node.id);
        QList<int> childItems;
        for (const SidebarNode &child : children) {
            if (m_itemById.contains(child.id))
                continue;
            childItems.append(add(child, at, int(childItems.size())));
        }
        m_items[at].children = childItems;
        return at;
    };
    for (const SidebarNode &node : std::as_const(m_tree.rootNodes)) {
        if (m_itemById.contains(node.id))
            continue;
        m_rootItems.append(add(node, -1, int(m_rootItems.size())));
    }
}

int SidebarOutlineModel::itemOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const quintptr number = index.internalId();
    if (number >= quintptr(m_idsByNumber.size()))
        return -1;
    return m_itemById.value(m_idsByNumber.at(qsizetype(number)), -1);
}

std::optional<SidebarNode> SidebarOutlineModel::node(const QModelIndex &index) const
{
    const int item = itemOf(index);
    if (item < 0)
        return std::nullopt;
    return m_items.at(item).node;
}

QModelIndex SidebarOutlineModel::indexOfNode(const QString &nodeId) const
{
    return shownIndex(nodeId);
}

QModelIndex SidebarOutlineModel::indexOfPage(const NavigationPage &page) const
{
    return indexOfNode(QStringLiteral("page.") + page.id());
}

int SidebarOutlineModel::depth(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() >= quintptr(m_idsByNumber.size()))
        return 0;
    int level = 0;
    for (QString id = m_shownParent.value(m_idsByNumber.at(qsizetype(index.internalId()))); !id.isEmpty();
         id = m_shownParent.value(id)) {
        if (++level > m_shownParent.size())
            break;
    }
    return level;
}

QModelIndex SidebarOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    QString parentId;
    if (parent.isValid()) {
        if (parent.model() != this || parent.internalId() >= quintptr(m_idsByNumber.size()))
            return {};
        parentId = m_idsByNumber.at(qsizetype(parent.internalId()));
    }
    const auto rows = m_shown.constFind(parentId);
    if (rows == m_shown.cend() || row >= rows->size())
        return {};
    return createIndex(row, 0, m_numbers.value(rows->at(row)));
}

QModelIndex SidebarOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.model() != this || child.internalId() >= quintptr(m_idsByNumber.size()))
        return {};
    const QString parentId = m_shownParent.value(m_idsByNumber.at(qsizetype(child.internalId())));
    return parentId.isEmpty() ? QModelIndex() : shownIndex(parentId);
}

int SidebarOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_shown.value(QString()).size());
    if (parent.model() != this || parent.column() != 0 || parent.internalId() >= quintptr(m_idsByNumber.size()))
        return 0;
    return int(m_shown.value(m_idsByNumber.at(qsizetype(parent.internalId()))).size());
}

int SidebarOutlineModel::columnCount(const QModelIndex &) const { return 1; }

QVariant SidebarOutlineModel::data(const QModelIndex &index, int role) const
{
    const int item = itemOf(index);
    if (item < 0)
        return {};
    const SidebarNode &node = m_items.at(item).node;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (node.kind) {
        case SidebarNode::Kind::page: return node.page->title();
        case SidebarNode::Kind::header:
            switch (node.section) {
            case SidebarSection::groups: return tr("Groups");
            case SidebarSection::agents: return tr("Agents");
            case SidebarSection::lists: return tr("Lists");
            case SidebarSection::general: return QString();
            }
            return QString();
        case SidebarNode::Kind::more:
            return node.section == SidebarSection::general || !m_sectionsShowingAll.contains(node.section)
                       ? tr("More")
                       : tr("Show Less");
        case SidebarNode::Kind::emptyState: return tr("No lists yet");
        }
        return {};
    case NodeIdRole: return node.id;
    case KindRole: return int(node.kind);
    case SectionRole: return int(node.section);
    default: return {};
    }
}

Qt::ItemFlags SidebarOutlineModel::flags(const QModelIndex &index) const
{
    const auto found = node(index);
    if (!found)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (found->kind == SidebarNode::Kind::page) {
        flags |= Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
        const List *list = found->list();
        if (!list || !list->deletedAt())
            flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

QStringList SidebarOutlineModel::mimeTypes() const
{
    return {listType(), taskTransferTypeIdentifier(), noteTransferTypeIdentifier(), pageType()};
}

QMimeData *SidebarOutlineModel::mimeData(const QModelIndexList &indexes) const
{
    std::optional<SidebarNode> dragged;
    for (const QModelIndex &index : indexes) {
        if (auto found = node(index); found && found->kind == SidebarNode::Kind::page) {
            dragged = found;
            break;
        }
    }
    if (!dragged)
        return nullptr;
    const List *list = dragged->list();
    if (list && list->deletedAt())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(pageType(), dragged->page->transferData());
    if (list) {
        const QJsonValue json = list->toJson(Platform::JsonCoder());
        if (json.isObject())
            data->setData(listType(), QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
        data->setText(list->displayTitle());
    }
    return data;
}

Qt::DropActions SidebarOutlineModel::supportedDragActions() const { return Qt::MoveAction; }

// Tasks and notes dropped here are answered as copies, so the view they came from never
// deletes its rows after the drop.
Qt::DropActions SidebarOutlineModel::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }

bool SidebarOutlineModel::removeRows(int, int, const QModelIndex &) { return false; }

void SidebarOutlineModel::beginDrag(const QModelIndexList &indexes)
{
    m_draggedListIds.clear();
    QList<SidebarNode> nodes;
    for (const QModelIndex &index : indexes) {
        if (auto found = node(index)) {
            nodes.append(*found);
            if (const List *list = found->list())
                m_draggedListIds.insert(list->id());
        }
    }
    m_draggedPage = nodes.size() == 1 && nodes.first().kind == SidebarNode::Kind::page ? nodes.first().page : std::nullopt;
    if (m_navigation)
        m_navigation->setDraggedNavigationPage(m_draggedPage);
}

void SidebarOutlineModel::endDrag()
{
    if (m_navigation && m_navigation->draggedNavigationPage())
        m_navigation->setDraggedNavigationPage(std::nullopt);
    m_draggedPage.reset();
    m_draggedListIds.clear();
}

QList<List *> SidebarOutlineModel::siblingLists(const std::optional<QString> &parentListId) const
{
    if (m_data) {
        if (parentListId) {
            if (List *parent = m_data->allLists().value(*parentListId))
                return m_data->childLists(*parent);
        }
        return m_data->rootLists();
    }
    if (parentListId) {
        for (List *root : m_inputs.rootLists) {
            // Without a data manager the tree's inputs answer (benchmarks).
            std::function<List *(List *)> find = [&](List *list) -> List * {
                if (list->id() == *parentListId)
                    return list;
                if (!m_inputs.childLists)
                    return nullptr;
                for (List *child : m_inputs.childLists(*list)) {
                    if (List *hit = find(child))
                        return hit;
                }
                return nullptr;
            };
            if (List *parent = find(root))
                return m_inputs.childLists ? m_inputs.childLists(*parent) : QList<List *>();
        }
    }
    return m_inputs.rootLists;
}

bool SidebarOutlineModel::isDescendantList(const QString &listId, const QString &ancestorId) const
{
    if (!m_data)
        return false;
    const List *list = m_data->allLists().value(listId);
    if (!list)
        return false;
    QSet<QString> visited;
    while (true) {
        const std::optional<QString> parent = list->parentId();
        if (!parent || visited.contains(*parent))
            return false;
        visited.insert(*parent);
        if (*parent == ancestorId)
            return true;
        list = m_data->allLists().value(*parent);
        if (!list)
            return false;
    }
}

bool SidebarOutlineModel::canNest(const QString &listId) const
{
    if (m_draggedListIds.contains(listId))
        return false;
    for (const QString &dragged : m_draggedListIds) {
        if (isDescendantList(listId, dragged))
            return false;
    }
    return true;
}

std::optional<SidebarSection> SidebarOutlineModel::sectionContaining(const NavigationPage &page) const
{
    if (m_navigation) {
        for (const NavigationPage &candidate : SidebarLayout::orderedPages(m_navigation->sidebarLayout().pageOrder)) {
            if (candidate == page && m_navigation->isAvailable(candidate))
                return SidebarSection::general;
        }
    } else if (m_inputs.generalPages.contains(page)) {
        return SidebarSection::general;
    }
    for (const auto &agent : m_inputs.agents) {
        if (agent.page == page)
            return SidebarSection::agents;
    }
    return std::nullopt;
}

std::optional<NavigationPage> SidebarOutlineModel::pageForId(const QString &pageId) const
{
    const int item = m_itemById.value(QStringLiteral("page.") + pageId, -1);
    if (item >= 0)
        return m_items.at(item).node.page;
    for (SidebarSection section : {SidebarSection::general, SidebarSection::agents}) {
        for (const NavigationPage &page : SidebarTree::sectionPages(m_inputs, section)) {
            if (page.id() == pageId)
                return page;
        }
    }
    return std::nullopt;
}

std::optional<SidebarDropTarget> SidebarOutlineModel::resolveListDrop(const Pointer &pointer) const
{
    if (m_inputs.collapsedSections.contains(SidebarSection::lists))
        return std::nullopt;
    std::optional<SidebarDropTarget> target;
    const std::optional<SidebarNode> over = node(pointer.over);
    if (const List *list = over ? over->list() : nullptr) {
        const double f = pointer.fraction;
        const QList<List *> siblings = siblingLists(list->parentId());
        int i = -1;
        for (int k = 0; k < siblings.size(); ++k) {
            if (siblings.at(k)->id() == list->id()) {
                i = k;
                break;
            }
        }
        if (i < 0)
            return std::nullopt;
        if (m_draggedListIds.contains(list->id()))
            target = SidebarDropTarget::insert(list->parentId(), f < 0.5 ? i : i + 1);
        else if (f < 0.3)
            target = SidebarDropTarget::insert(list->parentId(), i);
        else if (f <= 0.7)
            return canNest(list->id()) ? std::optional(SidebarDropTarget::nest(list->id())) : std::nullopt;
        else if (pointer.overExpanded && rowCount(pointer.over) > 0)
            target = SidebarDropTarget::insert(list->id(), 0);
        else
            target = SidebarDropTarget::insert(list->parentId(), i + 1);
    } else {
        const bool hasListRow = std::any_of(m_rootItems.cbegin(), m_rootItems.cend(), [this](int item) {
            const SidebarNode &node = m_items.at(item).node;
            return node.section == SidebarSection::lists && node.kind == SidebarNode::Kind::page;
        });
        if (!hasListRow || (pointer.isAboveSection && pointer.isAboveSection(SidebarSection::lists)))
            target = SidebarDropTarget::insert(std::nullopt, 0);
        else
            target = SidebarDropTarget::insert(std::nullopt,
                                               int(SidebarTree::visiblePages(m_inputs, SidebarSection::lists).size()));
    }
    const auto *insert = std::get_if<SidebarDropTarget::Insert>(&target->value);
    if (insert && insert->parentListId && !canNest(*insert->parentListId))
        return std::nullopt;
    return target;
}

std::optional<SidebarResolvedDrop> SidebarOutlineModel::resolvePageDrop(const NavigationPage &page,
                                                                        const Pointer &pointer) const
{
    const std::optional<SidebarSection> section = sectionContaining(page);
    if (!section)
        return std::nullopt;
    const QList<NavigationPage> pages = SidebarTree::sectionPages(m_inputs, *section);
    SidebarResolvedDrop drop{SidebarResolvedDrop::Kind::page, std::nullopt, QString(), page, std::nullopt};
    const std::optional<SidebarNode> over = node(pointer.over);
    if (over && over->page && pages.contains(*over->page)) {
        if (pointer.fraction < 0.5) {
            drop.before = over->page;
        } else {
            const qsizetype at = pages.indexOf(*over->page);
            if (at + 1 < pages.size())
                drop.before = pages.at(at + 1);
        }
        return drop;
    }
    const bool hasRow = std::any_of(m_rootItems.cbegin(), m_rootItems.cend(), [&](int item) {
        const SidebarNode &node = m_items.at(item).node;
        return node.section == *section && node.kind == SidebarNode::Kind::page;
    });
    if (!hasRow) {
        if (!pages.isEmpty())
            drop.before = pages.first();
        return drop;
    }
    if (pointer.isAboveSection && pointer.isAboveSection(*section)) {
        drop.before = pages.first();
        return drop;
    }
    const QList<NavigationPage> shown = SidebarTree::visiblePages(m_inputs, *section);
    if (!shown.isEmpty()) {
        const qsizetype at = pages.indexOf(shown.last());
        if (at >= 0 && at + 1 < pages.size())
            drop.before = pages.at(at + 1);
    }
    return drop;
}

std::optional<SidebarResolvedDrop> SidebarOutlineModel::resolveDrop(const QMimeData *data, const Pointer &pointer) const
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(listType())) {
        if (auto target = resolveListDrop(pointer))
            return SidebarResolvedDrop{SidebarResolvedDrop::Kind::list, target, QString(), std::nullopt, std::nullopt};
        return std::nullopt;
    }
    if (m_draggedPage && data->hasFormat(pageType()))
        return resolvePageDrop(*m_draggedPage, pointer);
    for (const auto &[type, kind] : {std::pair{taskTransferTypeIdentifier(), SidebarResolvedDrop::Kind::tasks},
                                     std::pair{noteTransferTypeIdentifier(), SidebarResolvedDrop::Kind::notes}}) {
        if (!data->hasFormat(type))
            continue;
        const std::optional<SidebarNode> over = node(pointer.over);
        if (over && over->page && over->page->acceptedDropTypes().contains(type))
            return SidebarResolvedDrop{kind, std::nullopt, over->id, std::nullopt, std::nullopt};
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SidebarResolvedDrop> SidebarOutlineModel::dropAtModelPosition(const QMimeData *data, int row,
                                                                           const QModelIndex &parent) const
{
    if (!data)
        return std::nullopt;
    const std::optional<SidebarNode> parentNode = node(parent);
    if (data->hasFormat(listType())) {
        if (m_inputs.collapsedSections.contains(SidebarSection::lists))
            return std::nullopt;
        std::optional<SidebarDropTarget> target;
        if (parentNode && row < 0) {
            const List *list = parentNode->list();
            if (!list || !canNest(list->id()))
                return std::nullopt;
            target = SidebarDropTarget::nest(list->id());
        } else {
            // Between rows: the index among the list rows above the gap.
            const List *parentList = parentNode ? parentNode->list() : nullptr;
            if (parentNode && !parentList)
                return std::nullopt;
            const QList<int> &rows = parentNode ? m_items.at(itemOf(parent)).children : m_rootItems;
            const int end = row < 0 ? int(rows.size()) : std::min(row, int(rows.size()));
            int index = 0;
            for (int k = 0; k < end; ++k) {
                if (m_items.at(rows.at(k)).node.isListPage())
                    ++index;
            }
            const std::optional<QString> parentId = parentList ? std::optional(parentList->id()) : std::nullopt;
            if (parentId && !canNest(*parentId))
                return std::nullopt;
            target = SidebarDropTarget::insert(parentId, index);
        }
        return SidebarResolvedDrop{SidebarResolvedDrop::Kind::list, target, QString(), std::nullopt, std::nullopt};
    }
    if (!data->hasFormat(taskTransferTypeIdentifier()) && !data->hasFormat(noteTransferTypeIdentifier())
        && data->hasFormat(pageType())) {
        const std::optional<NavigationPage> page =
            m_draggedPage ? m_draggedPage : pageForId(QString::fromUtf8(data->data(pageType())));
        if (!page)
            return std::nullopt;
        const std::optional<SidebarSection> section = sectionContaining(*page);
        if (!section)
            return std::nullopt;
        const QList<NavigationPage> pages = SidebarTree::sectionPages(m_inputs, *section);
        SidebarResolvedDrop drop{SidebarResolvedDrop::Kind::page, std::nullopt, QString(), page, std::nullopt};
        if (parentNode && row < 0) {
            if (!parentNode->page || !pages.contains(*parentNode->page))
                return std::nullopt;
            drop.before = parentNode->page;
            return drop;
        }
        if (parentNode)
            return std::nullopt;
        for (int k = std::max(row, 0); row >= 0 && k < m_rootItems.size(); ++k) {
            const SidebarNode &next = m_items.at(m_rootItems.at(k)).node;
            if (next.page && pages.contains(*next.page)) {
                drop.before = next.page;
                break;
            }
        }
        return drop;
    }
    for (const auto &[type, kind] : {std::pair{taskTransferTypeIdentifier(), SidebarResolvedDrop::Kind::tasks},
                                     std::pair{noteTransferTypeIdentifier(), SidebarResolvedDrop::Kind::notes}}) {
        if (!data->hasFormat(type))
            continue;
        if (row >= 0 || !parentNode || !parentNode->page || !parentNode->page->acceptedDropTypes().contains(type))
            return std::nullopt;
        return SidebarResolvedDrop{kind, std::nullopt, parentNode->id, std::nullopt, std::nullopt};
    }
    return std::nullopt;
}

bool SidebarOutlineModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                          const QModelIndex &parent) const
{
    return dropAtModelPosition(data, row, parent).has_value();
}

bool SidebarOutlineModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                       const QModelIndex &parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    const std::optional<SidebarResolvedDrop> drop = dropAtModelPosition(data, row, parent);
    return drop && performDrop(*drop, data);
}

bool SidebarOutlineModel::performDrop(const SidebarResolvedDrop &drop, const QMimeData *data)
{
    if (!m_data || !m_navigation)
        return false;
    switch (drop.kind) {
    case SidebarResolvedDrop::Kind::list:
        return drop.listTarget && performListDrop(*drop.listTarget, data);
    case SidebarResolvedDrop::Kind::tasks:
    case SidebarResolvedDrop::Kind::notes: {
        const std::optional<SidebarNode> target = m_tree.nodesById.value(drop.nodeId);
        if (!target || !target->page)
            return false;
        return drop.kind == SidebarResolvedDrop::Kind::tasks ? performTasksDrop(data, *target->page)
                                                             : performNotesDrop(data, *target->page);
    }
    case SidebarResolvedDrop::Kind::page: {
        if (!drop.page)
            return false;
        if (Agent *agent = drop.page->agentObject()) {
            Agent *before = drop.before ? drop.before->agentObject() : nullptr;
            m_data->moveAgent(*agent, before);
        } else {
            SidebarLayout layout = m_navigation->sidebarLayout();
            layout.movePage(*drop.page, drop.before);
            m_navigation->setSidebarLayout(layout);
        }
        reload();
        return true;
    }
    }
    return false;
}

bool SidebarOutlineModel::performListDrop(const SidebarDropTarget &target, const QMimeData *data)
{
    if (!data || !data->hasFormat(listType()))
        return false;
    // The pasteboard holds one list; its id reaches the cached record.
    const QJsonObject json = QJsonDocument::fromJson(data->data(listType())).object();
    List *dragged = m_data->allLists().value(json.value(QStringLiteral("id")).toString());
    if (!dragged)
        return false;
    if (const auto *insert = std::get_if<SidebarDropTarget::Insert>(&target.value)) {
        List *parent = insert->parentListId ? m_data->allLists().value(*insert->parentListId) : nullptr;
        const std::optional<QString> parentId = parent ? std::optional(parent->id()) : std::nullopt;
        // Never under itself or one of its own sub-lists.
        if (parent && (parent == dragged || isDescendantList(parent->id(), dragged->id())))
            return false;
        m_data->moveList({dragged}, insert->childIndex, siblingLists(parentId), parent);
    } else {
        const auto &nest = std::get<SidebarDropTarget::Nest>(target.value);
        List *into = m_data->allLists().value(nest.intoListId);
        if (!into)
            return false;
        bool isAncestor = dragged == into;
        QSet<const List *> seen;
        for (const List *up = into->parentList(); up && !isAncestor && !seen.contains(up); up = up->parentList()) {
            seen.insert(up);
            isAncestor = up->id() == dragged->id();
        }
        if (!isAncestor) {
            dragged->setParentList(into);
            dragged->setRank(generateRank(Platform::Clock::current().now()));
        }
    }
    reload();
    return true;
}

bool SidebarOutlineModel::performTasksDrop(const QMimeData *data, const NavigationPage &page)
{
    if (!data)
        return false;
    const std::vector<std::unique_ptr<Task>> decoded = tasksFromMimeData(*data, TaskTransferUse::reference);
    if (decoded.empty())
        return false;
    QList<Task *> tasks;
    for (const auto &task : decoded) {
        if (Task *cached = m_data->allTasks().value(task->id()))
            tasks.append(cached);
    }
    const std::optional<ItemCollection> collection = page.collection();
    if (page.isAgent() || !collection) {
        if (page.kind() != NavigationPage::Kind::calendar)
            return false; // delegating to an agent asks the agents hub, which is not here yet
    }
    const auto toast = [&](const ItemCollection &destination) {
        if (m_toasts)
            m_toasts->setToast(ToastType::taskMoved(int(tasks.size()), destination));
    };
    const ItemCollection::Kind kind = collection ? collection->kind() : ItemCollection::Kind::agenda;
    switch (kind) {
    case ItemCollection::Kind::list: {
        List *list = collection->listObject();
        if (!list)
            return false;
        for (Task *task : std::as_const(tasks)) {
            task->setSectionId(std::nullopt);
            task->setListId(list->id());
        }
        toast(*collection);
        return true;
    }
    case ItemCollection::Kind::inbox:
        for (Task *task : std::as_const(tasks)) {
            task->setSectionId(std::nullopt);
            task->setListId(std::nullopt);
        }
        toast(*collection);
        return true;
    case ItemCollection::Kind::scheduled:
    case ItemCollection::Kind::agenda:
        if (m_tasks) {
            QSet<Task *> selected = m_tasks->selectedTasks();
            for (Task *task : std::as_const(tasks)) {
                selected.insert(task);
                m_tasks->setSelectedTasks(selected);
            }
        }
        return true;
    default: return false;
    }
}

bool SidebarOutlineModel::performNotesDrop(const QMimeData *data, const NavigationPage &page)
{
    if (!data)
        return false;
    const std::optional<QString> id = noteIdFromMimeData(*data);
    Note *note = id ? m_data->allNotes().value(*id) : nullptr;
    const std::optional<ItemCollection> collection = page.collection();
    if (!note || !collection)
        return false;
    if (collection->kind() == ItemCollection::Kind::list && collection->listObject())
        note->setListId(collection->listObject()->id());
    else if (collection->kind() == ItemCollection::Kind::inbox)
        note->setListId(std::nullopt);
    else
        return false;
    if (m_toasts)
        m_toasts->setToast(ToastType::noteMoved(1, *collection));
    return true;
}

} // namespace Vostrel
