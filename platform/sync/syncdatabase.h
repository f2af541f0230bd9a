#pragma once

#include "platform/database.h"
#include "platform/rowcursor.h"
#include "platform/sync/crudtransaction.h"
#include "platform/sync/rejectedchange.h"
#include "platform/sync/syncconnector.h"
#include "platform/sync/syncschema.h"
#include "platform/sync/syncstatus.h"

#include <QtCore/QObject>

#include <expected>
#include <functional>
#include <memory>

namespace Platform {

// The local store of synchronised tables. Every local change to a table of the schema is
// recorded, in the same transaction, in an upload queue (insert -> put of the full row,
// update -> patch of the changed columns, delete -> delete), grouped by write transaction.
// While connected, the queue is handed to the connector and remote changes are downloaded
// into the tables, leaving alone rows that still have queued changes.
//
// Writes go through database() (one writer connection off the GUI thread). connect,
// disconnect and disconnectAndClear run in call order, each after the previous has finished.
// Used on the GUI thread.
class SyncDatabase : public QObject
{
    Q_OBJECT
public:
    // A relative `path` is placed in ApplicationPaths::dataFolder(); ":memory:" stays in memory.
    // `initialStatements` run once after the schema is in place.
    static std::expected<std::unique_ptr<SyncDatabase>, SyncError>
    open(const SyncSchema &schema, const QString &path, const QStringList &initialStatements = {});
    ~SyncDatabase() override;

    Database &database() const { return *m_database; }
    const SyncSchema &schema() const { return m_schema; }
    QString path() const;

    // Reads, queued behind the writes submitted before them. Rows come back detached.
    using RowsDone = std::function<void(std::expected<QList<RowCursor>, SyncError>)>;
    void getAllRows(const QString &sql, const QVariantList &params, QObject *context, RowsDone done);
    std::expected<QList<RowCursor>, SyncError> getAllRowsSync(const QString &sql, const QVariantList &params = {});

    // Maps every row on the caller's thread; a row `mapper` cannot read is left out.
    template<typename T, typename Mapper>
    void getAll(const QString &sql, const QVariantList &params, Mapper mapper, QObject *context,
                std::function<void(std::expected<QList<T>, SyncError>)> done)
    {
        getAllRows(sql, params, context,
                   [mapper = std::move(mapper), done = std::move(done)](std::expected<QList<RowCursor>, SyncError> rows) {
                       if (!rows) {
                           done(std::unexpected(rows.error()));
                           return;
                       }
                       QList<T> records;
                       records.reserve(rows->size());
                       for (const RowCursor &row : *rows) {
                           auto record = mapper(row);
                           if (record)
                               records.append(std::move(*record));
                       }
                       done(std::move(records));
                   });
    }

    SyncStatus currentStatus() const { return m_status; }

    // The upload queue.
    using TransactionDone = std::function<void(std::expected<std::optional<CrudTransaction>, SyncError>)>;
    using VoidDone = std::function<void(std::expected<void, SyncError>)>;
    void nextCrudTransaction(QObject *context, TransactionDone done);
    std::expected<std::optional<CrudTransaction>, SyncError> nextCrudTransactionSync();
    // The oldest queued transactions, whole and in queue order, as many as fit in `maxEntries`
    // entries; the first one is always taken, however large. Empty when nothing is queued.
    using TransactionsDone = std::function<void(std::expected<QList<CrudTransaction>, SyncError>)>;
    void nextCrudTransactions(qint64 maxEntries, QObject *context, TransactionsDone done);
    // Removes the transaction's entries (those up to its last client id) from the queue.
    void completeTransaction(const CrudTransaction &transaction, QObject *context, VoidDone done);
    std::expected<qint64, SyncError> queuedEntryCountSync();
    // Ids of `table` with changes waiting in the queue.
    std::expected<QStringList, SyncError> queuedIdsSync(const QString &table);

    // Parks an entry the backend refused for good; it is logged without the row's content.
    void rejectEntry(const CrudEntry &entry, const std::optional<QString> &code, const QString &message,
                     QObject *context, VoidDone done);
    std::expected<QList<RejectedChange>, SyncError> rejectedChangesSync();

    // Applies rows as they are on the backend, without queueing them for upload; rows with
    // queued or set-aside (sync_rejected) local changes are skipped. A row without "id" is
    // refused. Columns not in the schema are ignored. `deletedIds` are removed (unless they
    // have queued or set-aside changes).
    void applyRemoteRows(const QString &table, const QList<QJsonObject> &rows, const QStringList &deletedIds,
                         QObject *context, VoidDone done);

    // Connection. With nobody to connect as (credentials fail), the queue waits and the store
    // keeps working locally.
    void connect(std::shared_ptr<SyncConnector> connector, SyncConnectOptions options = {});
    void disconnect(VoidDone done = {});
    // Stops the connection, then empties every table (and, unless `soft`, the upload queue,
    // the download checkpoints and the sync status). `clearLocal` also empties local-only tables.
    // When the tables cannot be emptied, every table is dropped and the schema made anew (not
    // for a soft clear). When even that fails, `done` gets the error and the store refuses to
    // connect until a later clear succeeds: nobody else's changes go up under the old rows.
    void disconnectAndClear(bool clearLocal = true, bool soft = false, VoidDone done = {});
    // The last clear failed and no clear has succeeded since.
    bool clearFailed() const;
    bool isConnected() const { return m_status.connected; }

    // Runs an upload now (when connected and idle) instead of waiting for the throttle.
    void triggerUpload();
    // Runs a download now (when connected and idle).
    void triggerDownload();

Q_SIGNALS:
    void statusChanged(const Platform::SyncStatus &status);
    void changeRejected(const Platform::RejectedChange &change);

private:
    explicit SyncDatabase(SyncSchema schema, std::unique_ptr<Database> database);
    struct Impl;
    friend struct Impl;
    void setStatus(const SyncStatus &status);
    // applyRemoteRows that, with `storeCheckpoint`, also moves the table's download checkpoint.
    void applyRemoteRowsImpl(const QString &table, const QList<QJsonObject> &rows, const QStringList &deletedIds,
                             bool storeCheckpoint, QObject *context, VoidDone done);

    SyncSchema m_schema;
    std::unique_ptr<Database> m_database;
    SyncStatus m_status;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
