// Record operations of the data manager: the least forms that agent changes and the default
// content of a new workspace use.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/seededtasks.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/ui/rank.h"
#include "platform/undomanager.h"

#include <QtCore/QPointer>

namespace Vostrel {

namespace {

template<typename Record>
QList<QPointer<Record>> guarded(const QList<Record *> &records)
{
    QList<QPointer<Record>> result;
    for (Record *record : records) {
        if (record)
            result.append(record);
    }
    return result;
}

template<typename Record>
QList<Record *> alive(const QList<QPointer<Record>> &records)
{
    QList<Record *> result;
    for (const QPointer<Record> &record : records) {
        if (record)
            result.append(record.data());
    }
    return result;
}

} // namespace

Platform::UndoManager &DataManager::undo() const
{
    if (Platform::UndoManager *manager = undoManager())
        return *manager;
    return Platform::UndoManager::shared();
}

std::optional<QString> DataManager::signedInUserId() const
{
    UserManager *users = userManager();
    if (!users || !users->authUser())
        return std::nullopt;
    return users->authUser()->id.toLower();
}

std::optional<QString> DataManager::activeWorkspaceId() const
{
    WorkspaceManager *workspaces = workspaceManager();
    if (!workspaces || !workspaces->activeWorkspace())
        return std::nullopt;
    return workspaces->activeWorkspace()->id();
}

Task *DataManager::cacheNewTask(std::unique_ptr<Task> task)
{
    if (!task || m_tasks.contains(task->id()))
        return nullptr;
    Task *cached = addTask(std::move(task));
    BatchSaveManager::shared().save(cached);
    return cached;
}

List *DataManager::createList(const NewList &values)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return nullptr;
    if (!values.id.isEmpty() && m_lists.contains(values.id))
        return nullptr;
    const std::optional<QString> workspaceId = activeWorkspaceId();
    auto made = std::make_unique<List>(List::Init{.id = values.id,
                                                  .title = values.title,
                                                  .notes = values.notes,
                                                  .cover = values.cover,
                                                  .icon = values.icon,
                                                  .color = values.color,
                                                  .createdBy = userId,
                                                  .workspaceId = workspaceId,
                                                  .rank = generateRank(Platform::Date::now()),
                                                  .parentList = values.parent});
    List *list = addList(std::move(made));

    QList<ListSection *> sections;
    QList<SeededSection> seeded;
    const Platform::Date now = Platform::Date::now();
    for (const auto &[title, seeds] : values.sections) {
        auto *section = new ListSection(*list, title, list);
        // Later ranks sort first: each section a millisecond earlier keeps the given order.
        section->setRank(generateRank(now.addingSeconds(-0.001 * double(sections.size()))));
        sections.append(section);
        seeded.append(SeededSection{section->id(), seeds});
    }
    list->setAutoSaveEnabled(false);
    list->setSections(sections);
    list->setAutoSaveEnabled(true);
    // Queued now, before anything waits, so the first watcher pass keeps the new list.
    BatchSaveManager::shared().save(list);
    for (ListSection *section : std::as_const(sections))
        BatchSaveManager::shared().save(section);

    const SeededTaskContext context{list, defaultStatus(StatusCategory::notStarted), userId, workspaceId,
                                    m_tasks.size()};
    for (std::unique_ptr<Task> &task : tasksFromSeeds(values.seeds, seeded, context)) {
        Task *cached = cacheNewTask(std::move(task));
        if (cached)
            linkTaskList(*cached);
    }

    QPointer<List> kept = list;
    undo().registerUndo(this, [this, kept] {
        if (kept)
            deleteList(*kept);
    });
    undo().setActionName(QStringLiteral("Create List"));
    return list;
}

void DataManager::deleteList(List &list)
{
    // The list and everything below it, found through the cache before anything changes; a
    // parent cycle in stored rows is stopped by the visited set.
    QList<List *> affected;
    QSet<QString> visited;
    std::function<void(List *)> collect = [&](List *current) {
        if (visited.contains(current->id()))
            return;
        visited.insert(current->id());
        affected.append(current);
        for (List *child : std::as_const(m_lists)) {
            if (child->parentId() == current->id())
                collect(child);
        }
    };
    collect(&list);
    const QList<Task *> tasks = tasksInLists(affected);

    const Platform::Date now = Platform::Date::now();
    CacheChangeScope scope(*this);
    for (List *current : std::as_const(affected)) {
        current->setDeletedAt(now);
        if (std::unique_ptr<List> taken = takeList(current->id()))
            taken.release()->setParent(this);
    }
    deleteTasks(tasks);
    const auto keptLists = guarded(affected);
    const auto keptTasks = guarded(tasks);
    undo().registerUndo(this, [this, keptLists, keptTasks] {
        for (List *current : alive(keptLists))
            restoreList(*current);
        restoreTasks(alive(keptTasks));
    });
    undo().setActionName(QStringLiteral("Delete List"));
}

void DataManager::restoreList(List &list)
{
    if (m_lists.contains(list.id()))
        return;
    list.setDeletedAt(std::nullopt);
    list.setParent(nullptr);
    addList(std::unique_ptr<List>(&list));
    linkParentList(list);
    QPointer<List> kept = &list;
    undo().registerUndo(this, [this, kept] {
        if (kept)
            deleteList(*kept);
    });
    undo().setActionName(QStringLiteral("Restore List"));
}

std::unique_ptr<FocusSegment> DataManager::editFocusSegment(const QString &id, const Platform::Date &start,
                                                            const std::optional<Platform::Date> &end) const
{
    auto segment = std::make_unique<FocusSegment>(start, id);
    segment->setCompletedAt(end);
    return segment;
}

FocusSegment *DataManager::createFocusSegment(std::unique_ptr<FocusSegment> segment, bool registerUndo)
{
    if (!segment || m_segments.contains(segment->id()))
        return nullptr;
    FocusSegment *cached = addSegment(std::move(segment));
    if (registerUndo) {
        QPointer<FocusSegment> kept = cached;
        undo().registerUndo(this, [this, kept] {
            if (kept)
                deleteFocusSegment(*kept);
        });
        undo().setActionName(QStringLiteral("Create Focus Segment"));
    }
    return cached;
}

void DataManager::deleteFocusSegment(FocusSegment &segment)
{
    segment.setDeletedAt(Platform::Date::now());
    QPointer<FocusSegment> kept = &segment;
    undo().registerUndo(this, [this, kept] {
        if (kept)
            restoreFocusSegment(*kept);
    });
    undo().setActionName(QStringLiteral("Delete Focus Segment"));
}

void DataManager::restoreFocusSegment(FocusSegment &segment)
{
    segment.setDeletedAt(std::nullopt);
    QPointer<FocusSegment> kept = &segment;
    undo().registerUndo(this, [this, kept] {
        if (kept)
            deleteFocusSegment(*kept);
    });
    undo().setActionName(QStringLiteral("Restore Focus Segment"));
}

} // namespace Vostrel
