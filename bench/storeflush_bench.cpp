// One flush of 10,000 changed tasks through the batch save manager into the synchronised store
// (upload queue included), against a bare prepared upsert of the same rows in one transaction.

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

void BM_StoreFlush(benchmark::State &state)
{
    QTemporaryDir folder;
    auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), folder.filePath(QStringLiteral("flush.sqlite")));
    if (!opened)
        qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
    auto db = std::move(*opened);
    Vostrel::BatchSaveManager manager;
    manager.setDatabase(&db->database());
    manager.flush(changedTasks(0)); // the rows exist; every round changes them
    manager.flushAndWait();
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto writes = changedTasks(round++);
        (void)db->database().writeTransactionSync([](Platform::Transaction &t) { return t.execute(QStringLiteral("DELETE FROM sync_crud")); });
        state.ResumeTiming();
        manager.flush(std::move(writes));
        manager.flushAndWait();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * taskCount);
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawUpsert(benchmark::State &state)
{
    QTemporaryDir folder;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(folder.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    const Platform::SyncSchema schema = Vostrel::makeLocalSchema();
    const auto *tasks = schema.table(QStringLiteral("tasks"));
    QStringList columns{QStringLiteral("id")};
    QStringList declared{QStringLiteral("id TEXT PRIMARY KEY NOT NULL")};
    QStringList updates;
    for (const auto &column : tasks->columns) {
        columns << column.name;
        declared << column.name;
        updates << QStringLiteral("%1 = excluded.%1").arg(column.name);
    }
    sqlite3_exec(db, QStringLiteral("CREATE TABLE tasks(%1)").arg(declared.join(", ")).toUtf8().constData(), nullptr, nullptr, nullptr);
    const QByteArray sql = QStringLiteral("INSERT INTO tasks(%1) VALUES (%2) ON CONFLICT(id) DO UPDATE SET %3")
                               .arg(columns.join(", "), QStringList(columns.size(), "?").join(", "), updates.join(", "))
                               .toUtf8();
    const auto run = [&](const QList<QVariantMap> &rows) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        for (const QVariantMap &row : rows) {
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = row.value(columns.at(c));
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
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    const auto rowsOf = [](int round) {
        QList<QVariantMap> rows;
        for (int i = 0; i < taskCount; ++i)
            rows << fullRow(i, round);
        return rows;
    };
    run(rowsOf(0));
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto rows = rowsOf(round++);
        state.ResumeTiming();
        run(rows);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * taskCount);
}
BENCHMARK(BM_RawUpsert)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool flushPair = Bench::compare("BM_StoreFlush/real_time", "BM_RawUpsert/real_time", 2.0);

} // namespace
