// Draining a backlog of 2,000 queued local changes (creates, edits and deletes, one write
// transaction each) to the loopback backend, from connecting until the queue is empty.
// Target: under 10 s.

#include "bench/support/benchmain.h"

#include "Vostrel/store/localschema.h"
#include "Vostrel/store/supabaseconnector.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/sync/syncdatabase.h"

#include "support/backendpeer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int changeCount = 2000;
constexpr double limitSeconds = 10.0;

bool spinUntil(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void write(Platform::SyncDatabase &db, const QString &sql, const QVariantList &params)
{
    auto done = db.database().writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql, params); });
    if (!done)
        qFatal("cannot write: %s", qPrintable(done.error().message));
}

void BM_DrainQueuedChanges(benchmark::State &state)
{
    int round = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        Platform::ApplicationPaths::setDataFolderOverride(folder.path());
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), folder.filePath(QStringLiteral("drain.sqlite")));
        if (!opened)
            qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
        auto db = std::move(*opened);
        BackendPeer peer;
        Platform::BackendClient client(peer.url(), peer.apiKey());
        client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("user-1")});

        // 60 % creates, 30 % title edits, 10 % deletes, each its own transaction, all queued
        // while offline.
        const int creates = changeCount * 6 / 10;
        const int edits = changeCount * 3 / 10;
        const int deletes = changeCount - creates - edits;
        for (int i = 0; i < creates; ++i)
            write(*db, QStringLiteral("INSERT INTO tasks (id, title, workspace_id, rank_in_list) VALUES (?, ?, 'w1', ?)"),
                  {QStringLiteral("t%1-%2").arg(round).arg(i), QStringLiteral("Task %1").arg(i), QStringLiteral("a%1").arg(i)});
        for (int i = 0; i < edits; ++i)
            write(*db, QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"),
                  {QStringLiteral("Edited %1").arg(i), QStringLiteral("t%1-%2").arg(round).arg(i)});
        for (int i = 0; i < deletes; ++i)
            write(*db, QStringLiteral("DELETE FROM tasks WHERE id = ?"), {QStringLiteral("t%1-%2").arg(round).arg(creates - 1 - i)});
        if (db->queuedEntryCountSync().value_or(0) != changeCount)
            qFatal("expected %d queued changes", changeCount);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        db->connect(std::make_shared<Vostrel::SupabaseConnector>(&client, 100));
        const bool drained = spinUntil([&] { return db->queuedEntryCountSync().value_or(1) == 0; }, 120000);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        worst = std::max(worst, seconds);
        if (!drained || peer.rowCount(QStringLiteral("tasks")) != creates - deletes)
            state.SkipWithError("the queue did not reach the backend");
        db->disconnect();
        spinUntil([&] { return !db->isConnected(); }, 5000);
        db.reset();
        Platform::ApplicationPaths::setDataFolderOverride({});
        ++round;
        state.ResumeTiming();
    }
    state.counters["changes"] = changeCount;
    state.counters["worst_s"] = worst;
    std::printf("drained %d queued changes in at most %.2f s (limit %.0f s)\n", changeCount, worst, limitSeconds);
    if (worst >= limitSeconds)
        state.SkipWithError("draining took longer than the limit");
}
BENCHMARK(BM_DrainQueuedChanges)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
