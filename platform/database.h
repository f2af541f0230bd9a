#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace Platform {

class RowCursor;
struct ChangeLogState;

// What the triggers of a database record of each changed row in a log table (the sync store's
// upload queue), for bulk writes that record it themselves: a trigger that compares every column
// of every updated row costs more than the update itself. While a transaction logs its changes
// (Transaction::beginLoggedChanges), the connection's triggers are off, so the log must stand in
// for every trigger the database has (`triggers`); when it has others, the triggers go on.
struct ChangeLog
{
    struct Table
    {
        QString name;
        QStringList columns;        // logged in this order (the id aside)
        bool inserts = false;       // "PUT" with every column
        bool updates = false;       // "PATCH" with the columns whose value changed
        bool deletes = false;       // "DELETE" without data
        bool skipUnchanged = false; // no "PATCH" when no column changed
    };
    QList<Table> tables;
    QStringList triggers;
    // One row: the number entries are filed under, and whether they are logged at all (0: no).
    QString stateSql;
    // Parameters: that number, the operation, the table, the row's id, the JSON object of the
    // columns (as json_object and changed_columns_json write it) or NULL. It ends with its one
    // " VALUES (...)" row, which is repeated to store several entries at once.
    QString insertSql;
};

struct DatabaseError
{
    int code = 0;        // SQLite's result code, 0 for errors of our own
    QString message;     // SQLite's message, with the statement that failed
};

// The statements available inside one transaction or read. Parameters are positional ("?")
// and bound by type: null QVariant -> NULL, bool/integers -> INTEGER, double -> REAL,
// QByteArray -> BLOB, everything else as text.
class Transaction
{
public:
    explicit Transaction(sqlite3 *db, ChangeLogState *log = nullptr) : m_db(db), m_log(log) {}

    std::expected<void, DatabaseError> execute(const QString &sql, const QVariantList &params = {});
    // Column 0 of the first row as an integer; nullopt when there is no row or it is NULL.
    std::expected<std::optional<qint64>, DatabaseError> queryInt64(const QString &sql,
                                                                    const QVariantList &params = {});
    // Every row, read through `cursor`s (valid only during the callback; RowCursor::detached
    // keeps a copy).
    std::expected<void, DatabaseError> query(const QString &sql, const QVariantList &params,
                                             const std::function<void(const RowCursor &)> &eachRow);
    qint64 lastInsertRowId() const;
    int changes() const;

    // Until endLoggedChanges, the database's change log (Database::setChangeLog) records every
    // change to its tables made through this transaction, in place of the triggers; false
    // (nothing changes) when there is no log, its state says no or the database has triggers it
    // does not stand in for. A change whose entry cannot be made (a BLOB in a column) fails its
    // statement, which leaves no trace; an entry that cannot be stored ends the transaction.
    std::expected<bool, DatabaseError> beginLoggedChanges();
    // Stores the entries still held back (they are written in batches); its failure ends the
    // transaction.
    std::expected<void, DatabaseError> endLoggedChanges();
    // While logging: the next statement sets only `columns` of `table`, so only they are compared.
    void setUpdatedColumns(const QString &table, const QStringList &columns);

private:
    std::expected<void, DatabaseError> statementEnded(bool ok, const QString &sql);

    sqlite3 *m_db;
    ChangeLogState *m_log;
};

// One SQLite database file. Every connection also knows the SQL function
// changed_columns_json(key1, value1, key2, value2, ...): the JSON object text of the pairs
// whose key is not NULL, in order, values written as json_quote writes them.
// Writes run on a dedicated connection on a worker thread, one
// transaction at a time in submission order; results come back on the context's thread.
// The *Sync variants block the caller until their result is there (start-up, quit, tests).
// `committed` is emitted on the database's own thread.
class Database : public QObject
{
    Q_OBJECT
public:
    using Body = std::function<std::expected<void, DatabaseError>(Transaction &)>;
    using Done = std::function<void(std::expected<void, DatabaseError>)>;

    // ":memory:" opens a private in-memory database (then everything runs on one connection).
    // A file is opened in WAL mode; readSync then uses a second, read-only connection so a
    // read on the GUI thread does not wait for a running write.
    static std::expected<std::unique_ptr<Database>, DatabaseError> open(const QString &path);
    ~Database() override;

    QString path() const { return m_path; }

    // Runs `body` inside BEGIN IMMEDIATE ... COMMIT on the worker thread; rolls back when it
    // returns an error. `done` is always delivered later through `context`'s event loop (also
    // for ":memory:"), never from inside this call; it is dropped when `context` is destroyed
    // first. The body runs on the worker thread: it must touch only what it captured.
    void writeTransaction(Body body, QObject *context, Done done);
    // Queued behind every job submitted before it, then waits for its result. Must not be
    // called from inside a body.
    std::expected<void, DatabaseError> writeTransactionSync(const Body &body);
    // Read-only access (no transaction is committed), queued like a write.
    void read(Body body, QObject *context, Done done);
    // Reads the committed state at once (":memory:": queued behind the submitted jobs).
    std::expected<void, DatabaseError> readSync(const Body &body);

    // Runs inside every write transaction, before its body, on the worker thread; its failure
    // rolls the transaction back. Set it before the first job is submitted.
    void setWritePrologue(Body prologue);
    // The log that write bodies may ask to keep (Transaction::beginLoggedChanges). Set it before
    // the first job is submitted.
    void setChangeLog(ChangeLog log);

    // Blocks until every submitted job has finished (quit, tests). The `done` callbacks of
    // those jobs are still delivered later by the event loop.
    void waitForIdle();

Q_SIGNALS:
    // A write transaction committed; `tables` names the tables its statements touched.
    void committed(const QStringList &tables);

private:
    explicit Database(QString path);
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_path;
};

} // namespace Platform
