#include "Vostrel/store/batchsavemanager.h"

#include "Vostrel/store/storelogging.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <algorithm>
#include <array>
#include <mutex>

using namespace std::chrono_literals;

namespace Vostrel {

const QStringList BatchSaveManager::tableOrder = {
    QStringLiteral("workspaces"),
    QStringLiteral("workspace_members"),
    QStringLiteral("workspace_invites"),
    QStringLiteral("statuses"),
    QStringLiteral("notes"),
    QStringLiteral("lists"),
    QStringLiteral("list_sections"),
    QStringLiteral("agents"),
    QStringLiteral("conversations"),
    QStringLiteral("conversation_participants"),
    QStringLiteral("agent_memories"),
    QStringLiteral("agent_routines"),
    QStringLiteral("agent_messages"),
    QStringLiteral("tasks"),
    QStringLiteral("task_activities"),
    QStringLiteral("task_comments"),
    QStringLiteral("focus_sessions"),
    QStringLiteral("focus_segments"),
    QStringLiteral("user_settings"),
};

namespace {

constexpr std::array<std::chrono::milliseconds, BatchSaveManager::maxRetries> retryDelays{2s, 5s, 10s, 10s, 10s};

// Every live manager, so that a record destroyed without forget() leaves no dangling entry.
// Never freed: records may still be destroyed while static objects are torn down at exit.
std::mutex &registryMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

QList<BatchSaveManager *> &registry()
{
    static auto *managers = new QList<BatchSaveManager *>;
    return *managers;
}

// Table and column names come from code, but a column may be a keyword ("order").
QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

ChangeSet mergedFields(const ChangeSet &a, const ChangeSet &b)
{
    if (!a || !b)
        return std::nullopt;
    QSet<QString> merged = *a;
    merged.unite(*b);
    return merged;
}

} // namespace

BatchSaveManager &BatchSaveManager::shared()
{
    // Lives for the whole process: records may still call it while being torn down at exit.
    static auto *instance = new BatchSaveManager();
    return *instance;
}

BatchSaveManager::BatchSaveManager(QObject *parent) : QObject(parent)
{
    std::lock_guard lock(registryMutex());
    registry().append(this);
}

BatchSaveManager::~BatchSaveManager()
{
    m_batchTask.cancel();
    m_retryTask.cancel();
    std::lock_guard lock(registryMutex());
    registry().removeAll(this);
}

void BatchSaveManager::setDatabase(Platform::Database *database)
{
    m_database = database;
}

qint64 BatchSaveManager::tablePosition(const QString &table)
{
    const qsizetype index = tableOrder.indexOf(table);
    return index < 0 ? noMerge : qint64(index);
}

void BatchSaveManager::save(BatchSaveable *record, std::optional<QString> field,
                            std::optional<std::chrono::milliseconds> delay)
{
    if (!record)
        return;
    if (field && field->startsWith(QLatin1Char('_')))
        field->remove(0, 1);

    auto entry = std::find_if(m_pendingSaves.begin(), m_pendingSaves.end(),
                              [record](const PendingSave &pending) { return pending.object == record; });
    if (entry == m_pendingSaves.end()) {
        m_pendingSaves.append(PendingSave{record, field ? ChangeSet(QSet<QString>{*field}) : std::nullopt});
    } else if (field) {
        if (entry->fields)
            entry->fields->insert(*field);
    } else {
        entry->fields = std::nullopt;
    }

    m_batchTask.cancel();
    m_batchTask = Platform::Clock::current().schedule(delay.value_or(defaultDelay), this, [this] { flush(); });
}

void BatchSaveManager::flush(QList<RowWrite> extraWrites)
{
    startFlush(std::move(extraWrites), false);
}

void BatchSaveManager::startFlush(QList<RowWrite> extraWrites, bool wait)
{
    m_batchTask.cancel();
    m_retryTask.cancel(); // this flush carries whatever a retry would have written

    QList<FlushSource> retried;
    QList<FlushSource> fresh;
    for (const PendingSave &pending : std::as_const(m_pendingSaves)) {
        FlushSource source{pending.object, pending.fields, pending.object->rowWrites(pending.fields)};
        (m_retrying.contains(pending.object) ? retried : fresh).append(std::move(source));
    }
    m_pendingSaves.clear();
    m_retrying.clear();

    // Earlier failures first (they are older), each group in one transaction.
    runWrites({}, std::move(retried), std::exchange(m_failedWrites, {}), wait);
    runWrites({}, std::move(fresh), std::move(extraWrites), wait);
}

void BatchSaveManager::runWrites(QList<RowWrite> writes, QList<FlushSource> sources, QList<RowWrite> loose,
                                 bool wait)
{
    for (const FlushSource &source : std::as_const(sources))
        writes.append(source.writes);
    writes.append(loose);
    // Each table's position is looked up once per run of writes to it, not per comparison.
    {
        std::vector<std::pair<qint64, qsizetype>> order;
        order.reserve(size_t(writes.size()));
        QString lastTable;
        qint64 lastPosition = noMerge;
        for (qsizetype i = 0; i < writes.size(); ++i) {
            if (i == 0 || writes.at(i).table != lastTable) {
                lastTable = writes.at(i).table;
                lastPosition = tablePosition(lastTable);
            }
            order.emplace_back(lastPosition, i);
        }
        if (!std::is_sorted(order.begin(), order.end())) {
            std::stable_sort(order.begin(), order.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            QList<RowWrite> sorted;
            sorted.reserve(writes.size());
            for (const auto &[position, index] : order)
                sorted.append(std::move(writes[index]));
            writes = std::move(sorted);
        }
    }

    if (writes.isEmpty())
        return;
    if (!m_database)
        return; // before start-up hands over the database there is nowhere to write

    QStringList ids;
    ids.reserve(writes.size());
    for (const RowWrite &write : std::as_const(writes)) {
        ids.append(write.id);
        ++m_savingIds[write.id];
    }
    ++m_writeCount;
    for (const QString &id : std::as_const(ids))
        m_writeCounts.insert(id, m_writeCount);

    const quint64 flushId = m_nextFlushId++;
    m_running.insert(flushId, RunningFlush{std::move(sources), std::move(loose), ids});

    // The body runs on the database's worker: it sees only its own copy of the writes.
    Platform::Database::Body body = [writes = std::move(writes)](Platform::Transaction &transaction)
        -> std::expected<void, Platform::DatabaseError> {
        for (const RowWrite &write : writes) {
            if (auto done = execute(transaction, write); !done)
                return done;
        }
        return {};
    };

    if (wait) {
        finishFlush(flushId, m_database->writeTransactionSync(body));
        return;
    }
    m_database->writeTransaction(std::move(body), this,
                                 [this, flushId](std::expected<void, Platform::DatabaseError> result) {
                                     finishFlush(flushId, result);
                                 });
}

void BatchSaveManager::finishFlush(quint64 flushId, const std::expected<void, Platform::DatabaseError> &result)
{
    auto running = m_running.find(flushId);
    if (running == m_running.end())
        return;
    RunningFlush flush = std::move(*running);
    m_running.erase(running);

    for (const QString &id : std::as_const(flush.ids)) {
        auto count = m_savingIds.find(id);
        if (count != m_savingIds.end() && --*count <= 0)
            m_savingIds.erase(count);
    }

    if (result) {
        // Only when nothing failed is left does the next failure start the back-off afresh.
        if (m_retrying.isEmpty() && m_failedWrites.isEmpty())
            m_retryCount = 0;
        Q_EMIT flushFinished(true, QString());
        return;
    }

    // The message names the statement, never the values bound to it.
    const QString message = result.error().message;
    qCWarning(lcStore).noquote() << "saving" << flush.ids.size() << "rows failed, keeping them queued:" << message;
    requeue(flush.sources);
    m_failedWrites.append(flush.loose);
    scheduleRetry();
    Q_EMIT flushFinished(false, message);
}

void BatchSaveManager::requeue(const QList<FlushSource> &sources)
{
    // Records of the failed flush go first, each merged with what was queued for it since.
    QList<PendingSave> restored;
    for (const FlushSource &source : sources) {
        if (!source.object) {
            // Destroyed while its write ran: keep what it wrote, it cannot be asked again.
            m_failedWrites.append(source.writes);
            continue;
        }
        m_retrying.insert(source.object);
        PendingSave pending{source.object, source.fields};
        auto later = std::find_if(m_pendingSaves.begin(), m_pendingSaves.end(),
                                  [&](const PendingSave &p) { return p.object == source.object; });
        if (later != m_pendingSaves.end()) {
            pending.fields = mergedFields(pending.fields, later->fields);
            m_pendingSaves.erase(later);
        }
        restored.append(pending);
    }
    restored.append(m_pendingSaves);
    m_pendingSaves = std::move(restored);
}

void BatchSaveManager::scheduleRetry()
{
    if (m_retryCount >= maxRetries) {
        qCWarning(lcStore) << "giving up retrying for now;" << m_pendingSaves.size() << "records and"
                           << m_failedWrites.size() << "writes stay queued for the next save";
        return;
    }
    const auto delay = retryDelays[size_t(m_retryCount)];
    ++m_retryCount;
    m_retryTask.cancel();
    m_retryTask = Platform::Clock::current().schedule(delay, this, [this] { flush(); });
}

void BatchSaveManager::saveNowAndWait(const QList<BatchSaveable *> &records)
{
    m_batchTask.cancel();
    for (BatchSaveable *record : records) {
        if (!record)
            continue;
        auto entry = std::find_if(m_pendingSaves.begin(), m_pendingSaves.end(),
                                  [record](const PendingSave &pending) { return pending.object == record; });
        if (entry == m_pendingSaves.end())
            m_pendingSaves.append(PendingSave{record, std::nullopt});
        else
            entry->fields = std::nullopt;
    }
    if (m_pendingSaves.isEmpty() && m_failedWrites.isEmpty())
        return;
    startFlush({}, true);
}

void BatchSaveManager::flushAndWait()
{
    if (!m_database) {
        startFlush({}, false);
        return;
    }
    // Queued behind every earlier flush, so when it returns they have all finished too.
    startFlush({}, true);
    m_database->waitForIdle();
    // Hand the earlier flushes their results now; a failed one puts its records back.
    QCoreApplication::sendPostedEvents(m_database, QEvent::MetaCall);
    if (!m_pendingSaves.isEmpty() || !m_failedWrites.isEmpty())
        startFlush({}, true);
    if (!m_pendingSaves.isEmpty() || !m_failedWrites.isEmpty()) {
        qCWarning(lcStore) << "could not save" << m_pendingSaves.size() << "records and" << m_failedWrites.size()
                           << "writes";
    }
}

bool BatchSaveManager::hasUnsyncedChanges(const QString &id) const
{
    if (m_savingIds.contains(id))
        return true;
    for (const PendingSave &pending : m_pendingSaves) {
        if (pending.object->id() == id)
            return true;
    }
    for (const RowWrite &write : m_failedWrites) {
        if (write.id == id)
            return true;
    }
    return m_readWriteCount < m_writeCounts.value(id, 0);
}

void BatchSaveManager::forget(BatchSaveable *record)
{
    if (!record)
        return;
    for (RunningFlush &running : m_running) {
        for (FlushSource &source : running.sources) {
            if (source.object == record)
                source.object = nullptr;
        }
    }
    m_retrying.remove(record);
    auto entry = std::find_if(m_pendingSaves.begin(), m_pendingSaves.end(),
                              [record](const PendingSave &pending) { return pending.object == record; });
    if (entry == m_pendingSaves.end())
        return;
    const ChangeSet fields = entry->fields;
    m_pendingSaves.erase(entry);
    // Written at once, tied to no record: a failure keeps the writes themselves for the retry.
    runWrites({}, {}, record->rowWrites(fields), false);
}

void BatchSaveManager::discard(BatchSaveable *record)
{
    for (RunningFlush &running : m_running) {
        for (FlushSource &source : running.sources) {
            if (source.object == record)
                source.object = nullptr;
        }
    }
    m_retrying.remove(record);
    const qsizetype removed = m_pendingSaves.removeIf(
        [record](const PendingSave &pending) { return pending.object == record; });
    if (removed > 0)
        qCWarning(lcStore) << "a record was destroyed without forget(); its queued changes are lost";
}

void BatchSaveManager::discardEverywhere(BatchSaveable *record)
{
    std::lock_guard lock(registryMutex());
    for (BatchSaveManager *manager : std::as_const(registry()))
        manager->discard(record);
}

std::expected<void, Platform::DatabaseError> BatchSaveManager::execute(Platform::Transaction &transaction,
                                                                     const RowWrite &write)
{
    const QString table = quoted(write.table);
    const auto update = [&](const QVariantMap &changes) -> std::expected<void, Platform::DatabaseError> {
        if (changes.isEmpty())
            return {};
        QStringList assignments;
        QVariantList params;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            assignments.append(quoted(it.key()) + QLatin1String(" = ?"));
            params.append(it.value());
        }
        params.append(write.id);
        return transaction.execute(QLatin1String("UPDATE ") + table + QLatin1String(" SET ")
                                       + assignments.join(QLatin1String(", ")) + QLatin1String(" WHERE id = ?"),
                                   params);
    };

    switch (write.kind) {
    case RowWrite::Kind::Upsert: {
        // Most upserts change a row that is there: the update itself tells whether it was.
        if (!write.changes.isEmpty()) {
            if (auto updated = update(write.changes); !updated)
                return updated;
            if (transaction.changes() > 0)
                return {};
        } else {
            auto existing = transaction.queryInt64(
                QLatin1String("SELECT 1 FROM ") + table + QLatin1String(" WHERE id = ?"), {write.id});
            if (!existing)
                return std::unexpected(existing.error());
            if (existing->has_value())
                return {};
        }
        if (write.row.isEmpty()) {
            return std::unexpected(
                Platform::DatabaseError{0, QStringLiteral("no columns to insert into %1").arg(write.table)});
        }
        QStringList columns;
        QStringList placeholders;
        QVariantList params;
        for (auto it = write.row.cbegin(); it != write.row.cend(); ++it) {
            columns.append(quoted(it.key()));
            placeholders.append(QStringLiteral("?"));
            params.append(it.value());
        }
        return transaction.execute(QLatin1String("INSERT INTO ") + table + QLatin1String(" (")
                                       + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
                                       + placeholders.join(QLatin1String(", ")) + QLatin1Char(')'),
                                   params);
    }
    case RowWrite::Kind::Update:
        return update(write.changes);
    case RowWrite::Kind::Delete:
        return transaction.execute(QLatin1String("DELETE FROM ") + table + QLatin1String(" WHERE id = ?"),
                                   {write.id});
    }
    return {};
}

} // namespace Vostrel
