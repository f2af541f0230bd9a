// One flush of 10,000 changed tasks through the batch save manager into the synchronised store
// (upload queue included), against a bare prepared upsert of the same rows in one transaction;
// the two sides take turns within each iteration.

#include "bench/support/benchmain.h"

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int taskCount = 10000;

QVariantMap fullRow(int i, int round)
{
    static const QStringList columns = Vostrel::makeLocalSchema().table(QStringLiteral("tasks"))->columnNames();
    QVariantMap row;
    for (const QString &column : columns)
        row.insert(column, QVariant());
    row.insert(QStringLiteral("id"), QStringLiteral("task-%1").arg(i));
    row.insert(QStringLiteral("workspace_id"), QStringLiteral("w1"));
    row.insert(QStringLiteral("title"), QStringLiteral("Task %1 round %2").arg(i).arg(round));
    row.insert(QStringLiteral("rank_in_list"), QStringLiteral("a%1").arg(i, 6, 10, QLatin1Char('0')));
    row.insert(QStringLiteral("priority"), i % 4);
    row.insert(QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z"));
    row.insert(QStringLiteral("updated_at"), QStringLiteral("2026-01-02T00:00:%1.000Z").arg(round % 60, 2, 10, QLatin1Char('0')));
    return row;
}

QList<Vostrel::RowWrite> changedTasks(int round)
{
    QList<Vostrel::RowWrite> writes;
    writes.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) {
        QVariantMap row = fullRow(i, round);
        QVariantMap changes{{QStringLiteral("title"), row.value(QStringLiteral("title"))},
                            {QStringLiteral("updated_at"), row.value(QStringLiteral("updated_at"))}};
        writes << Vostrel::RowWrite::upsert(QStringLiteral("tasks"), row.value(QStringLiteral("id")).toString(), changes, row);
    }
    return writes;
}

// Ours: the batch save manager flushing the changed rows into the synchronised store (upload
// queue included) and waiting for the transaction.
class StoreSide
{
public:
    StoreSide()
    {
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), m_folder.filePath(QStringLiteral("flush.sqlite")));
        if (!opened)
            qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
        m_db = std::move(*opened);
        m_manager.setDatabase(&m_db->database());
        m_manager.flush(changedTasks(0)); // the rows exist; every round changes them
        m_manager.flushAndWait();
    }
    ~StoreSide() { QCoreApplication::processEvents(); }

    double once()
    {
        auto writes = changedTasks(m_round++);
        (void)m_db->database().writeTransactionSync(
            [](Platform::Transaction &t) { return t.execute(QStringLiteral("DELETE FROM sync_crud")); });
        return Bench::secondsOf([&] {
            m_manager.flush(std::move(writes));
            m_manager.flushAndWait();
        });
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Platform::SyncDatabase> m_db;
    Vostrel::BatchSaveManager m_manager;
    int m_round = 1;
};

// The peer: a bare prepared upsert of the same full rows in one transaction.
class RawSide
{
public:
    RawSide()
    {
        sqlite3_open_v2(m_folder.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        const Platform::SyncSchema schema = Vostrel::makeLocalSchema();
        const auto *tasks = schema.table(QStringLiteral("tasks"));
        m_columns << QStringLiteral("id");
        QStringList declared{QStringLiteral("id TEXT PRIMARY KEY NOT NULL")};
        QStringList updates;
        for (const auto &column : tasks->columns) {
            m_columns << column.name;
            declared << column.name;
            updates << QStringLiteral("%1 = excluded.%1").arg(column.name);
        }
        sqlite3_exec(m_db, QStringLiteral("CREATE TABLE tasks(%1)").arg(declared.join(", ")).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        m_sql = QStringLiteral("INSERT INTO tasks(%1) VALUES (%2) ON CONFLICT(id) DO UPDATE SET %3")
                    .arg(m_columns.join(", "), QStringList(m_columns.size(), "?").join(", "), updates.join(", "))
                    .toUtf8();
        run(rowsOf(0));
    }
    ~RawSide() { sqlite3_close(m_db); }

    double once()
    {
        const auto rows = rowsOf(m_round++);
        return Bench::secondsOf([&] { run(rows); });
    }

private:
    static QList<QVariantMap> rowsOf(int round)
    {
        QList<QVariantMap> rows;
        for (int i = 0; i < taskCount; ++i)
            rows << fullRow(i, round);
        return rows;
    }
    void run(const QList<QVariantMap> &rows)
    {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
        for (const QVariantMap &row : rows) {
            for (int c = 0; c < m_columns.size(); ++c) {
                const QVariant value = row.value(m_columns.at(c));
                if (value.isNull())
                    sqlite3_bind_null(statement, c + 1);
                else if (value.typeId() == QMetaType::Int)
                    sqlite3_bind_int64(statement, c + 1, value.toLongLong());
                else {
                    const QByteArray text = value.toString().toUtf8();
                    sqlite3_bind_text(statement, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

    QTemporaryDir m_folder;
    sqlite3 *m_db = nullptr;
    QStringList m_columns;
    QByteArray m_sql;
    int m_round = 1;
};

// Both sides in every iteration, taking turns at going first (Bench::Interleaved).
void BM_FlushTasksPair(benchmark::State &state)
{
    StoreSide ours;
    RawSide peer;
    Bench::Interleaved::run(state, [&] { return ours.once(); }, [&] { return peer.once(); });
    state.SetItemsProcessed(state.iterations() * taskCount);
}
BENCHMARK(BM_FlushTasksPair)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool flushPair = Bench::compareInterleaved("BM_FlushTasksPair", 1.5);

} // namespace
