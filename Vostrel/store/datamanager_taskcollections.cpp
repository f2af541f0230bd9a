// The built-in pages of tasks, the sidebar badges and the calendar's tasks: read-only
// queries over the task cache, computed afresh on each call.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/task.h"
#include "platform/sharedcalendar.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <utility>

namespace Vostrel {

namespace {

// Start of the local day of instants. The calendar is asked once per local day met: each
// answer is kept as the half-open range of that day, found again through the UTC day
// numbers it overlaps (a local day overlaps at most three of them). Each day met gets an id,
// in the order they were met, so that a sort can bucket tasks by day without comparing dates.
class DayStarts
{
public:
    struct Day
    {
        Platform::Date start;
        quint32 id;
    };

    Day operator()(const Platform::Date &date)
    {
        const qint64 micros = date.microsecondsSinceEpoch();
        if (m_last && micros >= m_ranges[*m_last].first && micros < m_ranges[*m_last].second)
            return day(*m_last);
        const qint64 utc = utcDay(micros);
        const Slot &slot = m_slots[size_t(utc) & (slotCount - 1)];
        if (slot.utcDay == utc) {
            for (quint8 i = 0; i < slot.count; ++i) {
                const auto &[from, to] = m_ranges[slot.ids[i]];
                if (micros >= from && micros < to)
                    return remember(slot.ids[i]);
            }
        }
        const Platform::Date start = m_calendar.startOfDay(date);
        const Platform::Date end = m_calendar.addingDays(start, 1);
        const qint64 from = start.microsecondsSinceEpoch();
        const qint64 to = end.microsecondsSinceEpoch();
        const quint32 id = quint32(m_ranges.size());
        if (to <= from || micros < from || micros >= to) {
            // A calendar that cannot give the day's range: a day of its own, kept nowhere.
            m_ranges.push_back({from, from});
            return {start, id};
        }
        m_ranges.push_back({from, to});
        for (qint64 d = utcDay(from); d <= utcDay(to - 1); ++d) {
            Slot &s = m_slots[size_t(d) & (slotCount - 1)];
            if (s.utcDay != d)
                s = Slot{d, 0, {}};
            if (s.count < s.ids.size())
                s.ids[s.count++] = id;
        }
        return remember(id);
    }

    // The start of every day met, by id.
    qint64 startOf(quint32 id) const { return m_ranges[id].first; }
    quint32 count() const { return quint32(m_ranges.size()); }

private:
    static constexpr qint64 dayMicros = 86'400LL * 1'000'000;
    // A direct-mapped table of UTC days: a collision only costs asking the calendar again.
    static constexpr size_t slotCount = 1024;
    struct Slot
    {
        qint64 utcDay = std::numeric_limits<qint64>::min();
        quint8 count = 0;
        std::array<quint32, 3> ids{};
    };

    static qint64 utcDay(qint64 micros) { return micros >= 0 ? micros / dayMicros : (micros - dayMicros + 1) / dayMicros; }
    Day day(quint32 id) const { return {Platform::Date::fromMicrosecondsSinceEpoch(m_ranges[id].first), id}; }
    Day remember(quint32 id)
    {
        m_last = id;
        return day(id);
    }

    const Platform::SharedCalendar &m_calendar = Platform::sharedCalendar();
    std::vector<std::pair<qint64, qint64>> m_ranges;
    std::vector<Slot> m_slots = std::vector<Slot>(slotCount);
    std::optional<quint32> m_last;
};

// The day boundaries that decide the scheduled scopes, read once per query.
struct ScopeBounds
{
    Platform::Date today;         // start of today
    Platform::Date tomorrow;      // start of tomorrow
    Platform::Date nextWeekStart; // start of the week after this one

    static ScopeBounds now()
    {
        const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
        const Platform::Date today = calendar.startOfDay(Platform::Date::now());
        return {today, calendar.addingDays(today, 1), calendar.addingDays(calendar.startOfWeek(today), 7)};
    }

    // `day` is the start of a task's day.
    bool contains(DateScope scope, const Platform::Date &day) const
    {
        switch (scope) {
        case DateScope::today: return day <= today;
        case DateScope::upcoming: return day > today;
        case DateScope::thisWeek: return day < nextWeekStart;
        case DateScope::overdue: return day < today;
        }
        return false;
    }
};

// A dated task with its sort key. The rank's text is read again only when the packed
// prefixes tie; `order` (the walk's order) breaks full ties, so one walk always sorts alike
// without the buffer a stable sort would allocate.
struct DayKeyed
{
    Platform::Date day;
    quint32 dayId; // the id DayStarts gave the day
    quint32 order;
    quint64 prefix;
    Task *task;
};

// By day, then rank. Days are few and known by id: the tasks are bucketed by day first, so
// that only the tasks of one day are compared with each other.
void sortByDay(std::vector<DayKeyed> &keyed, const DayStarts &days)
{
    std::vector<quint32> byStart(days.count());
    std::iota(byStart.begin(), byStart.end(), 0u);
    std::sort(byStart.begin(), byStart.end(), [&](quint32 a, quint32 b) { return days.startOf(a) < days.startOf(b); });
    // Ids of one start share a bucket.
    std::vector<quint32> bucketOf(days.count());
    quint32 buckets = 0;
    for (size_t i = 0; i < byStart.size(); ++i) {
        if (i > 0 && days.startOf(byStart[i]) != days.startOf(byStart[i - 1]))
            ++buckets;
        bucketOf[byStart[i]] = buckets;
    }
    std::vector<quint32> offsets(size_t(buckets) + 2, 0);
    for (const DayKeyed &entry : keyed)
        ++offsets[bucketOf[entry.dayId] + 1];
    for (size_t b = 1; b < offsets.size(); ++b)
        offsets[b] += offsets[b - 1];
    static thread_local std::vector<DayKeyed> spare;
    spare.resize(keyed.size());
    std::vector<quint32> next(offsets.begin(), offsets.end() - 1);
    for (const DayKeyed &entry : keyed)
        spare[next[bucketOf[entry.dayId]]++] = entry;
    keyed.swap(spare);
    const auto rankLess = [](const DayKeyed &a, const DayKeyed &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int text = QString::compare(a.task->rankInDate(), b.task->rankInDate());
        if (text != 0)
            return text < 0;
        return a.order < b.order;
    };
    for (size_t b = 0; b + 1 < offsets.size(); ++b)
        std::sort(keyed.begin() + offsets[b], keyed.begin() + offsets[b + 1], rankLess);
}

QList<Task *> tasksOf(const std::vector<DayKeyed> &keyed)
{
    QList<Task *> result;
    result.reserve(qsizetype(keyed.size()));
    for (const DayKeyed &entry : keyed)
        result.append(entry.task);
    return result;
}

struct ClosedKeyed
{
    Platform::Date closedAt;
    Task *task;
};

// Newest first, ties in the walk's order. A stable radix sort on the instant: completed
// tasks are the bulk of a long-used workspace, and comparison sorting them was most of a
// page's cost.
void radixSortNewestFirst(std::vector<ClosedKeyed> &keyed);

QList<Task *> sortedByCompletion(std::vector<ClosedKeyed> &keyed)
{
    // The radix sort's fixed cost (its digit tables) only pays off on long lists.
    if (keyed.size() < 4096)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const ClosedKeyed &a, const ClosedKeyed &b) { return b.closedAt < a.closedAt; });
    else
        radixSortNewestFirst(keyed);
    QList<Task *> result;
    result.reserve(qsizetype(keyed.size()));
    for (const ClosedKeyed &entry : keyed)
        result.append(entry.task);
    return result;
}

void radixSortNewestFirst(std::vector<ClosedKeyed> &keyed)
{
    constexpr int digitBits = 16;
    constexpr int digits = 64 / digitBits;
    constexpr size_t buckets = size_t(1) << digitBits;
    // Newer instants get smaller keys; flipping the sign bit makes signed order unsigned order.
    const auto key = [](const ClosedKeyed &e) {
        return ~(quint64(e.closedAt.microsecondsSinceEpoch()) ^ (quint64(1) << 63));
    };
    static thread_local std::vector<quint32> counts;
    static thread_local std::vector<ClosedKeyed> spare;
    counts.assign(buckets * digits, 0);
    for (const ClosedKeyed &entry : keyed) {
        const quint64 k = key(entry);
        for (int d = 0; d < digits; ++d)
            ++counts[size_t(d) * buckets + ((k >> (d * digitBits)) & (buckets - 1))];
    }
    spare.resize(keyed.size());
    for (int d = 0; d < digits; ++d) {
        quint32 *count = counts.data() + size_t(d) * buckets;
        // A digit every entry shares orders nothing.
        if (std::any_of(count, count + buckets, [&](quint32 c) { return c == keyed.size(); }))
            continue;
        quint32 offset = 0;
        for (size_t b = 0; b < buckets; ++b)
            offset += std::exchange(count[b], offset);
        for (const ClosedKeyed &entry : keyed)
            spare[count[(key(entry) >> (d * digitBits)) & (buckets - 1)]++] = entry;
        keyed.swap(spare);
    }
}

// List order within one list: the section's place in the list (none first), then the rank.
QList<Task *> sortedInOneList(const QList<Task *> &tasks, const List *list)
{
    QHash<QString, int> sectionIndex;
    if (list) {
        const QList<ListSection *> sections = list->sections();
        for (int i = 0; i < sections.size(); ++i)
            sectionIndex.insert(sections.at(i)->id(), i);
    }
    struct Keyed
    {
        int section;
        quint32 order;
        quint64 prefix;
        Task *task;
    };
    // Kept between calls: fresh large buffers cost a page fault per page on every call.
    static thread_local std::vector<Keyed> keyed;
    keyed.clear();
    keyed.reserve(size_t(tasks.size()));
    quint32 order = 0;
    for (Task *task : tasks) {
        const std::optional<QString> section = sectionIndex.isEmpty() ? std::nullopt : task->sectionId();
        keyed.push_back(Keyed{section ? sectionIndex.value(*section, -1) : -1, order++, task->rankInListPrefix(), task});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.section != b.section)
            return a.section < b.section;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int text = QString::compare(a.task->rankInList(), b.task->rankInList());
        if (text != 0)
            return text < 0;
        return a.order < b.order;
    });
    QList<Task *> result;
    result.reserve(tasks.size());
    for (const Keyed &entry : keyed)
        result.append(entry.task);
    return result;
}

} // namespace

QList<Task *> sortTasksInListOrder(const QList<Task *> &tasks)
{
    std::vector<std::pair<TaskListOrderKey, Task *>> keyed;
    keyed.reserve(size_t(tasks.size()));
    for (Task *task : tasks) {
        if (task)
            keyed.emplace_back(task->listOrderKey(), task);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Task *> result;
    result.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        result.append(entry.second);
    return result;
}

QList<Task *> DataManager::openTasksInList(const std::optional<QString> &listId, TaskOrder order) const
{
    QList<Task *> kept;
    for (Task *task : m_tasks) {
        if (!task->closedAt() && task->listId() == listId)
            kept.append(task);
    }
    return order == TaskOrder::listOrder ? sortTasksInListOrder(kept) : kept;
}

QList<Task *> DataManager::completedTasks() const
{
    std::vector<ClosedKeyed> keyed;
    for (Task *task : m_tasks) {
        if (const std::optional<Platform::Date> closedAt = task->closedAt())
            keyed.push_back({*closedAt, task});
    }
    return sortedByCompletion(keyed);
}

QList<Task *> DataManager::completedTasksInList(const QString &listId) const
{
    std::vector<ClosedKeyed> keyed;
    for (Task *task : m_tasks) {
        const std::optional<Platform::Date> closedAt = task->closedAt();
        if (closedAt && task->listId() == listId)
            keyed.push_back({*closedAt, task});
    }
    return sortedByCompletion(keyed);
}

QList<Task *> DataManager::scheduledTasks(std::optional<DateScope> scope) const
{
    const ScopeBounds bounds = ScopeBounds::now();
    DayStarts dayOf;
    std::vector<DayKeyed> keyed;
    for (Task *task : m_tasks) {
        if (task->closedAt())
            continue;
        const std::optional<Platform::Date> date = task->effectiveDate();
        if (!date)
            continue;
        const DayStarts::Day day = dayOf(*date);
        if (!scope || bounds.contains(*scope, day.start))
            keyed.push_back({day.start, day.id, quint32(keyed.size()), task->rankInDatePrefix(), task});
    }
    sortByDay(keyed, dayOf);
    return tasksOf(keyed);
}

QList<TaskCollectionGroup> DataManager::openTasksByCollection() const
{
    QList<Task *> inbox;
    QHash<QString, QList<Task *>> byList;
    for (Task *task : m_tasks) {
        if (task->closedAt())
            continue;
        if (const std::optional<QString> listId = task->listId())
            byList[*listId].append(task);
        else
            inbox.append(task);
    }
    QList<TaskCollectionGroup> groups;
    if (!inbox.isEmpty())
        groups.append({ItemCollection::inbox(), sortedInOneList(inbox, nullptr)});
    for (List *list : lists()) {
        const auto found = byList.constFind(list->id());
        if (found != byList.cend())
            groups.append({ItemCollection::list(list), sortedInOneList(*found, list)});
    }
    return groups;
}

QList<TitledTaskGroup> DataManager::titledOpenTaskGroups() const
{
    QList<TitledTaskGroup> titled;
    for (const TaskCollectionGroup &group : openTasksByCollection())
        titled.append({group.collection.title(), group.tasks});
    return titled;
}

int DataManager::inboxCount() const
{
    int count = 0;
    for (const Task *task : m_tasks) {
        if (!task->closedAt() && !task->listId())
            ++count;
    }
    return count;
}

int DataManager::todayCount() const
{
    const ScopeBounds bounds = ScopeBounds::now();
    int count = 0;
    for (const Task *task : m_tasks) {
        if (task->closedAt())
            continue;
        // On or before today's day: before the start of tomorrow.
        const std::optional<Platform::Date> date = task->effectiveDate();
        if (date && *date < bounds.tomorrow)
            ++count;
    }
    return count;
}

bool DataManager::isCalendarTask(const Task &task, bool includesDone)
{
    if (task.deletedAt() || !task.effectiveDate())
        return false;
    if (!task.closedAt())
        return true;
    return includesDone && task.statusCategory() == StatusCategory::done;
}

QList<Task *> DataManager::calendarTasks(bool includesDone) const
{
    QList<Task *> result;
    for (Task *task : m_tasks) {
        if (isCalendarTask(*task, includesDone))
            result.append(task);
    }
    return result;
}

QList<Task *> DataManager::calendarTasksInInterval(const Platform::Date &start, const Platform::Date &end,
                                                   bool includesDone) const
{
    struct Keyed
    {
        Platform::Date date;
        QString rank;
        Task *task;
    };
    std::vector<Keyed> keyed;
    for (Task *task : m_tasks) {
        if (!isCalendarTask(*task, includesDone))
            continue;
        const Platform::Date date = *task->effectiveDate();
        if (date >= start && date < end)
            keyed.push_back({date, task->rankInDate(), task});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.rank < b.rank;
    });
    QList<Task *> result;
    for (const Keyed &entry : keyed)
        result.append(entry.task);
    return result;
}

BuiltInCollections DataManager::builtInCollections() const
{
    const ScopeBounds bounds = ScopeBounds::now();
    DayStarts dayOf;
    // Kept between calls: fresh large buffers cost a page fault per page on every call.
    static thread_local std::vector<DayKeyed> dated;
    static thread_local std::vector<ClosedKeyed> closed;
    dated.clear();
    closed.clear();
    QList<Task *> inbox;
    // By the linked list object: every cached list a task names is linked, and a task whose
    // list is not cached belongs to no group anyway.
    QHash<const List *, QList<Task *>> byList;

    for (Task *task : m_tasks) {
        if (const std::optional<Platform::Date> closedAt = task->closedAt()) {
            closed.push_back({*closedAt, task});
            continue;
        }
        if (const List *list = task->list())
            byList[list].append(task);
        else if (!task->listId())
            inbox.append(task);
        if (const std::optional<Platform::Date> date = task->effectiveDate()) {
            const DayStarts::Day day = dayOf(*date);
            dated.push_back({day.start, day.id, quint32(dated.size()), task->rankInDatePrefix(), task});
        }
    }

    BuiltInCollections result;
    sortByDay(dated, dayOf);
    result.agenda = tasksOf(dated);
    // The scopes keep the agenda's order: filtering a sorted list keeps it sorted.
    const qsizetype todayEnd = std::partition_point(dated.cbegin(), dated.cend(),
                                                    [&](const DayKeyed &e) { return e.day <= bounds.today; })
                               - dated.cbegin();
    const qsizetype overdueEnd = std::partition_point(dated.cbegin(), dated.cend(),
                                                      [&](const DayKeyed &e) { return e.day < bounds.today; })
                                 - dated.cbegin();
    const qsizetype weekEnd = std::partition_point(dated.cbegin(), dated.cend(),
                                                   [&](const DayKeyed &e) { return e.day < bounds.nextWeekStart; })
                              - dated.cbegin();
    result.today = result.agenda.mid(0, todayEnd);
    result.overdue = result.agenda.mid(0, overdueEnd);
    result.thisWeek = result.agenda.mid(0, weekEnd);
    result.upcoming = result.agenda.mid(todayEnd);
    result.todayCount = int(todayEnd);
    result.inboxCount = int(inbox.size());
    result.inbox = sortedInOneList(inbox, nullptr);
    if (!result.inbox.isEmpty())
        result.tasks.append({ItemCollection::inbox(), result.inbox});
    for (List *list : lists()) {
        const auto found = byList.constFind(list);
        if (found != byList.cend())
            result.tasks.append({ItemCollection::list(list), sortedInOneList(*found, list)});
    }
    result.completed = sortedByCompletion(closed);
    return result;
}

QList<Task *> DataManager::tasksOfCollection(const ItemCollection &collection) const
{
    switch (collection.kind()) {
    case ItemCollection::Kind::scheduled: return scheduledTasks(collection.dateScope());
    case ItemCollection::Kind::list:
        return collection.listId() ? openTasksInList(collection.listId()) : QList<Task *>();
    case ItemCollection::Kind::tasks: {
        QList<Task *> joined;
        for (const TitledTaskGroup &group : titledOpenTaskGroups())
            joined.append(group.tasks);
        return joined;
    }
    case ItemCollection::Kind::inbox: return openTasksInList(std::nullopt);
    case ItemCollection::Kind::agenda: return scheduledTasks(std::nullopt);
    case ItemCollection::Kind::completed: return completedTasks();
    case ItemCollection::Kind::notes: return {};
    }
    return {};
}

QList<Task *> DataManager::completedTasksOfCollection(const ItemCollection &collection) const
{
    switch (collection.kind()) {
    case ItemCollection::Kind::list:
        return collection.listId() ? completedTasksInList(*collection.listId()) : QList<Task *>();
    case ItemCollection::Kind::tasks: return completedTasks();
    default: return {};
    }
}

} // namespace Vostrel
