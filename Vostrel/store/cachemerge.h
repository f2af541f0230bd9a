#pragma once

#include "Vostrel/store/batchsavemanager.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vostrel {

// How a merge reaches one cache of shared record objects keyed by id. The cache decides
// what owning means: `insert` takes the fresh object over, `remove` drops the cached one.
template<typename Record>
struct CacheAccess
{
    std::function<QList<QString>()> ids;
    std::function<Record *(const QString &)> find;
    std::function<void(const QString &)> remove;
    std::function<void(std::unique_ptr<Record>)> insert;
};

// A cache that owns its objects outright (sections of one list, workspaces by id, tests).
template<typename Record>
class OwnedCache
{
public:
    QList<QString> ids() const
    {
        QList<QString> keys;
        keys.reserve(qsizetype(m_records.size()));
        for (const auto &[id, record] : m_records)
            keys.append(id);
        return keys;
    }
    Record *find(const QString &id) const
    {
        auto it = m_records.find(id);
        return it == m_records.end() ? nullptr : it->second.get();
    }
    void remove(const QString &id) { m_records.erase(id); }
    void insert(std::unique_ptr<Record> record)
    {
        QString id = record->id();
        m_records.insert_or_assign(std::move(id), std::move(record));
    }
    qsizetype size() const { return qsizetype(m_records.size()); }
    bool contains(const QString &id) const { return m_records.contains(id); }
    // Hands the object of `id` out of the cache; null when none.
    std::unique_ptr<Record> take(const QString &id)
    {
        auto node = m_records.extract(id);
        return node ? std::move(node.mapped()) : nullptr;
    }

    CacheAccess<Record> access()
    {
        return {[this] { return ids(); }, [this](const QString &id) { return find(id); },
                [this](const QString &id) { remove(id); },
                [this](std::unique_ptr<Record> record) { insert(std::move(record)); }};
    }

private:
    std::unordered_map<QString, std::unique_ptr<Record>> m_records;
};

// Merges freshly read records into `cache` by id, keeping the cached objects (views hold
// them):
// - a cached id that no longer arrives is removed, unless it has unsynced changes or its row
//   is among `unreadIds` (a row that exists but could not be read is not a deletion);
// - a fresh record of a cached id is copied into the cached object with `update(cached,
//   fresh)`; with `protectsUnsynced` an id with unsynced changes keeps its local values;
// - a fresh record of a new id is inserted.
// Returns the removed ids joined with every incoming id.
template<typename Record, typename Update>
QSet<QString> mergeIntoCache(std::vector<std::unique_ptr<Record>> records, const CacheAccess<Record> &cache,
                             bool protectsUnsynced, Update &&update, const QSet<QString> &unreadIds = {},
                             const BatchSaveManager &saves = BatchSaveManager::shared())
{
    QSet<QString> incoming;
    incoming.reserve(qsizetype(records.size()));
    for (const auto &record : records)
        incoming.insert(record->id());

    QSet<QString> touched;
    touched.reserve(incoming.size());
    for (const QString &id : cache.ids()) {
        if (incoming.contains(id) || unreadIds.contains(id) || saves.hasUnsyncedChanges(id))
            continue;
        touched.insert(id);
    }
    for (const QString &id : std::as_const(touched))
        cache.remove(id);

    for (auto &record : records) {
        const QString id = record->id();
        if (protectsUnsynced && saves.hasUnsyncedChanges(id))
            continue;
        if (Record *cached = cache.find(id))
            update(*cached, *record);
        else
            cache.insert(std::move(record));
    }
    // The smaller set goes into the larger: a first load removes nothing and would otherwise
    // copy every id once more.
    if (touched.size() < incoming.size())
        std::swap(touched, incoming);
    touched.unite(incoming);
    return touched;
}

// Merges the freshly read value rows of one owner (a task's activities or comments) into its
// present array: the present elements with unsynced changes (or whose row could not be read)
// stay, after the fresh rows that do not share their ids.
template<typename Value>
QList<Value> mergeValueRows(const QList<Value> &current, const QList<Value> &incoming,
                            const QSet<QString> &unreadIds = {},
                            const BatchSaveManager &saves = BatchSaveManager::shared())
{
    QList<Value> kept;
    QSet<QString> keptIds;
    for (const Value &value : current) {
        if (saves.hasUnsyncedChanges(value.id()) || unreadIds.contains(value.id())) {
            kept.append(value);
            keptIds.insert(value.id());
        }
    }
    QList<Value> result;
    result.reserve(incoming.size() + kept.size());
    for (const Value &value : incoming) {
        if (!keptIds.contains(value.id()))
            result.append(value);
    }
    result.append(kept);
    return result;
}

// Groups value rows by the id of their owner, keeping query order within each group.
template<typename Value, typename OwnerId>
QHash<QString, QList<Value>> groupByOwner(const QList<Value> &rows, OwnerId ownerId)
{
    QHash<QString, QList<Value>> groups;
    for (const Value &value : rows)
        groups[ownerId(value)].append(value);
    return groups;
}

} // namespace Vostrel
