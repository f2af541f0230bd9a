// The change log reads the rows a statement changes through SQLite's pre-update hook, which the
// system library is built with but declares only on request.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "platform/database.h"

#include "platform/rowcursor.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

Q_LOGGING_CATEGORY(lcDatabase, "platform.database")

namespace Platform {

namespace {

DatabaseError errorOf(sqlite3 *db, const QString &sql)
{
    const int code = db ? sqlite3_errcode(db) : SQLITE_ERROR;
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database connection");
    if (!sql.isEmpty())
        message += QStringLiteral(" (in \"%1\")").arg(sql);
    return {code, message};
}

// Owns a prepared statement for the scope of one call.
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Prepared statements kept per connection, so that a statement run once per row of a large
// write is compiled once. A statement in use is taken out of the cache (a nested use of the
// same text prepares its own) and put back, reset and unbound, when its call ends.
struct StatementCache
{
    std::mutex mutex;
    QHash<sqlite3 *, QHash<QByteArray, sqlite3_stmt *>> statements;

    // Never destroyed: a database kept in a static (tests, benchmarks) may close after every
    // other static is gone, and must still find the cache to finalise its statements.
    static StatementCache &shared()
    {
        static StatementCache *cache = new StatementCache;
        return *cache;
    }
    sqlite3_stmt *take(sqlite3 *db, const QByteArray &sql)
    {
        std::lock_guard lock(mutex);
        auto connection = statements.find(db);
        if (connection == statements.end())
            return nullptr;
        return connection->take(sql);
    }
    void give(sqlite3 *db, const QByteArray &sql, sqlite3_stmt *statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        std::lock_guard lock(mutex);
        auto &connection = statements[db];
        if (connection.contains(sql) || connection.size() >= 256) {
            sqlite3_finalize(statement);
            return;
        }
        connection.insert(sql, statement);
    }
    // Before the connection closes.
    void drop(sqlite3 *db)
    {
        std::lock_guard lock(mutex);
        for (sqlite3_stmt *statement : statements.take(db))
            sqlite3_finalize(statement);
    }
};

// A statement from the cache (or freshly prepared) for the scope of one call.
struct CachedStatement
{
    sqlite3 *db = nullptr;
    QByteArray sql;
    sqlite3_stmt *handle = nullptr;
    CachedStatement() = default;
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;
    ~CachedStatement()
    {
        if (handle)
            StatementCache::shared().give(db, sql, handle);
    }
};

std::expected<void, DatabaseError> bindAll(sqlite3 *db, sqlite3_stmt *statement, const QString &sql,
                                           const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != params.size()) {
        return std::unexpected(DatabaseError{
            SQLITE_RANGE, QStringLiteral("expected %1 parameters, got %2 (in \"%3\")")
                              .arg(expected)
                              .arg(params.size())
                              .arg(sql)});
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            return std::unexpected(errorOf(db, sql));
    }
    return {};
}

std::expected<void, DatabaseError> prepareOne(sqlite3 *db, const QString &sql, const QVariantList &params,
                                              Statement &statement)
{
    if (!db)
        return std::unexpected(errorOf(nullptr, sql));
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement.handle, &tail) != SQLITE_OK)
        return std::unexpected(errorOf(db, sql));
    if (!statement.handle)
        return std::unexpected(DatabaseError{SQLITE_MISUSE, QStringLiteral("no statement in \"%1\"").arg(sql)});
    if (tail && QByteArrayView(tail).trimmed().size() > 0) {
        return std::unexpected(
            DatabaseError{SQLITE_MISUSE, QStringLiteral("more than one statement in \"%1\"").arg(sql)});
    }
    return bindAll(db, statement.handle, sql, params);
}

std::expected<void, DatabaseError> prepareCached(sqlite3 *db, const QString &sql, const QVariantList &params,
                                                 CachedStatement &statement)
{
    if (!db)
        return std::unexpected(errorOf(nullptr, sql));
    statement.db = db;
    statement.sql = sql.toUtf8();
    statement.handle = StatementCache::shared().take(db, statement.sql);
    if (!statement.handle) {
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, statement.sql.constData(), int(statement.sql.size()), &statement.handle, &tail) != SQLITE_OK) {
            statement.handle = nullptr;
            return std::unexpected(errorOf(db, sql));
        }
        if (!statement.handle)
            return std::unexpected(DatabaseError{SQLITE_MISUSE, QStringLiteral("no statement in \"%1\"").arg(sql)});
        if (tail && QByteArrayView(tail).trimmed().size() > 0) {
            sqlite3_finalize(statement.handle);
            statement.handle = nullptr;
            return std::unexpected(
                DatabaseError{SQLITE_MISUSE, QStringLiteral("more than one statement in \"%1\"").arg(sql)});
        }
    }
    return bindAll(db, statement.handle, sql, params);
}

// The statement this thread's transaction ran last with parameters, reset and kept for the
// next run of the same text: a write run once per row of a large flush skips the cache's
// lookups. Given back to the cache when the transaction ends.
struct KeptStatement
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *handle = nullptr;
    QString sql;
    QByteArray utf8;
};

KeptStatement &keptStatement()
{
    thread_local KeptStatement kept;
    return kept;
}

void releaseKeptStatement()
{
    KeptStatement &kept = keptStatement();
    if (kept.handle)
        StatementCache::shared().give(kept.db, kept.utf8, kept.handle);
    kept = KeptStatement();
}

std::expected<void, DatabaseError> execPlain(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        DatabaseError error{sqlite3_errcode(db), QString::fromUtf8(message ? message : sqlite3_errmsg(db))
                                                     + QStringLiteral(" (in \"%1\")").arg(QLatin1String(sql))};
        sqlite3_free(message);
        return std::unexpected(error);
    }
    return {};
}

// changed_columns_json(key1, value1, key2, value2, ...): the JSON object of the pairs whose
// key is not NULL, in argument order, each value written exactly as SQLite's own JSON
// functions write an SQL value (json_quote): the same text, byte for byte, as building the
// object with json_set, at a fraction of the cost (no JSON tree is built and parsed again).
void appendJsonString(std::string &out, const unsigned char *text, int size)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (int i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c <= 0x1f) {
            out.push_back('\\');
            switch (c) {
            case '\b': out.push_back('b'); break;
            case '\t': out.push_back('t'); break;
            case '\n': out.push_back('n'); break;
            case '\f': out.push_back('f'); break;
            case '\r': out.push_back('r'); break;
            default:
                out.append("u00");
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xf]);
            }
        } else {
            out.push_back(char(c));
        }
    }
    out.push_back('"');
}

// Appends `value` as json_quote writes it; nullptr, or the reason it has no JSON form. Without
// `strictNumbers` an infinity is written as json_object writes it ("Inf"); `real`: the value
// is of a column with REAL affinity.
const char *appendJsonValue(std::string &out, sqlite3_value *value, bool strictNumbers = true, bool real = false)
{
    const int type = sqlite3_value_type(value);
    if (real && type == SQLITE_INTEGER) {
        // A REAL column keeps a whole number as an integer on disk; SQL reads it as a real.
        char number[64];
        sqlite3_snprintf(int(sizeof number), number, "%!0.15g", double(sqlite3_value_int64(value)));
        out.append(number);
        return nullptr;
    }
    switch (type) {
    case SQLITE_NULL:
        out.append("null");
        return nullptr;
    case SQLITE_INTEGER: {
        char number[32];
        sqlite3_snprintf(int(sizeof number), number, "%lld", sqlite3_value_int64(value));
        out.append(number);
        return nullptr;
    }
    case SQLITE_FLOAT: {
        char number[64];
        sqlite3_snprintf(int(sizeof number), number, "%!0.15g", sqlite3_value_double(value));
        // An infinity prints as no JSON number; json_set's text would be refused the same way.
        const char first = number[0] == '-' ? number[1] : number[0];
        if (strictNumbers && (first < '0' || first > '9'))
            return "malformed JSON";
        out.append(number);
        return nullptr;
    }
    case SQLITE_TEXT: {
        const auto *text = sqlite3_value_text(value);
        appendJsonString(out, text, text ? sqlite3_value_bytes(value) : 0);
        return nullptr;
    }
    default:
        return "JSON cannot hold BLOB values";
    }
}

void changedColumnsJson(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc % 2 != 0) {
        sqlite3_result_error(context, "changed_columns_json() takes pairs of key and value", -1);
        return;
    }
    thread_local std::string out;
    out.clear();
    out.push_back('{');
    for (int i = 0; i < argc; i += 2) {
        sqlite3_value *key = argv[i];
        if (sqlite3_value_type(key) == SQLITE_NULL)
            continue;
        if (out.size() > 1)
            out.push_back(',');
        const auto *keyText = sqlite3_value_text(key);
        appendJsonString(out, keyText, keyText ? sqlite3_value_bytes(key) : 0);
        out.push_back(':');
        if (const char *error = appendJsonValue(out, argv[i + 1])) {
            sqlite3_result_error(context, error, -1);
            return;
        }
    }
    out.push_back('}');
    sqlite3_result_text64(context, out.data(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// int64 against double as SQLite compares them (no precision lost either way).
bool sameIntAndFloat(sqlite3_int64 i, double r)
{
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return false;
    return sqlite3_int64(r) == i && double(i) == r;
}

// `a IS b` for two values of one column without a collation of its own: numbers by value, text
// and blobs byte for byte, other storage classes never alike.
bool sameValue(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    if (ta == SQLITE_FLOAT && tb == SQLITE_FLOAT)
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    if (ta == SQLITE_INTEGER && tb == SQLITE_FLOAT)
        return sameIntAndFloat(sqlite3_value_int64(a), sqlite3_value_double(b));
    if (ta == SQLITE_FLOAT && tb == SQLITE_INTEGER)
        return sameIntAndFloat(sqlite3_value_int64(b), sqlite3_value_double(a));
    if (ta != tb)
        return false;
    const void *pa = ta == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const int na = sqlite3_value_bytes(a);
    const void *pb = tb == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    const int nb = sqlite3_value_bytes(b);
    return na == nb && (na == 0 || std::memcmp(pa, pb, size_t(na)) == 0);
}

} // namespace

// The change log of one writer connection (see ChangeLog), used on its worker thread only.
struct ChangeLogState
{
    struct Table
    {
        QByteArray name;
        std::vector<int> cids;          // each logged column's index in the table
        std::vector<std::string> keys;  // each logged column's JSON key with its colon
        std::vector<QString> columnNames;
        std::vector<bool> real; // each logged column's affinity is REAL
        bool inserts = false;
        bool updates = false;
        bool deletes = false;
        bool skipUnchanged = false;
        int idCid = -1;
    };
    struct Entry
    {
        int table = -1;
        const char *op = nullptr;
        std::string id;
        bool idIsBlob = false;
        std::string data; // empty: NULL
    };

    ChangeLog log;
    bool configured = false;
    bool mapped = false;
    bool mappingFailed = false;
    std::vector<Table> tables;
    sqlite3_stmt *insert = nullptr;
    // Entries are stored this many at a time: one statement per entry costs about as much as
    // the update that made it.
    static constexpr size_t batch = 64;
    sqlite3_stmt *insertBatch = nullptr;

    // The running logged transaction.
    sqlite3 *db = nullptr;
    bool active = false;
    qint64 number = 0;
    int lastTable = -1;
    // The columns the next statement sets, as positions in its table's logged columns; kept
    // for the table and column list it was worked out for, which a flush repeats row after row.
    struct UpdateHint
    {
        int table = -1;
        bool setsId = false;
        std::vector<int> columns;
    };
    UpdateHint hint;
    bool hintActive = false; // set for the next statement only
    QString hintTableName;
    QStringList hintColumnNames;
    // Entries not stored yet: those of finished statements come before `statementStart`, the
    // running statement's up to `used`; entries past it are kept for their buffers.
    std::vector<Entry> entries;
    size_t used = 0;
    size_t statementStart = 0;
    int rowsSeen = 0;
    // A row whose change has no log entry: its statement is failed and the row put back.
    const char *failure = nullptr;
    int failedTable = -1;
    bool failedInsert = false;
    sqlite3_int64 failedRowId = 0;
    std::vector<std::pair<int, sqlite3_value *>> failedOld; // column index, old value

    ~ChangeLogState()
    {
        clearFailure();
        sqlite3_finalize(insert);
        sqlite3_finalize(insertBatch);
    }

    void clearFailure()
    {
        for (auto &[cid, value] : failedOld)
            sqlite3_value_free(value);
        failedOld.clear();
        failure = nullptr;
        failedTable = -1;
    }

    // Forgets what the running statement noted.
    void clearStatement()
    {
        used = statementStart;
        rowsSeen = 0;
        hintActive = false;
        clearFailure();
    }

    int tableIndex(const char *name)
    {
        if (lastTable >= 0 && std::strcmp(tables[size_t(lastTable)].name.constData(), name) == 0)
            return lastTable;
        for (size_t i = 0; i < tables.size(); ++i) {
            if (std::strcmp(tables[i].name.constData(), name) == 0)
                return lastTable = int(i);
        }
        return -1;
    }

    // Physical column positions, read once: columns added after a table was made come last.
    bool map(sqlite3 *connection)
    {
        if (mapped || mappingFailed)
            return mapped;
        mappingFailed = true;
        sqlite3_stmt *info = nullptr;
        if (sqlite3_prepare_v2(connection, "SELECT cid, name, upper(type) FROM pragma_table_info(?)", -1, &info, nullptr) != SQLITE_OK)
            return false;
        std::vector<Table> result;
        bool ok = true;
        for (const ChangeLog::Table &logged : std::as_const(log.tables)) {
            Table table;
            table.name = logged.name.toUtf8();
            table.inserts = logged.inserts;
            table.updates = logged.updates;
            table.deletes = logged.deletes;
            table.skipUnchanged = logged.skipUnchanged;
            QHash<QString, int> cids;
            QHash<QString, bool> reals;
            sqlite3_bind_text(info, 1, table.name.constData(), int(table.name.size()), SQLITE_STATIC);
            while (sqlite3_step(info) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)));
                const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(info, 2)));
                cids.insert(name, sqlite3_column_int(info, 0));
                // SQLite's affinity rules: INT wins, then text and blob types, then REAL.
                reals.insert(name, !type.contains("INT") && !type.contains("CHAR") && !type.contains("CLOB")
                                       && !type.contains("TEXT") && !type.contains("BLOB")
                                       && (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB")));
            }
            sqlite3_reset(info);
            table.idCid = cids.value(QStringLiteral("id"), -1);
            ok = ok && table.idCid >= 0;
            for (const QString &column : logged.columns) {
                const int cid = cids.value(column, -1);
                ok = ok && cid >= 0;
                table.cids.push_back(cid);
                std::string key;
                const QByteArray name = column.toUtf8();
                appendJsonString(key, reinterpret_cast<const unsigned char *>(name.constData()), int(name.size()));
                key.push_back(':');
                table.keys.push_back(std::move(key));
                table.columnNames.push_back(column);
                table.real.push_back(reals.value(column));
            }
            result.push_back(std::move(table));
        }
        sqlite3_finalize(info);
        if (!ok)
            return false;
        const QByteArray insertSql = log.insertSql.toUtf8();
        QByteArray batchSql = insertSql;
        const qsizetype values = insertSql.lastIndexOf(" VALUES ");
        if (values < 0)
            return false;
        const QByteArray row = insertSql.mid(values + 8);
        for (size_t i = 1; i < batch; ++i)
            batchSql += ", " + row;
        if (sqlite3_prepare_v3(connection, insertSql.constData(), int(insertSql.size()), SQLITE_PREPARE_PERSISTENT,
                               &insert, nullptr)
                != SQLITE_OK
            || sqlite3_prepare_v3(connection, batchSql.constData(), int(batchSql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &insertBatch, nullptr)
                != SQLITE_OK) {
            sqlite3_finalize(insert);
            insert = nullptr;
            return false;
        }
        tables = std::move(result);
        mappingFailed = false;
        mapped = true;
        return true;
    }

    // Stores the entries of the finished statements, in order.
    std::expected<void, DatabaseError> store(sqlite3 *connection)
    {
        size_t next = 0;
        while (next < statementStart) {
            sqlite3_stmt *statement = statementStart - next >= batch ? insertBatch : insert;
            const size_t count = statement == insertBatch ? batch : 1;
            int parameter = 1;
            for (size_t i = next; i < next + count; ++i) {
                const Entry &entry = entries[i];
                const Table &table = tables[size_t(entry.table)];
                sqlite3_bind_int64(statement, parameter++, number);
                sqlite3_bind_text(statement, parameter++, entry.op, -1, SQLITE_STATIC);
                sqlite3_bind_text(statement, parameter++, table.name.constData(), int(table.name.size()), SQLITE_STATIC);
                if (entry.idIsBlob)
                    sqlite3_bind_blob(statement, parameter++, entry.id.data(), int(entry.id.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_text(statement, parameter++, entry.id.data(), int(entry.id.size()), SQLITE_STATIC);
                if (entry.data.empty())
                    sqlite3_bind_null(statement, parameter++);
                else
                    sqlite3_bind_text(statement, parameter++, entry.data.data(), int(entry.data.size()), SQLITE_STATIC);
            }
            const int rc = sqlite3_step(statement);
            const DatabaseError error = rc == SQLITE_DONE ? DatabaseError{} : errorOf(connection, log.insertSql);
            sqlite3_reset(statement);
            if (rc != SQLITE_DONE)
                return std::unexpected(error);
            next += count;
        }
        // What the running statement noted moves to the front.
        for (size_t i = statementStart; i < used; ++i)
            std::swap(entries[i - statementStart], entries[i]);
        used -= statementStart;
        statementStart = 0;
        return {};
    }

    // Inside the pre-update hook: notes the entry a trigger would file for this row.
    void rowChanging(int op, const char *tableName, sqlite3_int64 rowId)
    {
        ++rowsSeen;
        if (failure)
            return; // the statement fails anyway
        const int index = tableIndex(tableName);
        if (index < 0)
            return;
        const Table &table = tables[size_t(index)];
        if ((op == SQLITE_INSERT && !table.inserts) || (op == SQLITE_UPDATE && !table.updates)
            || (op == SQLITE_DELETE && !table.deletes))
            return;
        if (used == entries.size())
            entries.emplace_back();
        Entry &entry = entries[used];
        entry.table = index;
        entry.data.clear();

        sqlite3_value *id = nullptr;
        const bool hinted = hintActive && hint.table == index;
        const bool idFromNew = op == SQLITE_INSERT || (op == SQLITE_UPDATE && (!hinted || hint.setsId));
        (idFromNew ? sqlite3_preupdate_new : sqlite3_preupdate_old)(db, table.idCid, &id);
        entry.idIsBlob = id && sqlite3_value_type(id) == SQLITE_BLOB;
        const void *idBytes = entry.idIsBlob ? sqlite3_value_blob(id) : static_cast<const void *>(id ? sqlite3_value_text(id) : nullptr);
        entry.id.assign(static_cast<const char *>(idBytes ? idBytes : ""), idBytes ? size_t(sqlite3_value_bytes(id)) : 0);

        if (op == SQLITE_DELETE) {
            entry.op = "DELETE";
            ++used;
            return;
        }
        entry.op = op == SQLITE_INSERT ? "PUT" : "PATCH";
        entry.data.push_back('{');
        // A "PUT" carries every column as json_object writes it (an infinity as "Inf");
        // a "PATCH" those whose value changed, as changed_columns_json writes them.
        const auto add = [&](size_t column) -> bool {
            sqlite3_value *before = nullptr;
            sqlite3_value *after = nullptr;
            const int cid = table.cids[column];
            if (sqlite3_preupdate_new(db, cid, &after) != SQLITE_OK
                || (op == SQLITE_UPDATE && sqlite3_preupdate_old(db, cid, &before) != SQLITE_OK)) {
                failure = "the change log could not read the row";
                return false;
            }
            if (op == SQLITE_UPDATE && sameValue(before, after))
                return true;
            if (entry.data.size() > 1)
                entry.data.push_back(',');
            entry.data.append(table.keys[column]);
            if (const char *error = appendJsonValue(entry.data, after, op == SQLITE_UPDATE, table.real[column])) {
                failure = error;
                return false;
            }
            return true;
        };
        bool ok = true;
        if (op == SQLITE_UPDATE && hinted) {
            for (int column : hint.columns) {
                if (!(ok = add(size_t(column))))
                    break;
            }
        } else {
            for (size_t column = 0; column < table.cids.size() && ok; ++column)
                ok = add(column);
        }
        if (!ok) {
            keepOldRow(op, index, rowId);
            return;
        }
        if (op == SQLITE_UPDATE && entry.data.size() == 1 && table.skipUnchanged)
            return;
        entry.data.push_back('}');
        ++used;
    }

    // The row as it was, so that the failed statement's change can be undone.
    void keepOldRow(int op, int index, sqlite3_int64 rowId)
    {
        failedTable = index;
        failedRowId = rowId;
        failedInsert = op == SQLITE_INSERT;
        if (failedInsert)
            return; // undone by deleting it
        const Table &table = tables[size_t(index)];
        std::vector<int> cids = table.cids;
        cids.push_back(table.idCid);
        for (int cid : cids) {
            sqlite3_value *before = nullptr;
            if (sqlite3_preupdate_old(db, cid, &before) == SQLITE_OK && before)
                failedOld.emplace_back(cid, sqlite3_value_dup(before));
        }
    }
};

namespace {

void changeLogHook(void *data, sqlite3 *, int op, const char *database, const char *table, sqlite3_int64 rowId,
                   sqlite3_int64)
{
    auto *state = static_cast<ChangeLogState *>(data);
    if (!state->active || std::strcmp(database, "main") != 0)
        return;
    state->rowChanging(op, table, rowId);
}


} // namespace

// ---- Transaction ----------------------------------------------------------------------

std::expected<void, DatabaseError> Transaction::execute(const QString &sql, const QVariantList &params)
{
    if (!m_db)
        return std::unexpected(errorOf(nullptr, sql));
    if (!params.isEmpty()) {
        // With parameters there is exactly one statement: the kept one when the text is the
        // same (usually the very same string), else one from the cache, which is kept instead.
        KeptStatement &kept = keptStatement();
        bool fresh = false;
        if (kept.db != m_db || !kept.handle || sql.size() != kept.sql.size()
            || (sql.constData() != kept.sql.constData() && sql != kept.sql)) {
            CachedStatement statement;
            if (auto prepared = prepareCached(m_db, sql, params, statement); !prepared) {
                if (m_log)
                    m_log->clearStatement();
                return prepared;
            }
            releaseKeptStatement();
            kept.db = m_db;
            kept.handle = std::exchange(statement.handle, nullptr);
            kept.sql = sql;
            kept.utf8 = std::move(statement.sql);
            fresh = true;
        }
        auto bound = fresh ? std::expected<void, DatabaseError>() : bindAll(m_db, kept.handle, sql, params);
        int rc = SQLITE_DONE;
        if (bound) {
            while ((rc = sqlite3_step(kept.handle)) == SQLITE_ROW) {
            }
        }
        // The error is read before the reset, which may set its own.
        std::expected<void, DatabaseError> result;
        if (!bound)
            result = std::unexpected(bound.error());
        else if (rc != SQLITE_DONE)
            result = std::unexpected(errorOf(m_db, sql));
        sqlite3_reset(kept.handle);
        if (m_log && m_log->active) {
            if (auto logged = statementEnded(bool(result), sql); !logged && result)
                result = std::unexpected(logged.error());
        }
        return result;
    }
    // Several statements (a schema) are allowed when nothing is bound.
    const QByteArray utf8 = sql.toUtf8();
    const char *cursor = utf8.constData();
    const char *end = cursor + utf8.size();
    int statements = 0;
    while (cursor < end) {
        Statement statement;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(m_db, cursor, int(end - cursor), &statement.handle, &next) != SQLITE_OK) {
            if (m_log)
                m_log->clearStatement();
            return std::unexpected(errorOf(m_db, sql));
        }
        cursor = next ? next : end;
        if (!statement.handle)
            continue; // whitespace or a comment
        if (++statements > 1 && !params.isEmpty()) {
            return std::unexpected(DatabaseError{
                SQLITE_MISUSE, QStringLiteral("more than one statement with parameters in \"%1\"").arg(sql)});
        }
        if (auto bound = bindAll(m_db, statement.handle, sql, params); !bound)
            return bound;
        int rc;
        while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        }
        std::expected<void, DatabaseError> result;
        if (rc != SQLITE_DONE)
            result = std::unexpected(errorOf(m_db, sql));
        sqlite3_reset(statement.handle);
        if (m_log && m_log->active) {
            if (auto logged = statementEnded(bool(result), sql); !logged && result)
                result = std::unexpected(logged.error());
        }
        if (!result)
            return result;
    }
    return {};
}

std::expected<std::optional<qint64>, DatabaseError> Transaction::queryInt64(const QString &sql,
                                                                           const QVariantList &params)
{
    CachedStatement statement;
    if (auto prepared = prepareCached(m_db, sql, params, statement); !prepared) {
        if (m_log)
            m_log->clearStatement();
        return std::unexpected(prepared.error());
    }
    const int rc = sqlite3_step(statement.handle);
    std::expected<std::optional<qint64>, DatabaseError> result = std::optional<qint64>{};
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_count(statement.handle) >= 1 && sqlite3_column_type(statement.handle, 0) != SQLITE_NULL)
            result = std::optional<qint64>(sqlite3_column_int64(statement.handle, 0));
    } else if (rc != SQLITE_DONE) {
        result = std::unexpected(errorOf(m_db, sql));
    }
    if (m_log && m_log->active) {
        // Only the first row is read: the statement is finished before its changes are logged.
        if (rc == SQLITE_ROW) {
            while (sqlite3_step(statement.handle) == SQLITE_ROW) {
            }
        }
        sqlite3_reset(statement.handle);
        if (auto logged = statementEnded(bool(result), sql); !logged && result)
            result = std::unexpected(logged.error());
    }
    return result;
}

std::expected<void, DatabaseError> Transaction::query(const QString &sql, const QVariantList &params,
                                                      const std::function<void(const RowCursor &)> &eachRow)
{
    Statement statement;
    if (auto prepared = prepareOne(m_db, sql, params, statement); !prepared) {
        if (m_log)
            m_log->clearStatement();
        return prepared;
    }
    int rc;
    const QStringList columns = RowCursor::columnNamesOf(statement.handle);
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const RowCursor cursor(statement.handle, columns);
        if (eachRow)
            eachRow(cursor);
    }
    std::expected<void, DatabaseError> result;
    if (rc != SQLITE_DONE)
        result = std::unexpected(errorOf(m_db, sql));
    if (m_log && m_log->active) {
        sqlite3_reset(statement.handle);
        if (auto logged = statementEnded(bool(result), sql); !logged && result)
            result = std::unexpected(logged.error());
    }
    return result;
}

qint64 Transaction::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Transaction::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

std::expected<bool, DatabaseError> Transaction::beginLoggedChanges()
{
    if (!m_db || !m_log || !m_log->configured || sqlite3_get_autocommit(m_db))
        return false;
    if (m_log->active)
        return true;
    if (!m_log->map(m_db))
        return false;
    // Every trigger goes off while logging: each must be one the log stands in for.
    Statement triggers;
    if (auto prepared = prepareOne(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {}, triggers);
        !prepared)
        return std::unexpected(prepared.error());
    int step;
    while ((step = sqlite3_step(triggers.handle)) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(triggers.handle, 0)));
        if (!m_log->log.triggers.contains(name))
            return false;
    }
    if (step != SQLITE_DONE)
        return std::unexpected(errorOf(m_db, QStringLiteral("SELECT name FROM sqlite_master")));
    Statement state;
    if (auto prepared = prepareOne(m_db, m_log->log.stateSql, {}, state); !prepared)
        return std::unexpected(prepared.error());
    const int rc = sqlite3_step(state.handle);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::unexpected(errorOf(m_db, m_log->log.stateSql));
    if (rc != SQLITE_ROW || sqlite3_column_int64(state.handle, 1) == 0)
        return false;
    m_log->number = sqlite3_column_int64(state.handle, 0);
    m_log->db = m_db;
    m_log->used = m_log->statementStart = 0;
    m_log->clearStatement();
    m_log->active = true;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_preupdate_hook(m_db, &changeLogHook, m_log);
    return true;
}

std::expected<void, DatabaseError> Transaction::endLoggedChanges()
{
    if (!m_log || !m_log->active)
        return {};
    m_log->clearStatement();
    m_log->active = false;
    std::expected<void, DatabaseError> stored;
    if (!sqlite3_get_autocommit(m_db))
        stored = m_log->store(m_db);
    m_log->used = m_log->statementStart = 0;
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    if (!stored && !sqlite3_get_autocommit(m_db))
        (void)execPlain(m_db, "ROLLBACK");
    return stored;
}

void Transaction::setUpdatedColumns(const QString &table, const QStringList &columns)
{
    if (!m_log || !m_log->active)
        return;
    ChangeLogState &log = *m_log;
    log.hintActive = true;
    if (log.hintTableName == table && log.hintColumnNames == columns)
        return;
    log.hintTableName.clear();
    log.hintColumnNames.clear();
    auto &hint = log.hint;
    hint.table = log.tableIndex(table.toUtf8().constData());
    hint.setsId = false;
    hint.columns.clear();
    if (hint.table < 0)
        return;
    const auto &names = log.tables[size_t(hint.table)].columnNames;
    for (const QString &column : columns) {
        if (column == QLatin1String("id")) {
            hint.setsId = true;
            continue;
        }
        const auto found = std::find(names.begin(), names.end(), column);
        if (found == names.end()) {
            // Not a logged column (the statement will likely fail): compare them all.
            hint.table = -1;
            hint.columns.clear();
            return;
        }
        hint.columns.push_back(int(found - names.begin()));
    }
    std::sort(hint.columns.begin(), hint.columns.end());
    hint.columns.erase(std::unique(hint.columns.begin(), hint.columns.end()), hint.columns.end());
    log.hintTableName = table;
    log.hintColumnNames = columns;
}

std::expected<void, DatabaseError> Transaction::statementEnded(bool ok, const QString &sql)
{
    ChangeLogState &log = *m_log;
    struct Reset
    {
        ChangeLogState &log;
        ~Reset() { log.clearStatement(); }
    } reset{log};
    // A statement that failed was undone whole by SQLite: it changed nothing to log.
    if (!ok)
        return {};
    if (log.failure) {
        const DatabaseError error{SQLITE_ERROR, QString::fromUtf8(log.failure) + QStringLiteral(" (in \"%1\")").arg(sql)};
        // As a failing trigger would have, the statement leaves no trace: its one row is put back.
        bool undone = false;
        if (log.rowsSeen == 1 && log.failedTable >= 0 && log.failedInsert) {
            QByteArray tableName = log.tables[size_t(log.failedTable)].name;
            const QByteArray undo = "DELETE FROM \"" + tableName.replace('"', "\"\"") + "\" WHERE rowid = ?";
            Statement statement;
            if (sqlite3_prepare_v2(m_db, undo.constData(), int(undo.size()), &statement.handle, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(statement.handle, 1, log.failedRowId);
                log.active = false;
                undone = sqlite3_step(statement.handle) == SQLITE_DONE;
                log.active = true;
            }
        } else if (log.rowsSeen == 1 && log.failedTable >= 0 && !log.failedOld.empty()) {
            const auto &table = log.tables[size_t(log.failedTable)];
            QByteArray tableName = table.name;
            QByteArray undo = "UPDATE \"" + tableName.replace('"', "\"\"") + "\" SET ";
            for (size_t i = 0; i < log.failedOld.size(); ++i) {
                const int cid = log.failedOld[i].first;
                const auto at = std::find(table.cids.begin(), table.cids.end(), cid);
                QByteArray name = cid == table.idCid ? QByteArray("id") : table.columnNames[size_t(at - table.cids.begin())].toUtf8();
                undo += (i > 0 ? ", \"" : "\"") + name.replace('"', "\"\"") + "\" = ?";
            }
            undo += " WHERE rowid = ?";
            Statement statement;
            if (sqlite3_prepare_v2(m_db, undo.constData(), int(undo.size()), &statement.handle, nullptr) == SQLITE_OK) {
                int parameter = 1;
                for (const auto &[cid, value] : log.failedOld)
                    sqlite3_bind_value(statement.handle, parameter++, value);
                sqlite3_bind_int64(statement.handle, parameter, log.failedRowId);
                // The triggers are off while logging, and the hook ignores it.
                log.active = false;
                undone = sqlite3_step(statement.handle) == SQLITE_DONE;
                log.active = true;
            }
        }
        if (!undone && !sqlite3_get_autocommit(m_db))
            (void)execPlain(m_db, "ROLLBACK");
        return std::unexpected(error);
    }
    log.statementStart = log.used;
    if (log.statementStart < 4 * ChangeLogState::batch)
        return {};
    if (auto stored = log.store(m_db); !stored) {
        // A row is changed but its entry cannot be stored: nothing of the transaction may stay.
        if (!sqlite3_get_autocommit(m_db))
            (void)execPlain(m_db, "ROLLBACK");
        return stored;
    }
    return {};
}

// ---- Database -------------------------------------------------------------------------

struct Database::Impl
{
    sqlite3 *writer = nullptr;
    sqlite3 *reader = nullptr; // == writer for ":memory:"
    bool inMemory = false;

    std::mutex readerMutex;

    // The worker's queue. `busy` counts queued and running jobs.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    int busy = 0;
    bool stopping = false;
    std::thread worker;

    // Tables named by INSERT, UPDATE or DELETE statements prepared in the running write
    // transaction (including those reached through triggers); filled by the authorizer.
    QStringList touched;
    Body writePrologue;
    // The writer's change log (Transaction::beginLoggedChanges).
    std::unique_ptr<ChangeLogState> changeLog = std::make_unique<ChangeLogState>();

    ~Impl()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
        if (reader && reader != writer) {
            StatementCache::shared().drop(reader);
            sqlite3_close_v2(reader);
        }
        if (writer) {
            StatementCache::shared().drop(writer);
            changeLog.reset(); // finalises its statement before the connection closes
            sqlite3_close_v2(writer);
        }
    }

    void start()
    {
        worker = std::thread([this] { run(); });
    }

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return; // stopping with nothing left to do
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
            {
                std::lock_guard lock(mutex);
                --busy;
            }
            idle.notify_all();
        }
    }

    void submit(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            ++busy;
        }
        wake.notify_one();
    }

    bool onWorker() const { return std::this_thread::get_id() == worker.get_id(); }

    static int authorize(void *userData, int action, const char *table, const char *, const char *, const char *)
    {
        if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
            return SQLITE_OK;
        if (!table || qstrncmp(table, "sqlite_", 7) == 0)
            return SQLITE_OK;
        auto *self = static_cast<Impl *>(userData);
        const QString name = QString::fromUtf8(table);
        if (!self->touched.contains(name))
            self->touched.append(name);
        return SQLITE_OK;
    }

    // Runs on the worker. Returns the result and the touched tables when it committed.
    std::expected<void, DatabaseError> runWrite(const Body &body, QStringList *committedTables)
    {
        touched.clear();
        if (auto begun = execPlain(writer, "BEGIN IMMEDIATE"); !begun)
            return begun;
        Transaction transaction(writer, changeLog.get());
        std::expected<void, DatabaseError> result;
        if (writePrologue)
            result = writePrologue(transaction);
        if (result && body)
            result = body(transaction);
        if (auto logged = transaction.endLoggedChanges(); !logged && result)
            result = std::unexpected(logged.error());
        releaseKeptStatement();
        if (!result) {
            if (!sqlite3_get_autocommit(writer))
                (void)execPlain(writer, "ROLLBACK");
            return result;
        }
        if (auto committed = execPlain(writer, "COMMIT"); !committed) {
            if (!sqlite3_get_autocommit(writer))
                (void)execPlain(writer, "ROLLBACK");
            return committed;
        }
        if (committedTables)
            *committedTables = touched;
        return {};
    }

    static std::expected<void, DatabaseError> runRead(sqlite3 *db, const Body &body)
    {
        if (auto begun = execPlain(db, "BEGIN"); !begun)
            return begun;
        Transaction transaction(db);
        auto result = body ? body(transaction) : std::expected<void, DatabaseError>{};
        releaseKeptStatement();
        // Nothing a read did is kept.
        if (!sqlite3_get_autocommit(db))
            (void)execPlain(db, "ROLLBACK");
        return result;
    }
};

namespace {

std::expected<sqlite3 *, DatabaseError> openConnection(const QString &path)
{
    // No mutex of SQLite's own: the writer is used only on the worker thread and the reader
    // only under readerMutex, so each connection is on one thread at a time.
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DatabaseError error{rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc))};
        error.message += QStringLiteral(" (opening \"%1\")").arg(path);
        sqlite3_close_v2(db);
        return std::unexpected(error);
    }
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_create_function_v2(db, "changed_columns_json", -1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &changedColumnsJson, nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        DatabaseError error = errorOf(db, QString());
        sqlite3_close_v2(db);
        return std::unexpected(error);
    }
    return db;
}

} // namespace

Database::Database(QString path) : d(std::make_unique<Impl>()), m_path(std::move(path)) {}

void Database::setWritePrologue(Body prologue)
{
    d->writePrologue = std::move(prologue);
}

void Database::setChangeLog(ChangeLog log)
{
    d->changeLog->log = std::move(log);
    d->changeLog->configured = true;
}

Database::~Database()
{
    d.reset(); // finishes the queued jobs, then closes the connections
}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::open(const QString &path)
{
    if (path.isEmpty())
        return std::unexpected(DatabaseError{SQLITE_CANTOPEN, QStringLiteral("no database path")});
    std::unique_ptr<Database> database(new Database(path));
    Impl &d = *database->d;
    d.inMemory = path == QLatin1String(":memory:");

    auto writer = openConnection(path);
    if (!writer)
        return std::unexpected(writer.error());
    d.writer = *writer;
    sqlite3_set_authorizer(d.writer, &Impl::authorize, &d);

    if (d.inMemory) {
        d.reader = d.writer;
    } else {
        // WAL lets the read connection see committed data while the worker writes.
        Statement statement;
        if (auto prepared = prepareOne(d.writer, QStringLiteral("PRAGMA journal_mode=WAL"), {}, statement); !prepared)
            return std::unexpected(prepared.error());
        if (sqlite3_step(statement.handle) != SQLITE_ROW)
            return std::unexpected(errorOf(d.writer, QStringLiteral("PRAGMA journal_mode=WAL")));
        const QString mode = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, 0)));
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcDatabase) << "could not switch to WAL mode, journal mode is" << mode;

        auto reader = openConnection(path);
        if (!reader)
            return std::unexpected(reader.error());
        d.reader = *reader;
        if (auto readOnly = execPlain(d.reader, "PRAGMA query_only = 1"); !readOnly)
            return std::unexpected(readOnly.error());
    }
    d.start();
    return database;
}

namespace {

// Hands `result` to `done` on `context`'s thread (or the database's when there is none).
// The worker posts to the database object, which outlives every job; the context is only
// touched on its own thread.
void deliver(QObject *database, QPointer<QObject> context, bool hadContext, Database::Done done,
             std::expected<void, DatabaseError> result)
{
    if (!done)
        return;
    QMetaObject::invokeMethod(
        database,
        [context, hadContext, done = std::move(done), result = std::move(result)]() mutable {
            if (!hadContext) {
                done(std::move(result));
                return;
            }
            if (!context)
                return;
            if (context->thread() == QThread::currentThread()) {
                done(std::move(result));
                return;
            }
            QMetaObject::invokeMethod(
                context.data(), [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace

void Database::writeTransaction(Body body, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    Impl *impl = d.get(); // `d` is already null while the destructor drains the queue
    impl->submit([this, impl, body = std::move(body), guard, hadContext, done = std::move(done)]() mutable {
        QStringList tables;
        auto result = impl->runWrite(body, &tables);
        if (result && !tables.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, tables] { Q_EMIT committed(tables); }, Qt::QueuedConnection);
        }
        deliver(this, guard, hadContext, std::move(done), std::move(result));
    });
}

std::expected<void, DatabaseError> Database::writeTransactionSync(const Body &body)
{
    if (d->onWorker()) {
        return std::unexpected(
            DatabaseError{SQLITE_MISUSE, QStringLiteral("a transaction cannot wait for itself")});
    }
    std::promise<std::expected<void, DatabaseError>> promise;
    auto future = promise.get_future();
    Impl *impl = d.get();
    impl->submit([this, impl, &body, &promise] {
        QStringList tables;
        auto result = impl->runWrite(body, &tables);
        if (result && !tables.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, tables] { Q_EMIT committed(tables); }, Qt::QueuedConnection);
        }
        promise.set_value(std::move(result));
    });
    return future.get();
}

void Database::read(Body body, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    Impl *impl = d.get();
    impl->submit([this, impl, body = std::move(body), guard, hadContext, done = std::move(done)]() mutable {
        auto result = Impl::runRead(impl->writer, body);
        deliver(this, guard, hadContext, std::move(done), std::move(result));
    });
}

std::expected<void, DatabaseError> Database::readSync(const Body &body)
{
    if (d->onWorker()) {
        return std::unexpected(
            DatabaseError{SQLITE_MISUSE, QStringLiteral("a transaction cannot wait for a read")});
    }
    if (!d->inMemory) {
        std::lock_guard lock(d->readerMutex);
        return Impl::runRead(d->reader, body);
    }
    std::promise<std::expected<void, DatabaseError>> promise;
    auto future = promise.get_future();
    Impl *impl = d.get();
    impl->submit([impl, &body, &promise] { promise.set_value(Impl::runRead(impl->writer, body)); });
    return future.get();
}

void Database::waitForIdle()
{
    if (d->onWorker())
        return;
    std::unique_lock lock(d->mutex);
    d->idle.wait(lock, [this] { return d->busy == 0; });
}

} // namespace Platform
