#include "platform/sync/syncdatabase.h"

#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>

#include <deque>

Q_LOGGING_CATEGORY(lcSync, "platform.sync")

namespace Platform {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString sqlType(SyncColumnType type)
{
    switch (type) {
    case SyncColumnType::Text:
        return QStringLiteral("TEXT");
    case SyncColumnType::Integer:
        return QStringLiteral("INTEGER");
    case SyncColumnType::Real:
        return QStringLiteral("REAL");
    }
    return QStringLiteral("TEXT");
}

SyncError databaseError(const DatabaseError &error)
{
    return SyncError{SyncError::Kind::Database, error.message, std::nullopt, false};
}

// json_object('a', NEW."a", ...) over the id and every declared column.
QString jsonObjectOf(const SyncTable &table, const QString &row)
{
    QStringList parts;
    for (const SyncColumn &column : table.columns)
        parts << QStringLiteral("'%1', %2.%3").arg(column.name, row, quoted(column.name));
    return QStringLiteral("json_object(%1)").arg(parts.join(QStringLiteral(", ")));
}

QStringList triggerStatements(const SyncTable &table)
{
    const QString name = table.name;
    const QString when = QStringLiteral("WHEN (SELECT suppress FROM sync_flags) = 0");
    const QString insertCrud = QStringLiteral(
        "INSERT INTO sync_crud(tx_id, op, tbl, row_id, data) VALUES ((SELECT tx FROM sync_flags), ");
    QStringList statements;
    for (const char *kind : {"insert", "update", "delete"})
        statements << QStringLiteral("DROP TRIGGER IF EXISTS \"sync_%1_%2\"").arg(name, QLatin1String(kind));
    if (table.options.localOnly)
        return statements;

    statements << QStringLiteral("CREATE TRIGGER \"sync_%1_insert\" AFTER INSERT ON %2 %3 BEGIN %4'PUT', '%1', NEW.id, %5); END")
                      .arg(name, quoted(name), when, insertCrud, jsonObjectOf(table, QStringLiteral("NEW")));
    if (table.options.insertOnly)
        return statements;

    // Only the columns whose value changed go into the patch, in column order: an unchanged
    // column's key is NULL, which the database's changed_columns_json leaves out.
    QStringList pairs;
    for (const SyncColumn &column : table.columns)
        pairs << QStringLiteral("CASE WHEN NEW.%1 IS OLD.%1 THEN NULL ELSE '%2' END, NEW.%1")
                     .arg(quoted(column.name), column.name);
    const QString patch = QStringLiteral("changed_columns_json(%1)").arg(pairs.join(QStringLiteral(", ")));
    QString updateWhen = when;
    if (table.options.ignoreEmptyUpdates && !table.columns.isEmpty()) {
        QStringList changed;
        for (const SyncColumn &column : table.columns)
            changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(quoted(column.name));
        updateWhen += QStringLiteral(" AND (%1)").arg(changed.join(QStringLiteral(" OR ")));
    }
    statements << QStringLiteral("CREATE TRIGGER \"sync_%1_update\" AFTER UPDATE ON %2 %3 BEGIN %4'PATCH', '%1', NEW.id, %5); END")
                      .arg(name, quoted(name), updateWhen, insertCrud, patch);
    statements << QStringLiteral("CREATE TRIGGER \"sync_%1_delete\" AFTER DELETE ON %2 %3 BEGIN %4'DELETE', '%1', OLD.id, NULL); END")
                      .arg(name, quoted(name), when, insertCrud);
    return statements;
}

std::expected<void, DatabaseError> createSchema(Transaction &tx, const SyncSchema &schema)
{
    const QStringList internal = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_crud(id INTEGER PRIMARY KEY AUTOINCREMENT, tx_id INTEGER NOT NULL, "
                       "op TEXT NOT NULL, tbl TEXT NOT NULL, row_id TEXT NOT NULL, data TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sync_crud_row ON sync_crud(tbl, row_id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_flags(id INTEGER PRIMARY KEY CHECK (id = 1), tx INTEGER NOT NULL, "
                       "suppress INTEGER NOT NULL)"),
        QStringLiteral("INSERT OR IGNORE INTO sync_flags(id, tx, suppress) VALUES (1, 0, 0)"),
        // A crash can never leave downloads switched on: the flag only changes inside transactions.
        QStringLiteral("UPDATE sync_flags SET suppress = 0"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_state(key TEXT PRIMARY KEY NOT NULL, value TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_checkpoints(tbl TEXT PRIMARY KEY NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_rejected(id INTEGER PRIMARY KEY AUTOINCREMENT, tbl TEXT NOT NULL, "
                       "row_id TEXT NOT NULL, op TEXT NOT NULL, code TEXT, message TEXT NOT NULL, data TEXT, "
                       "rejected_at TEXT NOT NULL)"),
        // Downloads look a row up here before they touch it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS sync_rejected_row ON sync_rejected(tbl, row_id)"),
    };
    for (const QString &sql : internal) {
        if (auto done = tx.execute(sql); !done)
            return done;
    }
    for (const SyncTable &table : schema.tables()) {
        QStringList columns{QStringLiteral("id TEXT PRIMARY KEY NOT NULL")};
        for (const SyncColumn &column : table.columns)
            columns << quoted(column.name) + QLatin1Char(' ') + sqlType(column.type);
        if (auto done = tx.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2)")
                                       .arg(quoted(table.name), columns.join(QStringLiteral(", "))));
            !done)
            return done;
        // Columns declared after the table was first made.
        QStringList existing;
        if (auto done = tx.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name},
                                 [&](const RowCursor &row) { existing << row.value(u"name").toString(); });
            !done)
            return done;
        for (const SyncColumn &column : table.columns) {
            if (existing.contains(column.name))
                continue;
            if (auto done = tx.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                           .arg(quoted(table.name), quoted(column.name), sqlType(column.type)));
                !done)
                return done;
        }
        for (const SyncIndex &index : table.indexes) {
            QStringList indexColumns;
            for (const SyncIndexColumn &column : index.columns)
                indexColumns << quoted(column.name) + (column.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
            if (auto done = tx.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1__%2\" ON %3(%4)")
                                           .arg(table.name, index.name, quoted(table.name),
                                                indexColumns.join(QStringLiteral(", "))));
                !done)
                return done;
        }
        for (const QString &sql : triggerStatements(table)) {
            if (auto done = tx.execute(sql); !done)
                return done;
        }
    }
    return {};
}

QVariant sqlValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)) && qAbs(number) < 9.0e15)
            return qint64(number);
        return number;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

std::optional<UpdateType> updateTypeFromName(const QString &name)
{
    if (name == QLatin1String("PUT"))
        return UpdateType::Put;
    if (name == QLatin1String("PATCH"))
        return UpdateType::Patch;
    if (name == QLatin1String("DELETE"))
        return UpdateType::Delete;
    return std::nullopt;
}

// Queued entries read by `sql` (selecting id, tx_id, op, tbl, row_id and data), in its order.
std::expected<QList<CrudEntry>, DatabaseError> readEntries(Transaction &tx, const QString &sql, const QVariantList &params)
{
    QList<CrudEntry> entries;
    QString broken;
    auto read = tx.query(sql, params, [&](const RowCursor &row) {
        CrudEntry entry;
        entry.clientId = row.value(u"id").toLongLong();
        entry.transactionId = row.value(u"tx_id").toLongLong();
        entry.table = row.value(u"tbl").toString();
        entry.id = row.value(u"row_id").toString();
        const auto op = updateTypeFromName(row.value(u"op").toString());
        entry.op = op.value_or(UpdateType::Put);
        const QVariant data = row.value(u"data");
        if (!data.isNull()) {
            const QJsonDocument document = QJsonDocument::fromJson(data.toString().toUtf8());
            if (!document.isObject() && broken.isEmpty())
                broken = QStringLiteral("queued entry %1 holds no JSON object").arg(entry.clientId);
            entry.opData = document.object();
        }
        if (!op && broken.isEmpty())
            broken = QStringLiteral("queued entry %1 has an unknown operation").arg(entry.clientId);
        entries.append(std::move(entry));
    });
    if (!read)
        return std::unexpected(read.error());
    if (!broken.isEmpty())
        qCWarning(lcSync) << broken;
    return entries;
}

// The oldest queued transaction.
std::expected<std::optional<CrudTransaction>, DatabaseError> readNextTransaction(Transaction &tx)
{
    auto first = tx.queryInt64(QStringLiteral("SELECT tx_id FROM sync_crud ORDER BY id LIMIT 1"));
    if (!first)
        return std::unexpected(first.error());
    if (!*first)
        return std::optional<CrudTransaction>{};
    auto entries = readEntries(tx, QStringLiteral("SELECT id, tx_id, op, tbl, row_id, data FROM sync_crud WHERE tx_id = ? ORDER BY id"),
                               {**first});
    if (!entries)
        return std::unexpected(entries.error());
    return std::optional<CrudTransaction>(CrudTransaction{**first, std::move(*entries)});
}

// The oldest whole transactions that fit in `maxEntries` entries; at least the oldest one.
std::expected<QList<CrudTransaction>, DatabaseError> readTransactions(Transaction &tx, qint64 maxEntries)
{
    auto entries = readEntries(tx, QStringLiteral("SELECT id, tx_id, op, tbl, row_id, data FROM sync_crud ORDER BY id LIMIT ?"),
                               {std::max<qint64>(1, maxEntries) + 1});
    if (!entries)
        return std::unexpected(entries.error());
    const bool more = entries->size() > std::max<qint64>(1, maxEntries);
    QList<CrudTransaction> transactions;
    for (CrudEntry &entry : *entries) {
        if (transactions.isEmpty() || transactions.last().transactionId != entry.transactionId)
            transactions.append(CrudTransaction{entry.transactionId, {}});
        transactions.last().crud.append(std::move(entry));
    }
    if (more)
        transactions.removeLast(); // it may go on beyond what was read
    if (transactions.isEmpty() && more) {
        // The oldest transaction alone is larger than the limit: it goes whole all the same.
        auto oldest = readNextTransaction(tx);
        if (!oldest)
            return std::unexpected(oldest.error());
        if (*oldest)
            transactions.append(std::move(**oldest));
    }
    return transactions;
}

// Empties the given tables (and, unless `soft`, the upload queue and what was set aside)
// without queueing anything for upload.
std::expected<void, DatabaseError> clearTables(Transaction &tx, const QStringList &tables, bool soft)
{
    if (auto result = tx.execute(QStringLiteral("UPDATE sync_flags SET suppress = 1")); !result)
        return result;
    for (const QString &table : tables) {
        if (auto result = tx.execute(QStringLiteral("DELETE FROM %1").arg(quoted(table))); !result)
            return result;
    }
    // Everything is downloaded again at the next connection.
    QStringList internal{QStringLiteral("sync_checkpoints"), QStringLiteral("sync_state")};
    if (!soft)
        internal << QStringLiteral("sync_crud") << QStringLiteral("sync_rejected");
    for (const QString &table : internal) {
        if (auto result = tx.execute(QStringLiteral("DELETE FROM %1").arg(table)); !result)
            return result;
    }
    return tx.execute(QStringLiteral("UPDATE sync_flags SET suppress = 0"));
}

// Drops every table, view and trigger of the file and declares the schema anew: the way out
// when a clear cannot empty the tables.
std::expected<void, DatabaseError> rebuildSchema(Transaction &tx, const SyncSchema &schema)
{
    QList<std::pair<QString, QString>> objects;
    if (auto listed = tx.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                               {}, [&](const RowCursor &row) {
                                   objects.append({row.value(u"type").toString(), row.value(u"name").toString()});
                               });
        !listed)
        return listed;
    // Triggers first: dropping their table takes them along, after which the name is gone.
    std::stable_sort(objects.begin(), objects.end(), [](const auto &a, const auto &b) {
        return (a.first == QLatin1String("trigger")) > (b.first == QLatin1String("trigger"));
    });
    for (const auto &[type, name] : objects) {
        if (auto dropped = tx.execute(QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quoted(name))); !dropped)
            return dropped;
    }
    return createSchema(tx, schema);
}

} // namespace

struct SyncDatabase::Impl
{
    SyncDatabase *q;

    // Connect, disconnect and clear run one after the other, in call order.
    std::deque<std::function<void(std::function<void()>)>> lifecycle;
    bool lifecycleRunning = false;

    // The connection.
    quint64 generation = 0; // bumped by every disconnect: callbacks of an older one do nothing
    bool wantConnected = false;
    std::shared_ptr<SyncConnector> connector;
    SyncConnectOptions options;
    std::optional<SyncCredentials> credentials;
    std::unique_ptr<BackendClient> backend;
    std::chrono::milliseconds credentialsDelay{0};

    bool busy = false; // an upload or a download is running
    bool uploadWanted = false;
    bool uploadPosted = false;
    bool downloadPosted = false;
    bool downloadWanted = false;
    std::optional<std::chrono::nanoseconds> lastUploadStart;
    TimerHandle uploadTimer;
    TimerHandle downloadTimer;
    TimerHandle credentialsTimer;
    std::chrono::milliseconds uploadDelay{0};
    QHash<qint64, int> attempts; // transaction id -> failed upload runs
    int completedInRun = 0;

    // Whether a write transaction added to the upload queue is read back after it, from the
    // queue itself: tables named by statements prepared earlier (and reused from the statement
    // cache) are not reported by the database.
    qint64 lastCrudId = 0; // the newest queued entry seen
    bool crudCheckRunning = false;
    bool crudRecheck = false;
    bool clearFailed = false;

    explicit Impl(SyncDatabase *owner) : q(owner) {}

    void enqueue(std::function<void(std::function<void()>)> op)
    {
        lifecycle.push_back(std::move(op));
        runLifecycle();
    }

    void runLifecycle()
    {
        if (lifecycleRunning || lifecycle.empty())
            return;
        lifecycleRunning = true;
        auto op = std::move(lifecycle.front());
        lifecycle.pop_front();
        QPointer<SyncDatabase> guard(q);
        op([this, guard] {
            if (!guard)
                return;
            lifecycleRunning = false;
            runLifecycle();
        });
    }

    void stopConnection()
    {
        ++generation;
        wantConnected = false;
        connector.reset();
        credentials.reset();
        backend.reset();
        uploadTimer.cancel();
        downloadTimer.cancel();
        credentialsTimer.cancel();
        busy = false;
        uploadWanted = downloadWanted = false;
        attempts.clear();
        SyncStatus status = q->m_status;
        status.connected = status.connecting = status.uploading = status.downloading = false;
        q->setStatus(status);
    }

    void fetchCredentials(std::function<void()> whenDone)
    {
        const quint64 gen = generation;
        SyncStatus status = q->m_status;
        status.connecting = true;
        q->setStatus(status);
        connector->fetchCredentials(q, [this, gen, whenDone](std::expected<SyncCredentials, SyncError> result) {
            if (gen != generation) {
                if (whenDone)
                    whenDone();
                return;
            }
            SyncStatus status = q->m_status;
            status.connecting = false;
            if (!result) {
                // Nobody signed in or the backend unreachable: keep working locally, ask again later.
                qCInfo(lcSync) << "no credentials for the sync service:" << result.error().message;
                status.connected = false;
                status.downloadError = result.error();
                q->setStatus(status);
                credentialsDelay = credentialsDelay.count() == 0 ? options.retryDelay
                                                                 : std::min(credentialsDelay * 2, options.maxRetryDelay);
                credentialsTimer = Clock::current().schedule(credentialsDelay, q, [this, gen] {
                    if (gen == generation && wantConnected)
                        fetchCredentials({});
                });
                if (whenDone)
                    whenDone();
                return;
            }
            credentialsDelay = std::chrono::milliseconds(0);
            credentials = *result;
            backend = std::make_unique<BackendClient>(QUrl(credentials->endpoint), credentials->apiKey);
            backend->setTimeout(options.requestTimeout);
            backend->setSession(BackendSession{credentials->token, credentials->userId.value_or(QString())});
            status.connected = true;
            status.downloadError.reset();
            q->setStatus(status);
            qCInfo(lcSync) << "connected to the sync service";
            requestDownload();
            requestUpload(true);
            if (whenDone)
                whenDone();
        });
    }

    // --- Scheduling ---------------------------------------------------------------------

    // A write transaction has started; once it is over, a grown queue wakes the uploader.
    void noteWrite()
    {
        if (crudCheckRunning) {
            crudRecheck = true;
            return;
        }
        crudCheckRunning = true;
        crudRecheck = false;
        auto newest = std::make_shared<qint64>(0);
        // Reads run on the writer's queue, behind the transaction that announced itself.
        q->m_database->read(
            [newest](Transaction &tx) -> std::expected<void, DatabaseError> {
                auto value = tx.queryInt64(QStringLiteral("SELECT max(id) FROM sync_crud"));
                if (!value)
                    return std::unexpected(value.error());
                *newest = value->value_or(0);
                return {};
            },
            q, [this, newest](std::expected<void, DatabaseError> result) {
                crudCheckRunning = false;
                // Any other newest entry (ids start over after a rebuilt schema) is news.
                if (result && *newest != lastCrudId) {
                    lastCrudId = *newest;
                    if (*newest > 0)
                        requestUpload();
                }
                if (crudRecheck)
                    noteWrite();
            });
    }

    void requestUpload(bool now = false)
    {
        if (!credentials || !connector)
            return; // the queue waits for a connection
        if (busy) {
            uploadWanted = true;
            return;
        }
        if (uploadTimer.isActive() || uploadPosted)
            return;
        std::chrono::milliseconds delay{0};
        if (!now && lastUploadStart) {
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::current().monotonic() - *lastUploadStart);
            if (since < options.crudThrottle)
                delay = options.crudThrottle - since;
        }
        const quint64 gen = generation;
        if (delay.count() == 0) {
            uploadPosted = true;
            QMetaObject::invokeMethod(q, [this, gen] {
                uploadPosted = false;
                if (gen == generation)
                    runUpload();
            }, Qt::QueuedConnection);
            return;
        }
        uploadTimer = Clock::current().schedule(delay, q, [this, gen] {
            if (gen == generation)
                runUpload();
        });
    }

    void requestDownload()
    {
        if (!credentials)
            return;
        if (busy) {
            downloadWanted = true;
            return;
        }
        if (downloadPosted)
            return;
        const quint64 gen = generation;
        downloadTimer.cancel();
        downloadPosted = true;
        QMetaObject::invokeMethod(q, [this, gen] {
            downloadPosted = false;
            if (gen == generation)
                runDownload();
        }, Qt::QueuedConnection);
    }

    void scheduleNextPeriodicDownload()
    {
        const quint64 gen = generation;
        downloadTimer.cancel();
        downloadTimer = Clock::current().schedule(options.downloadInterval, q, [this, gen] {
            if (gen == generation)
                requestDownload();
        });
    }

    void finishJob()
    {
        busy = false;
        if (downloadWanted) {
            downloadWanted = false;
            requestDownload();
        } else if (uploadWanted) {
            uploadWanted = false;
            requestUpload();
        }
    }

    // --- Upload -------------------------------------------------------------------------

    void runUpload()
    {
        if (!credentials || !connector)
            return;
        if (busy) {
            uploadWanted = true;
            return;
        }
        auto queued = q->queuedEntryCountSync();
        if (!queued || *queued == 0)
            return;
        busy = true;
        completedInRun = 0;
        lastUploadStart = Clock::current().monotonic();
        const quint64 gen = generation;
        SyncStatus status = q->m_status;
        status.uploading = true;
        q->setStatus(status);
        std::shared_ptr<SyncConnector> running = connector;
        running->uploadQueuedChanges(*q, q, [this, gen, running](std::expected<void, SyncError> result) {
            if (gen != generation)
                return;
            SyncStatus status = q->m_status;
            status.uploading = false;
            if (result) {
                status.uploadError.reset();
                q->setStatus(status);
                uploadDelay = std::chrono::milliseconds(0);
                const bool completed = completedInRun > 0;
                busy = false;
                auto remaining = q->queuedEntryCountSync();
                const bool more = remaining && *remaining > 0;
                if (more && completed) {
                    // A long queue drains run after run; the download waits for the end of it
                    // (unless its own timer asked for one meanwhile).
                    if (downloadWanted) {
                        downloadWanted = false;
                        requestDownload();
                    }
                    uploadWanted = false;
                    requestUpload(true);
                    return;
                }
                if (more)
                    uploadWanted = true;
                if (completed)
                    downloadWanted = true;
                finishJob();
                return;
            }
            status.uploadError = result.error();
            q->setStatus(status);
            handleUploadFailure(result.error());
        });
    }

    void handleUploadFailure(const SyncError &error)
    {
        qCWarning(lcSync) << "upload failed:" << error.message << (error.code ? *error.code : QString());
        const quint64 gen = generation;
        // Only the backend's own answer about the changes counts as a try; a backend that
        // cannot be reached or fails on its side, and a local hiccup, are waited out.
        const bool counts = error.kind == SyncError::Kind::Connector && !error.unreachable;
        auto next = counts ? q->nextCrudTransactionSync() : std::expected<std::optional<CrudTransaction>, SyncError>{};
        if (counts && next && *next) {
            const CrudTransaction &transaction = **next;
            const int tries = ++attempts[transaction.transactionId];
            if (tries >= options.maxUploadAttempts) {
                // It will not go through: park it where it can be seen and let the rest move on.
                qCWarning(lcSync) << "parking a queued transaction after" << tries << "failed uploads";
                attempts.remove(transaction.transactionId);
                parkTransaction(transaction, error, [this, gen] {
                    if (gen != generation)
                        return;
                    busy = false;
                    uploadDelay = std::chrono::milliseconds(0);
                    uploadWanted = true;
                    finishJob();
                });
                return;
            }
        }
        uploadDelay = uploadDelay.count() == 0 ? options.retryDelay : std::min(uploadDelay * 2, options.maxRetryDelay);
        busy = false;
        const bool download = downloadWanted;
        downloadWanted = false;
        uploadWanted = false;
        uploadTimer.cancel();
        uploadTimer = Clock::current().schedule(uploadDelay, q, [this, gen] {
            if (gen == generation)
                runUpload();
        });
        if (download)
            requestDownload();
    }

    void parkTransaction(const CrudTransaction &transaction, const SyncError &error, std::function<void()> then)
    {
        const QString message = QStringLiteral("gave up after %1 failed uploads: %2").arg(options.maxUploadAttempts).arg(error.message);
        const QString now = Clock::current().now().iso8601String();
        const qint64 last = transaction.lastClientId();
        const QList<CrudEntry> entries = transaction.crud;
        const std::optional<QString> code = error.code;
        auto parked = std::make_shared<QList<RejectedChange>>();
        q->m_database->writeTransaction(
            [entries, message, now, last, code, parked](Transaction &tx) -> std::expected<void, DatabaseError> {
                for (const CrudEntry &entry : entries) {
                    const QVariant data = entry.opData
                        ? QVariant(QString::fromUtf8(QJsonDocument(*entry.opData).toJson(QJsonDocument::Compact)))
                        : QVariant();
                    if (auto done = tx.execute(QStringLiteral("INSERT INTO sync_rejected(tbl, row_id, op, code, message, data, rejected_at) "
                                                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                               {entry.table, entry.id, updateTypeName(entry.op),
                                                code ? QVariant(*code) : QVariant(), message, data, now});
                        !done)
                        return done;
                    parked->append(RejectedChange{tx.lastInsertRowId(), entry.table, entry.id, entry.op, code, message,
                                                  Date::parseISO8601(now).value_or(Date())});
                }
                return tx.execute(QStringLiteral("DELETE FROM sync_crud WHERE id <= ?"), {last});
            },
            q, [this, parked, then](std::expected<void, DatabaseError> result) {
                if (!result)
                    qCWarning(lcSync) << "could not park a failing transaction:" << result.error().message;
                else
                    for (const RejectedChange &change : *parked)
                        Q_EMIT q->changeRejected(change);
                then();
            });
    }

    // --- Download -----------------------------------------------------------------------

    struct DownloadRun
    {
        QStringList tables;
        int next = 0;
        quint64 generation = 0;
    };

    void runDownload()
    {
        if (!credentials || !backend)
            return;
        if (busy) {
            downloadWanted = true;
            return;
        }
        busy = true;
        SyncStatus status = q->m_status;
        status.downloading = true;
        q->setStatus(status);
        auto run = std::make_shared<DownloadRun>();
        run->generation = generation;
        for (const SyncTable &table : q->m_schema.tables()) {
            if (!table.options.localOnly)
                run->tables << table.name;
        }
        downloadNextTable(run);
    }

    void finishDownload(const std::shared_ptr<DownloadRun> &run, std::optional<SyncError> error)
    {
        if (run->generation != generation)
            return;
        SyncStatus status = q->m_status;
        status.downloading = false;
        if (error) {
            qCWarning(lcSync) << "download failed:" << error->message;
            status.downloadError = error;
            q->setStatus(status);
            busy = false;
            scheduleNextPeriodicDownload();
            finishJob();
            return;
        }
        // Every completed download gets a time of its own, which is what tells readers to re-read.
        Date now = Clock::current().now();
        if (q->m_status.lastSyncedAt && now <= *q->m_status.lastSyncedAt)
            now = q->m_status.lastSyncedAt->addingMicroseconds(1);
        const quint64 gen = generation;
        q->m_database->writeTransaction(
            [iso = now.iso8601String()](Transaction &tx) -> std::expected<void, DatabaseError> {
                if (auto done = tx.execute(QStringLiteral("INSERT OR REPLACE INTO sync_state(key, value) VALUES ('last_synced_at', ?)"), {iso}); !done)
                    return done;
                return tx.execute(QStringLiteral("INSERT OR REPLACE INTO sync_state(key, value) VALUES ('has_synced', '1')"));
            },
            q, [this, gen, now](std::expected<void, DatabaseError> result) {
                if (gen != generation)
                    return;
                SyncStatus status = q->m_status;
                status.downloading = false;
                if (!result) {
                    status.downloadError = databaseError(result.error());
                } else {
                    status.downloadError.reset();
                    status.lastSyncedAt = now;
                    status.hasSynced = true;
                }
                q->setStatus(status);
                busy = false;
                scheduleNextPeriodicDownload();
                finishJob();
            });
    }

    void downloadNextTable(const std::shared_ptr<DownloadRun> &run)
    {
        if (run->generation != generation)
            return;
        if (run->next >= run->tables.size()) {
            finishDownload(run, std::nullopt);
            return;
        }
        const QString table = run->tables.at(run->next++);
        std::optional<QString> checkpoint;
        if (auto rows = q->getAllRowsSync(QStringLiteral("SELECT updated_at FROM sync_checkpoints WHERE tbl = ?"), {table});
            rows && !rows->isEmpty())
            checkpoint = rows->first().value(u"updated_at").toString();
        QList<BackendFilter> filters;
        if (checkpoint)
            filters << BackendFilter{QStringLiteral("updated_at"), BackendFilter::Op::Gte, {*checkpoint}};
        backend->select(table, filters, q,
                        [this, run, table](std::expected<QJsonArray, BackendError> rows) {
                            if (run->generation != generation)
                                return;
                            if (!rows) {
                                finishDownload(run, SyncError{SyncError::Kind::Backend, rows.error().description(),
                                                              rows.error().code, rows.error().kind != BackendError::Kind::Rest && rows.error().kind != BackendError::Kind::Http});
                                return;
                            }
                            // The ids the backend still has, so rows another device deleted go here too.
                            backend->select(table, {}, q,
                                            [this, run, table, changed = *rows](std::expected<QJsonArray, BackendError> ids) {
                                                if (run->generation != generation)
                                                    return;
                                                if (!ids) {
                                                    finishDownload(run, SyncError{SyncError::Kind::Backend, ids.error().description(),
                                                                                  ids.error().code, true});
                                                    return;
                                                }
                                                applyDownloaded(run, table, changed, *ids);
                                            },
                                            QStringLiteral("id"));
                        },
                        QStringLiteral("*"), QStringLiteral("updated_at.asc"));
    }

    void applyDownloaded(const std::shared_ptr<DownloadRun> &run, const QString &table, const QJsonArray &changed,
                         const QJsonArray &remoteIds)
    {
        QList<QJsonObject> rows;
        for (const QJsonValue &value : changed)
            rows << value.toObject();
        QSet<QString> remote;
        for (const QJsonValue &value : remoteIds)
            remote.insert(value.toObject().value(QLatin1String("id")).toString());
        QStringList gone;
        if (auto local = q->getAllRowsSync(QStringLiteral("SELECT id FROM %1").arg(quoted(table))); local) {
            for (const RowCursor &row : *local) {
                const QString id = row.value(u"id").toString();
                if (!remote.contains(id))
                    gone << id;
            }
        }
        q->applyRemoteRowsImpl(table, rows, gone, true, q, [this, run](std::expected<void, SyncError> result) {
            if (run->generation != generation)
                return;
            if (!result) {
                finishDownload(run, result.error());
                return;
            }
            downloadNextTable(run);
        });
    }
};

SyncDatabase::SyncDatabase(SyncSchema schema, std::unique_ptr<Database> database)
    : m_schema(std::move(schema)), m_database(std::move(database)), d(std::make_unique<Impl>(this))
{
    qRegisterMetaType<Platform::SyncStatus>();
}

SyncDatabase::~SyncDatabase()
{
    d->stopConnection();
    m_database->waitForIdle();
}

std::expected<std::unique_ptr<SyncDatabase>, SyncError> SyncDatabase::open(const SyncSchema &schema, const QString &path,
                                                                           const QStringList &initialStatements)
{
    if (auto invalid = schema.validate())
        return std::unexpected(SyncError{SyncError::Kind::InvalidData, invalid->message, std::nullopt, false});
    QString file = path;
    if (path != QLatin1String(":memory:") && QFileInfo(path).isRelative()) {
        const QString folder = ApplicationPaths::dataFolder();
        QDir().mkpath(folder);
        file = QDir(folder).filePath(path);
    }
    auto database = Database::open(file);
    if (!database)
        return std::unexpected(databaseError(database.error()));
    auto created = (*database)->writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
        if (auto done = createSchema(tx, schema); !done)
            return done;
        for (const QString &sql : initialStatements) {
            if (auto done = tx.execute(sql); !done)
                return done;
        }
        return {};
    });
    if (!created)
        return std::unexpected(databaseError(created.error()));
    std::unique_ptr<SyncDatabase> result(new SyncDatabase(schema, std::move(*database)));
    // Every write transaction gets the next number; the queue triggers file their entries under
    // it. It also announces itself, so that whatever it queues wakes the uploader. The news goes
    // through the database object, which outlives every job of its worker.
    Database *raw = result->m_database.get();
    QPointer<SyncDatabase> self(result.get());
    // What the triggers file, for bulk writes that log their changes themselves.
    ChangeLog log;
    for (const SyncTable &table : schema.tables()) {
        if (table.options.localOnly)
            continue;
        const bool all = !table.options.insertOnly;
        ChangeLog::Table logged{table.name, table.columnNames(), true, all, all,
                                table.options.ignoreEmptyUpdates && !table.columns.isEmpty()};
        log.tables << logged;
        log.triggers << QStringLiteral("sync_%1_insert").arg(table.name);
        if (all)
            log.triggers << QStringLiteral("sync_%1_update").arg(table.name) << QStringLiteral("sync_%1_delete").arg(table.name);
    }
    log.stateSql = QStringLiteral("SELECT tx, suppress = 0 FROM sync_flags");
    log.insertSql = QStringLiteral("INSERT INTO sync_crud(tx_id, op, tbl, row_id, data) VALUES (?, ?, ?, ?, ?)");
    raw->setChangeLog(std::move(log));
    raw->setWritePrologue([raw, self](Transaction &tx) {
        QMetaObject::invokeMethod(raw, [self] {
            if (self)
                self->d->noteWrite();
        }, Qt::QueuedConnection);
        return tx.execute(QStringLiteral("UPDATE sync_flags SET tx = tx + 1"));
    });
    if (auto newest = result->getAllRowsSync(QStringLiteral("SELECT coalesce(max(id), 0) AS newest FROM sync_crud")); newest && !newest->isEmpty())
        result->d->lastCrudId = newest->first().value(u"newest").toLongLong();
    auto state = result->getAllRowsSync(QStringLiteral("SELECT key, value FROM sync_state"));
    if (!state)
        return std::unexpected(state.error());
    for (const RowCursor &row : *state) {
        const QString key = row.value(u"key").toString();
        if (key == QLatin1String("last_synced_at")) {
            if (auto date = Date::parseISO8601(row.value(u"value").toString()))
                result->m_status.lastSyncedAt = *date;
        } else if (key == QLatin1String("has_synced")) {
            result->m_status.hasSynced = row.value(u"value").toString() == QLatin1String("1");
        }
    }
    return result;
}

QString SyncDatabase::path() const
{
    return m_database->path();
}

void SyncDatabase::setStatus(const SyncStatus &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

void SyncDatabase::getAllRows(const QString &sql, const QVariantList &params, QObject *context, RowsDone done)
{
    auto rows = std::make_shared<QList<RowCursor>>();
    m_database->read(
        [sql, params, rows](Transaction &tx) {
            return tx.query(sql, params, [&](const RowCursor &row) { rows->append(row.detached()); });
        },
        context, [rows, done = std::move(done)](std::expected<void, DatabaseError> result) {
            if (!result) {
                done(std::unexpected(databaseError(result.error())));
                return;
            }
            done(std::move(*rows));
        });
}

std::expected<QList<RowCursor>, SyncError> SyncDatabase::getAllRowsSync(const QString &sql, const QVariantList &params)
{
    QList<RowCursor> rows;
    auto result = m_database->readSync([&](Transaction &tx) {
        return tx.query(sql, params, [&](const RowCursor &row) { rows.append(row.detached()); });
    });
    if (!result)
        return std::unexpected(databaseError(result.error()));
    return rows;
}

void SyncDatabase::nextCrudTransaction(QObject *context, TransactionDone done)
{
    auto transaction = std::make_shared<std::optional<CrudTransaction>>();
    m_database->read(
        [transaction](Transaction &tx) -> std::expected<void, DatabaseError> {
            auto next = readNextTransaction(tx);
            if (!next)
                return std::unexpected(next.error());
            *transaction = std::move(*next);
            return {};
        },
        context, [transaction, done = std::move(done)](std::expected<void, DatabaseError> result) {
            if (!result) {
                done(std::unexpected(databaseError(result.error())));
                return;
            }
            done(std::move(*transaction));
        });
}

std::expected<std::optional<CrudTransaction>, SyncError> SyncDatabase::nextCrudTransactionSync()
{
    std::optional<CrudTransaction> transaction;
    auto result = m_database->readSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
        auto next = readNextTransaction(tx);
        if (!next)
            return std::unexpected(next.error());
        transaction = std::move(*next);
        return {};
    });
    if (!result)
        return std::unexpected(databaseError(result.error()));
    return transaction;
}

void SyncDatabase::nextCrudTransactions(qint64 maxEntries, QObject *context, TransactionsDone done)
{
    auto transactions = std::make_shared<QList<CrudTransaction>>();
    m_database->read(
        [transactions, maxEntries](Transaction &tx) -> std::expected<void, DatabaseError> {
            auto read = readTransactions(tx, maxEntries);
            if (!read)
                return std::unexpected(read.error());
            *transactions = std::move(*read);
            return {};
        },
        context, [transactions, done = std::move(done)](std::expected<void, DatabaseError> result) {
            if (!result) {
                done(std::unexpected(databaseError(result.error())));
                return;
            }
            done(std::move(*transactions));
        });
}

void SyncDatabase::completeTransaction(const CrudTransaction &transaction, QObject *context, VoidDone done)
{
    const qint64 last = transaction.lastClientId();
    const qint64 txId = transaction.transactionId;
    QPointer<SyncDatabase> self(this);
    m_database->writeTransaction(
        [last](Transaction &tx) { return tx.execute(QStringLiteral("DELETE FROM sync_crud WHERE id <= ?"), {last}); },
        context, [self, txId, done = std::move(done)](std::expected<void, DatabaseError> result) {
            if (self && result) {
                self->d->attempts.remove(txId);
                ++self->d->completedInRun;
            }
            if (!done)
                return;
            if (!result)
                done(std::unexpected(databaseError(result.error())));
            else
                done({});
        });
}

std::expected<qint64, SyncError> SyncDatabase::queuedEntryCountSync()
{
    std::optional<qint64> count;
    auto result = m_database->readSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
        auto value = tx.queryInt64(QStringLiteral("SELECT count(*) FROM sync_crud"));
        if (!value)
            return std::unexpected(value.error());
        count = *value;
        return {};
    });
    if (!result)
        return std::unexpected(databaseError(result.error()));
    return count.value_or(0);
}

std::expected<QStringList, SyncError> SyncDatabase::queuedIdsSync(const QString &table)
{
    auto rows = getAllRowsSync(QStringLiteral("SELECT DISTINCT row_id FROM sync_crud WHERE tbl = ? ORDER BY row_id"), {table});
    if (!rows)
        return std::unexpected(rows.error());
    QStringList ids;
    for (const RowCursor &row : *rows)
        ids << row.value(u"row_id").toString();
    return ids;
}

void SyncDatabase::rejectEntry(const CrudEntry &entry, const std::optional<QString> &code, const QString &message,
                               QObject *context, VoidDone done)
{
    // Table, operation and code only: the row's content and the backend's details stay out of the log.
    qCWarning(lcSync).noquote() << "the backend refused a" << updateTypeName(entry.op) << "of" << entry.table
                                << "with code" << code.value_or(QStringLiteral("(none)")) << "- kept in sync_rejected";
    const QString now = Clock::current().now().iso8601String();
    const QVariant data = entry.opData ? QVariant(QString::fromUtf8(QJsonDocument(*entry.opData).toJson(QJsonDocument::Compact)))
                                       : QVariant();
    auto rowId = std::make_shared<qint64>(0);
    QPointer<SyncDatabase> self(this);
    RejectedChange change{0, entry.table, entry.id, entry.op, code, message, Date::parseISO8601(now).value_or(Date())};
    m_database->writeTransaction(
        [entry, code, message, now, data, rowId](Transaction &tx) -> std::expected<void, DatabaseError> {
            auto done = tx.execute(QStringLiteral("INSERT INTO sync_rejected(tbl, row_id, op, code, message, data, rejected_at) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {entry.table, entry.id, updateTypeName(entry.op), code ? QVariant(*code) : QVariant(),
                                    message, data, now});
            *rowId = tx.lastInsertRowId();
            return done;
        },
        context, [self, change, rowId, done = std::move(done)](std::expected<void, DatabaseError> result) mutable {
            if (result && self) {
                change.rowId = *rowId;
                Q_EMIT self->changeRejected(change);
            }
            if (!done)
                return;
            if (!result)
                done(std::unexpected(databaseError(result.error())));
            else
                done({});
        });
}

std::expected<QList<RejectedChange>, SyncError> SyncDatabase::rejectedChangesSync()
{
    auto rows = getAllRowsSync(QStringLiteral("SELECT id, tbl, row_id, op, code, message, rejected_at FROM sync_rejected ORDER BY id"));
    if (!rows)
        return std::unexpected(rows.error());
    QList<RejectedChange> changes;
    for (const RowCursor &row : *rows) {
        RejectedChange change;
        change.rowId = row.value(u"id").toLongLong();
        change.table = row.value(u"tbl").toString();
        change.id = row.value(u"row_id").toString();
        change.op = updateTypeFromName(row.value(u"op").toString()).value_or(UpdateType::Put);
        const QVariant code = row.value(u"code");
        if (!code.isNull())
            change.code = code.toString();
        change.message = row.value(u"message").toString();
        change.rejectedAt = Date::parseISO8601(row.value(u"rejected_at").toString()).value_or(Date());
        changes << change;
    }
    return changes;
}

void SyncDatabase::applyRemoteRows(const QString &table, const QList<QJsonObject> &rows, const QStringList &deletedIds,
                                   QObject *context, VoidDone done)
{
    applyRemoteRowsImpl(table, rows, deletedIds, false, context, std::move(done));
}

void SyncDatabase::applyRemoteRowsImpl(const QString &table, const QList<QJsonObject> &rows, const QStringList &deletedIds,
                                       bool storeCheckpoint, QObject *context, VoidDone done)
{
    const SyncTable *declared = m_schema.table(table);
    if (!declared) {
        QMetaObject::invokeMethod(context ? context : this, [done, table] {
            if (done)
                done(std::unexpected(SyncError{SyncError::Kind::InvalidData, QStringLiteral("unknown table \"%1\"").arg(table),
                                               std::nullopt, false}));
        }, Qt::QueuedConnection);
        return;
    }
    const SyncTable schemaTable = *declared;
    auto refused = std::make_shared<int>(0);
    m_database->writeTransaction(
        [schemaTable, rows, deletedIds, storeCheckpoint, refused](Transaction &tx) -> std::expected<void, DatabaseError> {
            if (auto done = tx.execute(QStringLiteral("UPDATE sync_flags SET suppress = 1")); !done)
                return done;
            const QString name = quoted(schemaTable.name);
            const QString queued = QStringLiteral("SELECT count(*) FROM sync_crud WHERE tbl = ? AND row_id = ?");
            const QString setAside = QStringLiteral("SELECT count(*) FROM sync_rejected WHERE tbl = ? AND row_id = ?");
            // 0: nothing local; 1: a change waits in the queue; 2: a change was set aside.
            const auto localChange = [&](const QString &id) -> std::expected<int, DatabaseError> {
                auto waiting = tx.queryInt64(queued, {schemaTable.name, id});
                if (!waiting)
                    return std::unexpected(waiting.error());
                if (waiting->value_or(0) > 0)
                    return 1;
                auto parked = tx.queryInt64(setAside, {schemaTable.name, id});
                if (!parked)
                    return std::unexpected(parked.error());
                return parked->value_or(0) > 0 ? 2 : 0;
            };
            // The checkpoint moves to the newest row fetched, but never past a row skipped for
            // a queued change: that row is fetched again once the change has settled, even when
            // the change sends nothing that would touch it on the backend.
            QString newest;
            QString held;
            bool holdUnknown = false;
            for (const QJsonObject &row : rows) {
                const QString updated = row.value(QLatin1String("updated_at")).toString();
                if (updated > newest)
                    newest = updated;
                const QJsonValue id = row.value(QLatin1String("id"));
                if (!id.isString() || id.toString().isEmpty()) {
                    ++*refused;
                    continue;
                }
                auto local = localChange(id.toString());
                if (!local)
                    return std::unexpected(local.error());
                if (*local == 1) {
                    if (updated.isEmpty())
                        holdUnknown = true;
                    else if (held.isEmpty() || updated < held)
                        held = updated;
                }
                if (*local != 0)
                    continue; // local changes win until they are uploaded; set-aside ones stay
                QStringList columns{QStringLiteral("id")};
                QStringList updates;
                QVariantList values{id.toString()};
                for (const SyncColumn &column : schemaTable.columns) {
                    if (!row.contains(column.name))
                        continue;
                    columns << quoted(column.name);
                    updates << QStringLiteral("%1 = excluded.%1").arg(quoted(column.name));
                    values << sqlValue(row.value(column.name));
                }
                QString sql = QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                  .arg(name, columns.join(QStringLiteral(", ")),
                                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
                sql += updates.isEmpty() ? QStringLiteral(" ON CONFLICT(id) DO NOTHING")
                                         : QStringLiteral(" ON CONFLICT(id) DO UPDATE SET %1").arg(updates.join(QStringLiteral(", ")));
                if (auto done = tx.execute(sql, values); !done)
                    return done;
            }
            for (const QString &id : deletedIds) {
                auto local = localChange(id);
                if (!local)
                    return std::unexpected(local.error());
                if (*local != 0)
                    continue;
                if (auto done = tx.execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(name), {id}); !done)
                    return done;
            }
            const QString checkpoint = !storeCheckpoint || holdUnknown ? QString() : held.isEmpty() ? newest : held;
            if (!checkpoint.isEmpty()) {
                if (auto done = tx.execute(QStringLiteral("INSERT OR REPLACE INTO sync_checkpoints(tbl, updated_at) VALUES (?, ?)"),
                                           {schemaTable.name, checkpoint});
                    !done)
                    return done;
            }
            return tx.execute(QStringLiteral("UPDATE sync_flags SET suppress = 0"));
        },
        context, [refused, table, done = std::move(done)](std::expected<void, DatabaseError> result) {
            if (*refused > 0)
                qCWarning(lcSync) << "ignored" << *refused << "downloaded rows of" << table << "without an id";
            if (!done)
                return;
            if (!result)
                done(std::unexpected(databaseError(result.error())));
            else
                done({});
        });
}

void SyncDatabase::connect(std::shared_ptr<SyncConnector> connector, SyncConnectOptions options)
{
    QPointer<SyncDatabase> self(this);
    d->enqueue([self, connector, options](std::function<void()> next) {
        if (!self) {
            next();
            return;
        }
        Impl &d = *self->d;
        d.stopConnection();
        if (!connector) {
            next();
            return;
        }
        if (d.clearFailed) {
            // The rows and the queue of whoever was signed in before are still here.
            qCWarning(lcSync) << "not connecting: the local database could not be cleared";
            next();
            return;
        }
        d.connector = connector;
        d.options = options;
        d.wantConnected = true;
        d.credentialsDelay = std::chrono::milliseconds(0);
        d.uploadDelay = std::chrono::milliseconds(0);
        d.fetchCredentials(next);
    });
}

void SyncDatabase::disconnect(VoidDone done)
{
    QPointer<SyncDatabase> self(this);
    d->enqueue([self, done](std::function<void()> next) {
        if (self)
            self->d->stopConnection();
        if (done)
            done({});
        next();
    });
}

void SyncDatabase::disconnectAndClear(bool clearLocal, bool soft, VoidDone done)
{
    QPointer<SyncDatabase> self(this);
    d->enqueue([self, clearLocal, soft, done](std::function<void()> next) {
        if (!self) {
            next();
            return;
        }
        self->d->stopConnection();
        QStringList tables;
        for (const SyncTable &table : self->m_schema.tables()) {
            if (clearLocal || !table.options.localOnly)
                tables << table.name;
        }
        const SyncSchema schema = self->m_schema;
        auto rebuilt = std::make_shared<bool>(false);
        self->m_database->writeTransaction(
            [tables, soft, schema, rebuilt](Transaction &tx) -> std::expected<void, DatabaseError> {
                if (auto begun = tx.execute(QStringLiteral("SAVEPOINT clearing")); !begun)
                    return begun;
                auto cleared = clearTables(tx, tables, soft);
                if (cleared || soft)
                    return cleared;
                // The tables cannot be emptied: make the store anew instead.
                qCWarning(lcSync) << "could not clear the local database, making it anew:" << cleared.error().message;
                if (auto undone = tx.execute(QStringLiteral("ROLLBACK TO clearing")); !undone)
                    return undone;
                if (auto done = rebuildSchema(tx, schema); !done)
                    return done;
                *rebuilt = true;
                return {};
            },
            self, [self, done, next, rebuilt](std::expected<void, DatabaseError> result) {
                if (!self) {
                    next();
                    return;
                }
                if (result) {
                    self->d->clearFailed = false;
                    SyncStatus status = self->m_status;
                    status.lastSyncedAt.reset();
                    status.hasSynced.reset();
                    status.uploadError.reset();
                    status.downloadError.reset();
                    self->setStatus(status);
                    qCInfo(lcSync) << (*rebuilt ? "local database made anew" : "local database cleared");
                } else {
                    self->d->clearFailed = true;
                    qCWarning(lcSync) << "could not clear the local database:" << result.error().message;
                }
                if (done)
                    done(result ? std::expected<void, SyncError>{} : std::unexpected(databaseError(result.error())));
                next();
            });
    });
}

bool SyncDatabase::clearFailed() const
{
    return d->clearFailed;
}

void SyncDatabase::triggerUpload()
{
    d->requestUpload(true);
}

void SyncDatabase::triggerDownload()
{
    d->requestDownload();
}

} // namespace Platform
