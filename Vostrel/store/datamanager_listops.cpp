// Record operations on lists, sections, statuses and triaged tasks.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/seededtasks.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/analytics.h"
#include "Vostrel/values/rank.h"
#include "platform/undomanager.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>

#include <algorithm>

namespace Vostrel {

// --- lists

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
    BatchSaveManager::shared().save(list);

    QList<SeededSection> seeded;
    for (const auto &[title, seeds] : values.sections) {
        ListSection *section = createSection(*list, title, std::nullopt, true);
        seeded.append(SeededSection{section->id(), seeds});
    }
    const SeededTaskContext context{list, defaultStatus(StatusCategory::notStarted), userId, workspaceId,
                                    m_tasks.size()};
    bool createdTask = false;
    for (std::unique_ptr<Task> &task : tasksFromSeeds(values.seeds, seeded, context)) {
        if (Task *cached = cacheNewTask(std::move(task))) {
            linkTaskList(*cached);
            createdTask = true;
        }
    }
    // Starter tasks are part of the list: the list's creation is the one step to undo.
    if (createdTask) {
        if (Platform::UndoManager *manager = undoManager())
            manager->removeAllActions();
    }
    if (values.recordEvent)
        Platform::Analytics::shared().record(QStringLiteral("List Created"));

    QPointer<List> kept = list;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                deleteList(*kept);
        },
        QStringLiteral("Create List"));
    return list;
}

void DataManager::deleteList(List &list)
{
    // Stored rows may make parents a cycle: a list already being deleted is not entered again.
    thread_local QSet<QString> deleting;
    if (deleting.contains(list.id()))
        return;
    deleting.insert(list.id());
    const auto done = qScopeGuard([&list] { deleting.remove(list.id()); });

    if (FocusManager *focus = focusManager())
        focus->endSessionIfFocusedOn(list.id());
    // Archived children stay where they are; the others go first, each with its own undo.
    for (List *child : childLists(list))
        deleteList(*child);
    QList<Task *> tasks;
    for (Task *task : std::as_const(m_tasks)) {
        if (task->listId() == list.id())
            tasks.append(task);
    }
    if (!tasks.isEmpty())
        deleteTasks(tasks);
    QList<Note *> notes;
    for (Note *note : std::as_const(m_notes)) {
        if (note->listId() == list.id())
            notes.append(note);
    }
    deleteNotes(notes);
    if (m_lists.value(list.id()) == &list)
        takeList(list.id()).release()->setParent(this);
    list.setDeletedAt(Platform::Date::now());
    QPointer<List> kept = &list;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                restoreList(*kept);
        },
        QStringLiteral("Delete List"));
}

void DataManager::restoreList(List &list)
{
    list.setDeletedAt(std::nullopt);
    if (!m_lists.contains(list.id())) {
        list.setParent(nullptr);
        addList(std::unique_ptr<List>(&list));
        linkParentList(list);
    }
    QPointer<List> kept = &list;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                deleteList(*kept);
        },
        QStringLiteral("Restore List"));
}

QList<List *> DataManager::archivedLists() const
{
    QList<List *> result;
    for (List *list : m_lists) {
        if (list->archivedAt())
            result.append(list);
    }
    std::sort(result.begin(), result.end(), [](const List *a, const List *b) {
        if (a->rank() != b->rank())
            return a->rank() < b->rank();
        return a->id() < b->id();
    });
    return result;
}

void DataManager::moveList(const QList<List *> &lists, qsizetype toIndex, const QList<List *> &siblings,
                           List *newParent)
{
    QList<List *> moved;
    QSet<QString> movedIds;
    for (List *list : lists) {
        if (!list)
            continue;
        List *resolved = m_lists.value(list->id(), list);
        if (movedIds.contains(resolved->id()))
            continue;
        moved.append(resolved);
        movedIds.insert(resolved->id());
    }
    if (moved.isEmpty())
        return;
    toIndex = std::clamp<qsizetype>(toIndex, 0, siblings.size());
    qsizetype before = 0;
    for (qsizetype i = 0; i < toIndex; ++i)
        before += movedIds.contains(siblings.at(i)->id()) ? 1 : 0;
    QList<List *> order;
    for (List *sibling : siblings) {
        if (sibling && !movedIds.contains(sibling->id()))
            order.append(sibling);
    }
    const qsizetype index = std::clamp<qsizetype>(toIndex - before, 0, order.size());
    for (qsizetype i = 0; i < moved.size(); ++i)
        order.insert(index + i, moved.at(i));
    for (List *list : std::as_const(moved)) {
        list->setParentId(newParent ? std::optional<QString>(newParent->id()) : std::nullopt);
        list->setParentList(newParent);
    }
    rerankItems(index, index + moved.size(), rankProperty(&List::rank, &List::setRank), order);
}

// --- sections

namespace {

qsizetype sectionIndex(const List &list, const QString &sectionId)
{
    const QList<ListSection *> sections = list.sections();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections.at(i)->id() == sectionId)
            return i;
    }
    return -1;
}

} // namespace

QList<Task *> DataManager::openTasksOfList(const std::optional<QString> &listId) const
{
    QList<Task *> tasks;
    for (Task *task : m_tasks) {
        if (task->listId() == listId && !task->closedAt())
            tasks.append(task);
    }
    // List order: the list's rank, the section's place in the list (none first), the rank.
    const auto position = [this](const Task *task) -> std::pair<QString, qsizetype> {
        const List *list = task->listId() ? m_lists.value(*task->listId()) : nullptr;
        const qsizetype section = list && task->sectionId() ? sectionIndex(*list, *task->sectionId()) : -1;
        return {list ? list->rank() : QString(), section};
    };
    std::stable_sort(tasks.begin(), tasks.end(), [&](const Task *a, const Task *b) {
        const auto left = position(a);
        const auto right = position(b);
        if (left != right)
            return left < right;
        return a->rankInList() < b->rankInList();
    });
    return tasks;
}

ListSection *DataManager::createSection(List &list, const QString &title,
                                        const std::optional<QString> &afterSectionId, bool atEnd)
{
    auto *section = new ListSection(list, title);
    QList<ListSection *> sections = list.sections();
    qsizetype index = atEnd ? sections.size() : 0;
    if (afterSectionId) {
        if (const qsizetype after = sectionIndex(list, *afterSectionId); after >= 0)
            index = after + 1;
    }
    sections.insert(index, section);
    list.setSections(sections);
    rerankItems(index, index + 1, rankProperty(&ListSection::rank, &ListSection::setRank), sections);
    if (section->autoSaveEnabled())
        BatchSaveManager::shared().save(section);
    QPointer<ListSection> kept = section;
    QPointer<List> keptList = &list;
    registerRecordUndo(
        [this, kept, keptList] {
            if (kept && keptList)
                deleteSection(*kept, *keptList);
        },
        QStringLiteral("Create Section"));
    return section;
}

void DataManager::deleteSection(ListSection &section, List &list)
{
    const QList<ListSection *> sections = list.sections();
    const qsizetype index = sectionIndex(list, section.id());
    const std::optional<QString> destination =
        index > 0 ? std::optional<QString>(sections.at(index - 1)->id()) : std::nullopt;

    QList<Task *> sectionTasks;
    for (Task *task : std::as_const(m_tasks)) {
        if (task->listId() == list.id() && task->sectionId() == section.id())
            sectionTasks.append(task);
    }
    QList<Task *> joined;
    QList<Task *> moved;
    for (Task *task : openTasksOfList(list.id())) {
        if (task->sectionId() == destination)
            joined.append(task);
        else if (task->sectionId() == section.id())
            moved.append(task);
    }
    for (Task *task : std::as_const(sectionTasks))
        task->setSectionId(destination);
    const qsizetype start = joined.size();
    joined.append(moved);
    rerankTasks(start, joined.size(), TaskRank::inList, joined);

    // Out of the list, kept alive here for the undo.
    QList<ListSection *> remaining;
    for (ListSection *other : sections) {
        if (other->id() != section.id())
            remaining.append(other);
    }
    section.setParent(this);
    list.setSections(remaining);
    section.setDeletedAt(Platform::Date::now());

    QPointer<ListSection> kept = &section;
    QPointer<List> keptList = &list;
    const QList<QPointer<Task>> keptTasks(sectionTasks.begin(), sectionTasks.end());
    registerRecordUndo(
        [this, kept, keptList, keptTasks] {
            if (!kept || !keptList)
                return;
            QList<Task *> tasks;
            for (const QPointer<Task> &task : keptTasks) {
                if (task)
                    tasks.append(task.data());
            }
            restoreSection(*kept, *keptList, tasks);
        },
        QStringLiteral("Delete Section"));
}

void DataManager::restoreSection(ListSection &section, List &list, const QList<Task *> &tasks)
{
    section.setDeletedAt(std::nullopt);
    QList<ListSection *> sections = list.sections();
    if (sectionIndex(list, section.id()) < 0) {
        qsizetype index = sections.size();
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections.at(i)->rank() > section.rank()) {
                index = i;
                break;
            }
        }
        sections.insert(index, &section);
        list.setSections(sections);
    }
    for (Task *task : tasks) {
        if (task)
            task->setSectionId(section.id());
    }
    QPointer<ListSection> kept = &section;
    QPointer<List> keptList = &list;
    registerRecordUndo(
        [this, kept, keptList] {
            if (kept && keptList)
                deleteSection(*kept, *keptList);
        },
        QStringLiteral("Restore Section"));
}

namespace {

StatusCategory effectiveCategory(const Task &task)
{
    if (const Status *pending = task.pendingStatus())
        return pending->category();
    return task.statusCategory();
}

} // namespace

ListSection *DataManager::splitSection(Task &task, List &list, const QList<Task *> &shownTasks)
{
    QList<Task *> open;
    for (Task *shown : shownTasks) {
        if (!shown || shown->listId() != list.id())
            continue;
        const StatusCategory category = effectiveCategory(*shown);
        if (category != StatusCategory::done && category != StatusCategory::cancelled)
            open.append(shown);
    }
    const std::optional<QString> from = task.sectionId();
    ListSection *section = createSection(list, QString(), from, false);
    const auto at = std::find_if(open.begin(), open.end(), [&](const Task *t) { return t->id() == task.id(); });
    if (at == open.end())
        return section;
    for (auto it = at + 1; it != open.end(); ++it) {
        if ((*it)->sectionId() == from)
            (*it)->setSectionId(section->id());
    }
    return section;
}

ListSection *DataManager::createSectionFromTasks(const QList<Task *> &tasks, List &list)
{
    QList<Task *> ordered;
    for (Task *task : tasks) {
        if (task)
            ordered.append(task);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&list](const Task *a, const Task *b) {
        const qsizetype left = a->sectionId() ? sectionIndex(list, *a->sectionId()) : -1;
        const qsizetype right = b->sectionId() ? sectionIndex(list, *b->sectionId()) : -1;
        if (left != right)
            return left < right;
        return a->rankInList() < b->rankInList();
    });
    ListSection *section =
        createSection(list, QString(), ordered.isEmpty() ? std::nullopt : ordered.first()->sectionId(), false);
    for (Task *task : std::as_const(ordered))
        task->setSectionId(section->id());
    rerankTasks(0, ordered.size(), TaskRank::inList, ordered);
    return section;
}

bool DataManager::canMoveSection(const ListSection &section, bool up, const List &list) const
{
    const qsizetype index = sectionIndex(list, section.id());
    if (index < 0)
        return false;
    return up ? index > 0 : index < list.sections().size() - 1;
}

void DataManager::moveSection(ListSection &section, qsizetype toIndex, List &list)
{
    if (sectionIndex(list, section.id()) < 0)
        return;
    QList<ListSection *> sections;
    for (ListSection *other : list.sections()) {
        if (other->id() != section.id())
            sections.append(other);
    }
    toIndex = std::clamp<qsizetype>(toIndex, 0, sections.size());
    sections.insert(toIndex, &section);
    list.setSections(sections);
    rerankItems(toIndex, toIndex + 1, rankProperty(&ListSection::rank, &ListSection::setRank), sections);
}

void DataManager::moveSectionDown(ListSection &section, List &list)
{
    const qsizetype index = sectionIndex(list, section.id());
    if (index >= 0 && index < list.sections().size() - 1)
        moveSection(section, index + 1, list);
}

// --- statuses

namespace {

// Names compare without regard to case or accents.
QString nameKey(const QString &name)
{
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    }
    return key.toCaseFolded();
}

constexpr std::array<StatusCategory, 5> categoryOrder{StatusCategory::notStarted, StatusCategory::active,
                                                     StatusCategory::review, StatusCategory::done,
                                                     StatusCategory::cancelled};

} // namespace

QList<Status *> DataManager::statusesInCategory(StatusCategory category) const
{
    QList<Status *> result;
    for (Status *status : sortedStatuses()) {
        if (status->category() == category)
            result.append(status);
    }
    return result;
}

void DataManager::ensureDefaultStatuses()
{
    const std::optional<QString> workspaceId = activeWorkspaceId();
    if (!workspaceId)
        return;
    for (const StatusCategory category : categoryOrder) {
        if (!statusesInCategory(category).isEmpty())
            continue;
        Status *made = addStatus(Status::makeDefault(category, *workspaceId));
        if (made && made->autoSaveEnabled())
            BatchSaveManager::shared().save(made);
    }
}

Status *DataManager::saveStatus(const QString &name, StatusCategory category,
                                const std::optional<ColorAsset> &color)
{
    const std::optional<QString> workspaceId = activeWorkspaceId();
    if (!workspaceId)
        return nullptr;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    const QString key = nameKey(trimmed);
    for (const Status *status : std::as_const(m_statuses)) {
        if (nameKey(status->name()) == key)
            return nullptr;
    }
    const QList<Status *> siblings = statusesInCategory(category);
    auto status = std::make_unique<Status>(workspaceId, category, trimmed, false);
    status->setColor(color);
    const auto rank = rankBetween(siblings.isEmpty() ? std::nullopt : std::optional<QString>(siblings.last()->rank()),
                                  std::nullopt);
    if (rank)
        status->setRank(*rank);
    Status *made = addStatus(std::move(status));
    if (made->autoSaveEnabled())
        BatchSaveManager::shared().save(made);
    return made;
}

bool DataManager::isStatusNameAvailable(const QString &name, const Status *excluded) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString key = nameKey(trimmed);
    for (const Status *status : sortedStatuses()) {
        if (excluded && status->id() == excluded->id())
            continue;
        if (nameKey(status->name()) == key)
            return false;
    }
    return true;
}

QHash<QString, qsizetype> DataManager::taskCountsByStatus() const
{
    QHash<QString, qsizetype> counts;
    for (const Task *task : m_tasks) {
        if (!task->deletedAt() && task->status())
            ++counts[task->status()->id()];
    }
    return counts;
}

std::optional<qsizetype> DataManager::taskCountForStatus(const Status &status) const
{
    const QHash<QString, qsizetype> counts = taskCountsByStatus();
    const auto found = counts.constFind(status.id());
    if (found == counts.cend())
        return std::nullopt;
    return found.value();
}

void DataManager::deleteStatus(Status &status)
{
    if (m_statuses.value(status.id()) != &status || status.isDefault() || taskCountForStatus(status))
        return;
    takeStatus(status.id()).release()->setParent(this);
    status.setDeletedAt(Platform::Date::now());
}

void DataManager::moveStatus(Status &status, qsizetype toIndex)
{
    QList<Status *> others;
    for (Status *other : statusesInCategory(status.category())) {
        if (other->id() != status.id())
            others.append(other);
    }
    const qsizetype k = std::clamp<qsizetype>(toIndex, 0, others.size());
    const auto lower = k > 0 ? std::optional<QString>(others.at(k - 1)->rank()) : std::nullopt;
    const auto upper = k < others.size() ? std::optional<QString>(others.at(k)->rank()) : std::nullopt;
    if (const auto rank = rankBetween(lower, upper))
        status.setRank(*rank);
}

// --- triage

void DataManager::acceptTriageTasks(const QList<Task *> &tasks)
{
    QList<Task *> waiting;
    for (Task *task : tasks) {
        if (task && task->source() && !task->source()->isAccepted() && !waiting.contains(task))
            waiting.append(task);
    }
    if (waiting.isEmpty())
        return;
    std::stable_sort(waiting.begin(), waiting.end(), [this](const Task *a, const Task *b) {
        const auto position = [this](const Task *task) -> std::pair<QString, qsizetype> {
            const List *list = task->listId() ? m_lists.value(*task->listId()) : nullptr;
            const qsizetype section = list && task->sectionId() ? sectionIndex(*list, *task->sectionId()) : -1;
            return {list ? list->rank() : QString(), section};
        };
        const auto left = position(a);
        const auto right = position(b);
        if (left != right)
            return left < right;
        return a->rankInList() < b->rankInList();
    });
    rerankTasks(0, waiting.size(), TaskRank::inList, waiting);
    for (Task *task : std::as_const(waiting)) {
        std::optional<TaskSource> source = task->source();
        if (source && !source->isAccepted()) {
            source->setAccepted(true);
            task->setSource(source);
        }
    }
}

} // namespace Vostrel
