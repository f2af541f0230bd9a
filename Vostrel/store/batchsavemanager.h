#pragma once

#include "Vostrel/store/batchsaveable.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>
#include <limits>

namespace Vostrel {

struct PendingSave
{
    BatchSaveable *object = nullptr;
    ChangeSet fields; // nullopt: write the whole record
};

// Queues changed records and writes them, after edits pause, as one SQLite transaction in
// a fixed table order. A record whose write fails is kept queued and retried (2 s, 5 s, 10 s,
// 10 s, 10 s; after the last try it stays queued for the next flush), while every other
// record of the same flush is stored: one record that cannot be stored never holds back the
// others. What failed before is written in a transaction of its own, ahead of the fresh
// writes. Without a database, everything stays queued until setDatabase hands one over.
//
// Records call forget(this) FIRST THING in their destructor, while their members are still
// alive, so that what they still owe the database is written. Used on the GUI thread only.
class BatchSaveManager : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{500};
    static constexpr qint64 noMerge = std::numeric_limits<qint64>::max();
    static const QStringList tableOrder;

    static BatchSaveManager &shared();
    explicit BatchSaveManager(QObject *parent = nullptr);
    ~BatchSaveManager() override;

    void setDatabase(Platform::Database *database);
    Platform::Database *database() const { return m_database; }

    // `field` is the observer's backing name ("_title"); one leading "_" is dropped.
    void save(BatchSaveable *record, std::optional<QString> field = std::nullopt,
              std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // Writes everything queued now plus `extraWrites` (deletes and updates no record makes).
    void flush(QList<RowWrite> extraWrites = {});
    // Queues the records whole, flushes and blocks until that write has finished (task modal close).
    void saveNowAndWait(const QList<BatchSaveable *> &records);
    // Flushes everything and blocks until all transactions have finished (quit).
    void flushAndWait();

    bool hasUnsyncedChanges(const QString &id) const;

    // A record about to be destroyed: its pending save is written now so nothing is lost.
    void forget(BatchSaveable *record);
    // Drops everything queued or kept for a retry, unwritten: what a signed-out user left
    // behind must not be written under the next one. Running transactions finish.
    void discardQueued();

    // Runs one write inside a transaction: upsert (SELECT, then UPDATE `changes` or INSERT
    // `row`), update (nothing when `changes` is empty) or delete.
    static std::expected<void, Platform::DatabaseError> execute(Platform::Transaction &transaction,
                                                                const RowWrite &write);
    // Position of `table` in tableOrder; tables not listed come last.
    static qint64 tablePosition(const QString &table);

    // Writes of failed flushes whose records no longer exist, and failed extra writes; they
    // join the next flush.
    const QList<RowWrite> &failedWrites() const { return m_failedWrites; }
    int retryCount() const { return m_retryCount; }
    bool isRetryScheduled() const { return m_retryTask.isActive(); }
    static constexpr int maxRetries = 5;

    const QList<PendingSave> &pendingSaves() const { return m_pendingSaves; }
    qint64 writeCount() const { return m_writeCount; }
    qint64 readWriteCount() const { return m_readWriteCount; }
    void setReadWriteCount(qint64 count) { m_readWriteCount = count; }
    bool isSaving(const QString &id) const { return m_savingIds.contains(id); }

Q_SIGNALS:
    // Emitted when a flush's transaction has finished, with its error when it failed. A flush
    // that carries earlier failures runs (and reports) two transactions.
    void flushFinished(bool ok, const QString &error);
    // The same, with the ids of the rows that transaction wrote (or kept queued on failure),
    // so that the code that asked for a write can tell its user.
    void rowsWritten(const QStringList &ids, bool ok, const QString &error);

private:
    friend class BatchSaveable;

    // One queued record as a flush wrote it; kept until its transaction has finished so a
    // failure can put it back. `object` is cleared when the record is forgotten meanwhile.
    struct FlushSource
    {
        BatchSaveable *object = nullptr;
        ChangeSet fields;
        QList<RowWrite> writes;
    };
    struct RunningFlush
    {
        QList<FlushSource> sources;
        QList<RowWrite> loose; // extra and failed writes, tied to no living record
        QStringList ids;
        // For each write, in the order written: its index in sources and in loose (or -1).
        QList<std::pair<qsizetype, qsizetype>> origins;
    };
    // The writes a transaction could not store while it stored the others.
    struct FailedWrites
    {
        QList<qsizetype> indices;
        QString message;
    };

    void startFlush(QList<RowWrite> extraWrites, bool wait);
    void runWrites(QList<RowWrite> writes, QList<FlushSource> sources, QList<RowWrite> loose, bool wait);
    void finishFlush(quint64 flushId, const std::expected<void, Platform::DatabaseError> &result,
                     const FailedWrites &failed);
    void requeue(const QList<FlushSource> &sources);
    void scheduleRetry();
    // Drops every reference to `record` without writing it (last resort of ~BatchSaveable).
    void discard(BatchSaveable *record);
    static void discardEverywhere(BatchSaveable *record);

    QPointer<Platform::Database> m_database;
    QList<PendingSave> m_pendingSaves;
    QHash<QString, int> m_savingIds; // id -> number of running flushes writing it
    qint64 m_writeCount = 0;
    QHash<QString, qint64> m_writeCounts;
    qint64 m_readWriteCount = noMerge;
    Platform::TimerHandle m_batchTask;
    Platform::TimerHandle m_retryTask;
    int m_retryCount = 0;
    QList<RowWrite> m_failedWrites;
    QSet<const BatchSaveable *> m_retrying; // queued records that a failed flush put back
    QHash<quint64, RunningFlush> m_running;
    quint64 m_nextFlushId = 1;
};

} // namespace Vostrel
