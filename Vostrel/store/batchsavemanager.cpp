#include "Vostrel/store/batchsavemanager.h"

#include "Vostrel/store/storelogging.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QThreadPool>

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

// A flush of many rows holds thousands of small maps; freeing them takes the GUI thread tens of
// milliseconds, so what is no longer needed is freed on a pool thread. Only plain values and
// implicitly shared data (atomically counted) go there.
template<typename T>
void releaseElsewhere(T &&doomed)
{
    QThreadPool::globalInstance()->start([doomed = std::forward<T>(doomed)]() mutable { T gone = std::move(doomed); });
}

ChangeSet mergedFields(const ChangeSet &a, const ChangeSet &b)
{
    if (!a || !b)
        return std::nullopt;
    QSet<QString> merged = *a;
    merged.unite(*b);
    return merged;
}

// Some errors (a full disk, I/O, memory) make SQLite roll the whole transaction back. BEGIN is
// refused inside a transaction; outside one, the transaction it opens is rolled back with the
// failed flush.
bool transactionEnded(Platform::Transaction &transaction)
{
    return bool(transaction.execute(QStringLiteral("BEGIN")));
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
    // What was saved before there was a database is written now.
    if (m_database && (!m_pendingSaves.isEmpty() || !m_failedWrites.isEmpty()) && !m_batchTask.isActive())
        m_batchTask = Platform::Clock::current().schedule(defaultDelay, this, [this] { flush(); });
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
    QList<PendingSave> heldBack;
    for (const PendingSave &pending : std::as_const(m_pendingSaves)) {
        FlushSource source{pending.object, pending.fields, pending.object->rowWrites(pending.fields)};
        if (pending.object->takeSaveHeldBack()) {
            // A value that cannot be encoded: nothing of the record is written, it waits.
            heldBack.append(pending);
            continue;
        }
        (m_retrying.contains(pending.object) ? retried : fresh).append(std::move(source));
    }
    m_pendingSaves = std::move(heldBack);
    m_retrying.clear();

    // Earlier failures first (they are older), each group in one transaction.
    runWrites({}, std::move(retried), std::exchange(m_failedWrites, {}), wait);
    runWrites({}, std::move(fresh), std::move(extraWrites), wait);
}

void BatchSaveManager::runWrites(QList<RowWrite> writes, QList<FlushSource> sources, QList<RowWrite> loose,
                                 bool wait)
{
    // Each write remembers where it came from, so that a failure puts back only its own record.
    struct Sorted
    {
        RowWrite write;
        qsizetype source; // index into sources, or -1
        qsizetype loose;  // index into loose, or -1
        qint64 position;  // of its table in tableOrder
    };
    QList<Sorted> sorted;
    qsizetype total = writes.size() + loose.size();
    for (const FlushSource &source : std::as_const(sources))
        total += source.writes.size();
    sorted.reserve(total);
    // Each table's position is looked up once per run of writes to it, not per comparison.
    QString lastTable;
    qint64 lastPosition = noMerge;
    auto add = [&](const RowWrite &write, qsizetype source, qsizetype looseIndex) {
        if (sorted.isEmpty() || write.table != lastTable) {
            lastTable = write.table;
            lastPosition = tablePosition(lastTable);
        }
        sorted.append(Sorted{write, source, looseIndex, lastPosition});
    };
    for (const RowWrite &write : std::as_const(writes))
        add(write, -1, -1);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        for (const RowWrite &write : std::as_const(sources.at(i).writes))
            add(write, i, -1);
    }
    for (qsizetype i = 0; i < loose.size(); ++i)
        add(loose.at(i), -1, i);
    const auto byTable = [](const Sorted &a, const Sorted &b) { return a.position < b.position; };
    if (!std::is_sorted(sorted.cbegin(), sorted.cend(), byTable))
        std::stable_sort(sorted.begin(), sorted.end(), byTable);

    if (sorted.isEmpty())
        return;
    if (!m_database) {
        // Before start-up hands over the database there is nowhere to write: keep everything
        // queued until it comes (setDatabase flushes then).
        requeue(sources);
        m_failedWrites.append(loose);
        return;
    }

    writes.clear();
    QList<std::pair<qsizetype, qsizetype>> origins;
    QStringList ids;
    writes.reserve(sorted.size());
    origins.reserve(sorted.size());
    ids.reserve(sorted.size());
    for (Sorted &entry : sorted) {
        ids.append(entry.write.id);
        ++m_savingIds[entry.write.id];
        origins.append({entry.source, entry.loose});
        writes.append(std::move(entry.write));
    }
    ++m_writeCount;
    for (const QString &id : std::as_const(ids))
        m_writeCounts.insert(id, m_writeCount);

    const quint64 flushId = m_nextFlushId++;
    m_running.insert(flushId, RunningFlush{std::move(sources), std::move(loose), ids, std::move(origins)});

    // The body runs on the database's worker: it sees only its own copy of the writes. When
    // one write cannot be stored, every other one still is; the indices of those that failed
    // come back in `failed`. Each write is at most one statement that changes anything (an
    // upsert inserts only when its update found no row), and SQLite undoes a failed statement
    // whole, so a failed write leaves no trace without a savepoint of its own. A savepoint
    // around the flush would make SQLite copy every page each statement touches to a
    // temporary file.
    //
    // The flush files the upload queue's entries itself instead of the triggers, whose
    // column-by-column comparison of every updated row cost more than the updates: the same
    // entries (without a change log, the triggers file them).
    auto failed = std::make_shared<FailedWrites>();
    Platform::Database::Body body = [writes = std::move(writes), failed](Platform::Transaction &transaction)
        -> std::expected<void, Platform::DatabaseError> {
        (void)transaction.beginLoggedChanges();
        for (qsizetype i = 0; i < writes.size(); ++i) {
            auto done = execute(transaction, writes.at(i));
            if (done)
                continue;
            // An error that ended the whole transaction (a full disk...) fails the whole flush.
            if (transactionEnded(transaction))
                return done;
            failed->indices.append(i);
            if (failed->message.isEmpty())
                failed->message = done.error().message;
        }
        return {};
    };

    if (wait) {
        auto result = m_database->writeTransactionSync(body);
        finishFlush(flushId, result, *failed);
        releaseElsewhere(std::move(body));
        return;
    }
    m_database->writeTransaction(std::move(body), this,
                                 [this, flushId, failed](std::expected<void, Platform::DatabaseError> result) {
                                     finishFlush(flushId, result, *failed);
                                 });
}

void BatchSaveManager::finishFlush(quint64 flushId, const std::expected<void, Platform::DatabaseError> &result,
                                   const FailedWrites &failed)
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

    if (result && failed.indices.isEmpty()) {
        // Only when nothing failed is left does the next failure start the back-off afresh.
        if (m_retrying.isEmpty() && m_failedWrites.isEmpty())
            m_retryCount = 0;
        Q_EMIT flushFinished(true, QString());
        Q_EMIT rowsWritten(flush.ids, true, QString());
        releaseElsewhere(std::move(flush));
        return;
    }

    QList<FlushSource> failedSources;
    QList<RowWrite> failedLoose;
    if (!result) {
        failedSources = flush.sources;
        failedLoose = flush.loose;
    } else {
        // Only the records whose own writes failed go back; the others are stored.
        QSet<qsizetype> sources;
        QSet<qsizetype> looseIndices;
        for (qsizetype index : failed.indices) {
            const auto [source, looseIndex] = flush.origins.value(index, {-1, -1});
            if (source >= 0)
                sources.insert(source);
            if (looseIndex >= 0)
                looseIndices.insert(looseIndex);
        }
        for (qsizetype i = 0; i < flush.sources.size(); ++i) {
            if (sources.contains(i))
                failedSources.append(flush.sources.at(i));
        }
        for (qsizetype i = 0; i < flush.loose.size(); ++i) {
            if (looseIndices.contains(i))
                failedLoose.append(flush.loose.at(i));
        }
    }

    // The message names the statement, never the values bound to it.
    const QString message = result ? failed.message : result.error().message;
    qCWarning(lcStore).noquote() << "saving" << (failedSources.size() + failedLoose.size())
                                 << "records and writes failed, keeping them queued:" << message;
    requeue(failedSources);
    m_failedWrites.append(failedLoose);
    scheduleRetry();
    Q_EMIT flushFinished(false, message);
    Q_EMIT rowsWritten(flush.ids, false, message);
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
    QList<RowWrite> writes = record->rowWrites(fields);
    if (record->takeSaveHeldBack()) {
        qCWarning(lcStore).noquote() << "a record holding a value that cannot be encoded was destroyed; its changes"
                                     << "are lost";
        return;
    }
    runWrites({}, {}, std::move(writes), false);
}

void BatchSaveManager::discardQueued()
{
    m_batchTask.cancel();
    m_retryTask.cancel();
    m_retryCount = 0;
    if (!m_pendingSaves.isEmpty() || !m_failedWrites.isEmpty())
        qCWarning(lcStore) << "dropping" << m_pendingSaves.size() << "records and" << m_failedWrites.size()
                           << "writes that could not be saved";
    m_pendingSaves.clear();
    m_failedWrites.clear();
    m_retrying.clear();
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

namespace {

// The text of the last UPDATE or INSERT built on this thread, with the table and columns it
// was built for: a flush writes runs of rows of one shape, and each of them reuses the text.
struct StatementShape
{
    QString table;
    QStringList columns;
    QString sql;

    bool matches(const QString &otherTable, const QVariantMap &values) const
    {
        if (table != otherTable || columns.size() != values.size() || sql.isEmpty())
            return false;
        qsizetype i = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
            if (it.key() != columns.at(i))
                return false;
        }
        return true;
    }
    void remember(const QString &newTable, const QVariantMap &values, QString text)
    {
        table = newTable;
        columns = values.keys();
        sql = std::move(text);
    }
};

} // namespace

std::expected<void, Platform::DatabaseError> BatchSaveManager::execute(Platform::Transaction &transaction,
                                                                     const RowWrite &write)
{
    thread_local StatementShape lastUpdate;
    thread_local StatementShape lastInsert;
    const auto update = [&](const QVariantMap &changes) -> std::expected<void, Platform::DatabaseError> {
        if (changes.isEmpty())
            return {};
        if (!lastUpdate.matches(write.table, changes)) {
            QStringList assignments;
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                assignments.append(quoted(it.key()) + QLatin1String(" = ?"));
            lastUpdate.remember(write.table, changes,
                                QLatin1String("UPDATE ") + quoted(write.table) + QLatin1String(" SET ")
                                    + assignments.join(QLatin1String(", ")) + QLatin1String(" WHERE id = ?"));
        }
        QVariantList params;
        params.reserve(changes.size() + 1);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            params.append(it.value());
        params.append(write.id);
        transaction.setUpdatedColumns(write.table, lastUpdate.columns);
        return transaction.execute(lastUpdate.sql, params);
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
                QLatin1String("SELECT 1 FROM ") + quoted(write.table) + QLatin1String(" WHERE id = ?"), {write.id});
            if (!existing)
                return std::unexpected(existing.error());
            if (existing->has_value())
                return {};
        }
        if (write.row.isEmpty()) {
            return std::unexpected(
                Platform::DatabaseError{0, QStringLiteral("no columns to insert into %1").arg(write.table)});
        }
        if (!lastInsert.matches(write.table, write.row)) {
            QStringList columns;
            for (auto it = write.row.cbegin(); it != write.row.cend(); ++it)
                columns.append(quoted(it.key()));
            lastInsert.remember(write.table, write.row,
                                QLatin1String("INSERT INTO ") + quoted(write.table) + QLatin1String(" (")
                                    + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
                                    + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "))
                                    + QLatin1Char(')'));
        }
        QVariantList params;
        params.reserve(write.row.size());
        for (auto it = write.row.cbegin(); it != write.row.cend(); ++it)
            params.append(it.value());
        return transaction.execute(lastInsert.sql, params);
    }
    case RowWrite::Kind::Update:
        return update(write.changes);
    case RowWrite::Kind::Delete:
        return transaction.execute(QLatin1String("DELETE FROM ") + quoted(write.table) + QLatin1String(" WHERE id = ?"),
                                   {write.id});
    }
    return {};
}

} // namespace Vostrel
