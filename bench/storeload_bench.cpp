// Loading a workspace's tasks into the caches through the workspace watcher's task loader
// and merge, against a bare SELECT * that reads every column into C++ values; the two sides
// take turns within each iteration.

#include "bench/support/benchmain.h"

#include "Vostrel/records/task.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace {

const QString workspaceId = QStringLiteral("w1");

// One database file with the local schema and `count` tasks of one workspace, made once.
struct Store
{
    QTemporaryDir folder;
    std::unique_ptr<Platform::SyncDatabase> db;
    int count = 0;

    QString path() const { return folder.filePath(QStringLiteral("store.sqlite")); }
};

Store &store(int count)
{
    static Store shared;
    if (shared.db && shared.count == count)
        return shared;
    shared.db.reset();
    auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), shared.path());
    if (!opened)
        qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
    shared.db = std::move(*opened);
    shared.count = count;
    auto filled = shared.db->database().writeTransactionSync([count](Platform::Transaction &t) {
        auto cleared = t.execute(QStringLiteral("DELETE FROM tasks"));
        if (!cleared)
            return cleared;
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            auto inserted = t.execute(
                QStringLiteral("INSERT INTO tasks (id, workspace_id, created_at, created_by, updated_at, title, notes, "
                               "list_id, status_id, priority, date, has_time, duration_seconds, rank_in_list, "
                               "rank_in_date, subtasks, attachments, attached_note_ids, assignee_id) "
                               "VALUES (?, ?, '2026-01-01T10:00:00.000Z', 'u1', '2026-01-02T10:00:00.000Z', ?, ?, "
                               "'l1', 's1', ?, '2026-02-01T09:00:00.000Z', ?, 1800, ?, ?, "
                               "'[{\"id\":\"8f0c1f6e-3c1a-4f5e-9d43-1b2c3d4e5f60\",\"title\":\"Step\",\"isCompleted\":false}]', "
                               "'[]', '[]', 'u1')"),
                {id, workspaceId, QStringLiteral("Task number %1").arg(i), QStringLiteral("Some notes"), i % 3,
                 i % 2, QStringLiteral("r%1").arg(i), QStringLiteral("d%1").arg(i)});
            if (!inserted)
                return inserted;
        }
        return std::expected<void, Platform::DatabaseError>();
    });
    if (!filled)
        qFatal("cannot fill the benchmark store: %s", qPrintable(filled.error().message));
    shared.db->database().waitForIdle();
    return shared;
}

// Ours: the workspace watcher's task loader and merge, from a fresh data manager; only the
// load itself is timed.
double watcherLoadOnce(Store &s, qsizetype expected, benchmark::State &state)
{
    auto dm = std::make_unique<Vostrel::DataManager>();
    Vostrel::UserManager users;
    users.setAuthUser(Vostrel::AuthUser{QStringLiteral("u1"), std::nullopt});
    dm->setUserManager(&users);
    Vostrel::SyncManager sync;
    sync.setDataManager(dm.get());
    sync.setDatabase(s.db.get());

    std::unique_ptr<QObject> watcher;
    const double seconds = Bench::secondsOf([&] {
        bool applied = false;
        watcher = sync.watchLoaders(
            true, {Vostrel::SyncManager::makeLoader(Vostrel::SyncManager::tasksStatement, {workspaceId},
                                                    &Vostrel::Task::fromRow,
                                                    [&](auto records, const QSet<QString> &unread) {
                                                        sync.applyTasks(std::move(records), unread);
                                                        applied = true;
                                                    })});
        while (!applied) {
            s.db->database().waitForIdle();
            QCoreApplication::processEvents();
        }
    });
    if (dm->allTasks().size() != expected)
        state.SkipWithError("not every task reached the cache");
    watcher.reset();
    dm.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

// The peer: the same statement on its own connection, every column read into a C++ value.
double rawSelectOnce(sqlite3 *db, size_t expected, benchmark::State &state)
{
    using Value = std::variant<std::monostate, long long, double, std::string>;
    std::vector<std::vector<Value>> rows;
    const double seconds = Bench::secondsOf([&] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tasks WHERE workspace_id = ? AND deleted_at IS NULL", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, "w1", -1, SQLITE_STATIC);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<Value> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<long long>(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(std::monostate());
                    break;
                default:
                    row.emplace_back(std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(rows);
    });
    if (rows.size() != expected)
        state.SkipWithError("not every row was read");
    return seconds;
}

// Both sides in every iteration, taking turns at going first (Bench::Interleaved).
void BM_LoadTasksPair(benchmark::State &state)
{
    Store &s = store(int(state.range(0)));
    s.db->database().waitForIdle();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(s.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open the benchmark store for reading");
    Bench::Interleaved::run(
        state, [&] { return watcherLoadOnce(s, state.range(0), state); },
        [&] { return rawSelectOnce(db, size_t(state.range(0)), state); });
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTasksPair)->Arg(100000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool loadPair = Bench::compareInterleaved("BM_LoadTasksPair", 2.0);

} // namespace
