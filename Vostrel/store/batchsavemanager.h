#pragma once

#include "Vostrel/store/batchsaveable.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <limits>

namespace Vostrel {

struct PendingSave
{
    BatchSaveable *object = nullptr;
    ChangeSet fields; // nullopt: write the whole record
};

// Queues changed records and writes them, after edits pause, as one SQLite transaction in
// a fixed table order. A flush whose transaction fails keeps its records queued and retries.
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
    void flush(QList<RowWrite> extraWrites = {});
    // Queues the records whole, flushes and waits for the write to finish (task modal close, quit).
    void saveNowAndWait(const QList<BatchSaveable *> &records);
    // Flushes everything and blocks until all transactions have finished (quit).
    void flushAndWait();

    bool hasUnsyncedChanges(const QString &id) const;

    // A record about to be destroyed: its pending save is written now so nothing is lost.
    void forget(BatchSaveable *record);

    const QList<PendingSave> &pendingSaves() const { return m_pendingSaves; }
    qint64 writeCount() const { return m_writeCount; }
    qint64 readWriteCount() const { return m_readWriteCount; }
    void setReadWriteCount(qint64 count) { m_readWriteCount = count; }
    bool isSaving(const QString &id) const { return m_savingIds.contains(id); }

Q_SIGNALS:
    // Emitted when a flush's transaction has finished, with its error when it failed.
    void flushFinished(bool ok, const QString &error);

private:
    void runWrites(QList<RowWrite> writes, QList<PendingSave> sources);

    QPointer<Platform::Database> m_database;
    QList<PendingSave> m_pendingSaves;
    QHash<QString, int> m_savingIds; // id -> number of running flushes writing it
    qint64 m_writeCount = 0;
    QHash<QString, qint64> m_writeCounts;
    qint64 m_readWriteCount = noMerge;
    Platform::TimerHandle m_batchTask;
    int m_retryCount = 0;
};

} // namespace Vostrel
