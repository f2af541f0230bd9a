#include "Vostrel/navigation/taskmanager.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/analytics.h"
#include "platform/settings.h"

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcTaskManager, "vostrel.navigation.taskmanager")

namespace Vostrel {

const QString TaskManager::showEventInItemCollectionViewKey = QStringLiteral("showEventInItemCollectionView");

namespace {

bool sameMode(const std::optional<TaskModalMode> &a, const std::optional<TaskModalMode> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->value.index() != b->value.index())
        return false;
    if (const auto *edit = std::get_if<TaskModalMode::Edit>(&a->value)) {
        const Task *other = std::get<TaskModalMode::Edit>(b->value).task;
        return edit->task && other ? edit->task->id() == other->id() : edit->task == other;
    }
    const auto &x = std::get<TaskModalMode::Create>(a->value);
    const auto &y = std::get<TaskModalMode::Create>(b->value);
    return x.defaultList == y.defaultList && x.defaultDate == y.defaultDate && x.section == y.section
           && x.status == y.status && x.priority == y.priority && x.assigneeId == y.assigneeId;
}

bool isEdit(const std::optional<TaskModalMode> &mode)
{
    return mode && std::holds_alternative<TaskModalMode::Edit>(mode->value);
}

} // namespace

TaskManager::TaskManager(Platform::Settings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    if (const QJsonValue stored = m_settings.value(showEventInItemCollectionViewKey); stored.isBool())
        setShowEventInItemCollectionView(stored.toBool());

    // Each display is read on its own: one that this version cannot read (a newer version's
    // layout, say) is kept aside and written back unchanged, and the others still apply.
    const QJsonValue stored = m_settings.value(ItemCollectionDisplay::settingsKey);
    if (stored.isObject()) {
        const QJsonObject workspaces = stored.toObject();
        for (auto workspace = workspaces.begin(); workspace != workspaces.end(); ++workspace) {
            if (!workspace.value().isObject()) {
                qCWarning(lcTaskManager) << "Skipped unreadable collection displays of a workspace";
                m_unreadableDisplays.insert(workspace.key(), workspace.value());
                continue;
            }
            auto &map = m_displays[workspace.key()];
            const QJsonObject collections = workspace.value().toObject();
            QJsonObject unreadable;
            for (auto entry = collections.begin(); entry != collections.end(); ++entry) {
                if (auto display = ItemCollectionDisplay::fromJson(entry.value())) {
                    map.insert(entry.key(), *display);
                } else {
                    qCWarning(lcTaskManager) << "Skipped the unreadable display of collection" << entry.key()
                                             << display.error().message;
                    unreadable.insert(entry.key(), entry.value());
                }
            }
            if (!unreadable.isEmpty())
                m_unreadableDisplays.insert(workspace.key(), unreadable);
        }
    } else if (!stored.isUndefined()) {
        qCWarning(lcTaskManager) << "Unreadable collection displays left as stored";
    }
}

TaskManager::~TaskManager()
{
    // Nobody is left to make the task: a caller still waiting hears so.
    setBlocksBeingGrouped(std::nullopt);
}

DataManager *TaskManager::dataManager() const
{
    return m_dataManager;
}

NavigationManager *TaskManager::navigationManager() const
{
    return m_navigationManager;
}

FeatureManager *TaskManager::featureManager() const
{
    return m_featureManager;
}

List *TaskManager::listToDelete() const
{
    return m_listToDelete;
}

List *TaskManager::listToArchive() const
{
    return m_listToArchive;
}

Task *TaskManager::hoveredTask() const
{
    return m_hoveredTask;
}

void TaskManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
    Q_EMIT managersChanged();
}

void TaskManager::setNavigationManager(NavigationManager *manager)
{
    m_navigationManager = manager;
    Q_EMIT managersChanged();
}

void TaskManager::setFeatureManager(FeatureManager *manager)
{
    m_featureManager = manager;
    Q_EMIT managersChanged();
}

void TaskManager::setShowEventInItemCollectionView(bool show)
{
    if (m_showEventInItemCollectionView != show) {
        m_showEventInItemCollectionView = show;
        Q_EMIT showEventInItemCollectionViewChanged();
    }
    m_settings.setValue(showEventInItemCollectionViewKey, show);
}

std::optional<ItemCollection> TaskManager::currentItemCollection() const
{
    if (!m_navigationManager)
        return std::nullopt;
    const auto page = m_navigationManager->currentPage();
    if (!page || !page->isItems())
        return std::nullopt;
    return page->collection();
}

bool TaskManager::featureOn(Feature feature, bool withoutManager) const
{
    return m_featureManager ? m_featureManager->isEnabled(feature) : withoutManager;
}

bool TaskManager::showsEventsInItemCollections() const
{
    return m_showEventInItemCollectionView && featureOn(Feature::calendar, true);
}

void TaskManager::setSelectedTasks(const QSet<Task *> &tasks)
{
    if (m_selectedTasks == tasks)
        return;
    m_selectedTasks = tasks;
    Q_EMIT selectedTasksChanged();
}

void TaskManager::setSelectedNotes(const QSet<Note *> &notes)
{
    if (m_selectedNotes == notes)
        return;
    m_selectedNotes = notes;
    Q_EMIT selectedNotesChanged();
}

void TaskManager::setTasksBeingGrouped(const QSet<Task *> &tasks)
{
    if (m_tasksBeingGrouped == tasks)
        return;
    m_tasksBeingGrouped = tasks;
    Q_EMIT tasksBeingGroupedChanged();
}

void TaskManager::setBlocksBeingGrouped(std::optional<NoteBlockGrouping> grouping)
{
    std::optional<NoteBlockGrouping> replaced = std::exchange(m_blocksBeingGrouped, std::move(grouping));
    Q_EMIT blocksBeingGroupedChanged();
    if (replaced && replaced->finish)
        replaced->finish(false);
}

void TaskManager::setIsListEditing(bool editing)
{
    if (m_isListEditing == editing)
        return;
    m_isListEditing = editing;
    Q_EMIT isListEditingChanged();
}

void TaskManager::setListEditPreparationProgress(double progress)
{
    if (m_listEditPreparationProgress == progress)
        return;
    m_listEditPreparationProgress = progress;
    Q_EMIT listEditPreparationProgressChanged();
}

void TaskManager::setTaskModalMode(const std::optional<TaskModalMode> &mode)
{
    const std::optional<TaskModalMode> previous = m_taskModalMode;
    if (!sameMode(previous, mode)) {
        m_taskModalMode = mode;
        Q_EMIT taskModalModeChanged();
    }
    if (isEdit(mode) && !sameMode(previous, mode))
        Platform::Analytics::shared().record(QStringLiteral("Task Opened"));
    if (!mode && isEdit(previous)) {
        if (clearsSelectionOnEditModalClose)
            setSelectedTasks({});
        clearsSelectionOnEditModalClose = true;
    }
}

void TaskManager::setListModalMode(const std::optional<ListModalMode> &mode)
{
    if (m_listModalMode == mode)
        return;
    m_listModalMode = mode;
    Q_EMIT listModalModeChanged();
}

void TaskManager::setSectionModalMode(const std::optional<SectionModalMode> &mode)
{
    if (m_sectionModalMode == mode)
        return;
    m_sectionModalMode = mode;
    Q_EMIT sectionModalModeChanged();
}

void TaskManager::setStatusModalMode(const std::optional<StatusModalMode> &mode)
{
    if (m_statusModalMode == mode)
        return;
    m_statusModalMode = mode;
    Q_EMIT statusModalModeChanged();
}

void TaskManager::setListToDelete(List *list)
{
    if (m_listToDelete == list)
        return;
    m_listToDelete = list;
    Q_EMIT listToDeleteChanged();
}

void TaskManager::setListToArchive(List *list)
{
    if (m_listToArchive == list)
        return;
    m_listToArchive = list;
    Q_EMIT listToArchiveChanged();
}

void TaskManager::setShowsTaskPanel(bool shows)
{
    if (m_showsTaskPanel == shows)
        return;
    m_showsTaskPanel = shows;
    Q_EMIT showsTaskPanelChanged();
}

void TaskManager::setHoveredTask(Task *task)
{
    if (m_hoveredTask == task)
        return;
    m_hoveredTask = task;
    Q_EMIT hoveredTaskChanged();
}

void TaskManager::setSectionTitleFocusRequest(const std::optional<QString> &sectionId)
{
    if (m_sectionTitleFocusRequest == sectionId)
        return;
    m_sectionTitleFocusRequest = sectionId;
    Q_EMIT sectionTitleFocusRequestChanged();
}

void TaskManager::resetAfterSignOut(const std::optional<QString> &userId)
{
    if (userId)
        return;
    setSelectedTasks({});
    // A new account starts clean, unreadable leftovers of the previous one included.
    m_unreadableDisplays = {};
    setCollectionDisplays({});
}

// --- collection displays

QString TaskManager::activeWorkspaceId() const
{
    if (!m_dataManager || !m_dataManager->workspaceManager())
        return {};
    const Workspace *workspace = m_dataManager->workspaceManager()->activeWorkspace();
    return workspace ? workspace->id() : QString();
}

void TaskManager::setCollectionDisplays(const Displays &displays)
{
    m_displays = displays;
    Q_EMIT collectionDisplaysChanged();
    storeDisplays();
}

void TaskManager::storeDisplays()
{
    QJsonObject all = m_unreadableDisplays;
    for (auto workspace = m_displays.cbegin(); workspace != m_displays.cend(); ++workspace) {
        QJsonObject collections = all.value(workspace.key()).toObject();
        for (auto entry = workspace.value().cbegin(); entry != workspace.value().cend(); ++entry)
            collections.insert(entry.key(), entry.value().toJson());
        all.insert(workspace.key(), collections);
    }
    m_settings.setValue(ItemCollectionDisplay::settingsKey, all);
}

QList<UILayout> TaskManager::allowedLayouts(const ItemCollection &collection)
{
    switch (collection.kind()) {
    case ItemCollection::Kind::inbox: return {UILayout::default_};
    case ItemCollection::Kind::notes: return {UILayout::default_, UILayout::gallery};
    default: return {UILayout::default_, UILayout::kanban};
    }
}

ItemCollectionDisplay TaskManager::currentCollectionDisplay() const
{
    return collectionDisplay(currentItemCollection());
}

ItemCollectionDisplay TaskManager::collectionDisplay(const std::optional<ItemCollection> &collection) const
{
    if (!collection)
        return {};
    const auto workspace = m_displays.constFind(activeWorkspaceId());
    if (workspace == m_displays.cend())
        return {};
    const auto entry = workspace->constFind(collection->id());
    if (entry == workspace->cend())
        return {};
    ItemCollectionDisplay display = *entry;
    if (!allowedLayouts(*collection).contains(display.layout))
        display.layout = UILayout::default_;
    const auto kind = collection->kind();
    if (kind != ItemCollection::Kind::list && kind != ItemCollection::Kind::tasks && kind != ItemCollection::Kind::inbox)
        display.grouping.reset();
    if (display.filter.statusId && (!m_dataManager || !m_dataManager->status(*display.filter.statusId)))
        display.filter.statusId.reset();
    return display;
}

void TaskManager::setCollectionDisplay(const ItemCollectionDisplay &display,
                                       const std::optional<ItemCollection> &collection)
{
    if (!collection)
        return;
    // A local store without any workspace keeps its choices under the empty id, which no
    // workspace has, so a layout picked on a fresh start sticks like any other.
    const QString workspaceId = activeWorkspaceId();
    auto &map = m_displays[workspaceId];
    if (display == ItemCollectionDisplay())
        map.remove(collection->id());
    else
        map.insert(collection->id(), display);
    // The user's own choice replaces whatever unreadable entry stood there.
    QJsonObject unreadable = m_unreadableDisplays.value(workspaceId).toObject();
    if (unreadable.contains(collection->id())) {
        unreadable.remove(collection->id());
        if (unreadable.isEmpty())
            m_unreadableDisplays.remove(workspaceId);
        else
            m_unreadableDisplays.insert(workspaceId, unreadable);
    }
    Q_EMIT collectionDisplaysChanged();
    storeDisplays();
}

void TaskManager::setContent(ListContent content, const ItemCollection &collection)
{
    ItemCollectionDisplay display = collectionDisplay(collection);
    if (display.content == content)
        return;
    display.content = content;
    setCollectionDisplay(display, collection);
}

bool TaskManager::allowsMixedContent(const std::optional<ItemCollection> &collection) const
{
    if (!collection || !featureOn(Feature::tasks, true))
        return false;
    if (collection->kind() != ItemCollection::Kind::list && collection->kind() != ItemCollection::Kind::inbox)
        return false;
    if (!m_featureManager || !m_featureManager->isEnabled(Feature::notes))
        return false;
    return collectionDisplay(collection).layout == UILayout::default_;
}

} // namespace Vostrel
