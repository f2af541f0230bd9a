// Completing 1,000 selected tasks through the closing queue (pending statuses, the commit the
// queue's timer runs, the status events and one undo step), written by the batch save manager,
// against the bare batch write of the same rows. Each iteration runs both sides, alternating
// which goes first, and each benchmark reports its own side.

#include "bench/support/benchmain.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace Vostrel;
using namespace std::chrono_literals;
constexpr int taskCount = 1000;

struct Store
{
    QTemporaryDir folder;
    std::unique_ptr<Platform::SyncDatabase> db;
    Platform::UndoManager undo;
    UserManager users;
    std::unique_ptr<DataManager> manager;
    Status *todo = nullptr;
    Status *done = nullptr;
    QList<Task *> tasks;   // closed through the queue
    QList<Task *> written; // the same rows written bare

    Store()
    {
        Platform::Analytics::shared().setLogFilePath(folder.filePath(QStringLiteral("analytics.log")));
        auto opened = Platform::SyncDatabase::open(makeLocalSchema(), folder.filePath(QStringLiteral("close.sqlite")));
        if (!opened)
            qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
        db = std::move(*opened);
        BatchSaveManager::shared().setDatabase(&db->database());
        manager = std::make_unique<DataManager>();
        manager->setUndoManager(&undo);
        manager->setUserManager(&users);
        todo = manager->addStatus(Status::makeDefault(StatusCategory::notStarted, QStringLiteral("w1")));
        done = manager->addStatus(Status::makeDefault(StatusCategory::done, QStringLiteral("w1")));
        for (int i = 0; i < 2 * taskCount; ++i) {
            auto task = std::make_unique<Task>();
            task->setAutoSaveEnabled(false);
            task->setTitle(QStringLiteral("Task %1").arg(i));
            task->setWorkspaceId(QStringLiteral("w1"));
            task->linkStatus(todo);
            task->setStatusId(todo->id());
            task->setAutoSaveEnabled(true);
            Task *cached = manager->addTask(std::move(task));
            BatchSaveManager::shared().save(cached);
            (i < taskCount ? tasks : written).append(cached);
        }
        settle();
    }

    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        BatchSaveManager::shared().flushAndWait();
        QCoreApplication::processEvents();
    }

    // The tasks wait in the queue with their pending status; then the commit runs, as the
    // queue's timer runs it a second later (the benchmark does not sit through that second).
    void completeThroughTheQueue()
    {
        manager->setStatusCategory(StatusCategory::done, tasks, false);
        if (manager->closingQueue().pendingIds.size() != taskCount)
            qFatal("the tasks did not wait in the closing queue");
        manager->flushClosingQueue();
        settle();
    }

    void reopen()
    {
        undo.undo();
        settle();
        undo.removeAllActions();
    }

    // The rows the closing writes (status, closing time and the ranks a reopening gives),
    // handed to the batch save manager as they are.
    void writeBare(bool closing)
    {
        const QString closedAt = Platform::Date::now().iso8601String();
        QList<RowWrite> writes;
        writes.reserve(taskCount);
        for (Task *task : std::as_const(written)) {
            writes.append(RowWrite::update(QStringLiteral("tasks"), task->id(),
                                           {{QStringLiteral("status_id"), closing ? done->id() : todo->id()},
                                            {QStringLiteral("closed_at"), closing ? QVariant(closedAt) : QVariant()}}));
        }
        BatchSaveManager::shared().flush(writes);
        BatchSaveManager::shared().flushAndWait();
        QCoreApplication::processEvents();
    }
};

Store &store()
{
    static Store *shared = new Store;
    return *shared;
}

using Clock = std::chrono::steady_clock;

void runPair(benchmark::State &state, bool reportsOurs)
{
    Store &s = store();
    bool oursFirst = true;
    for (auto _ : state) {
        Clock::duration ours{};
        Clock::duration peer{};
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == oursFirst) {
                const auto start = Clock::now();
                s.completeThroughTheQueue();
                ours = Clock::now() - start;
                if (s.undo.undoActionName() != QStringLiteral("Complete Task(s)"))
                    state.SkipWithError("the closing left no single undo step");
                s.reopen();
            } else {
                const auto start = Clock::now();
                s.writeBare(true);
                peer = Clock::now() - start;
                s.writeBare(false);
            }
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(std::chrono::duration<double>(reportsOurs ? ours : peer).count());
    }
}

void BM_CompleteThroughClosingQueue(benchmark::State &state)
{
    runPair(state, true);
}
BENCHMARK(BM_CompleteThroughClosingQueue)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareBatchWrite(benchmark::State &state)
{
    runPair(state, false);
}
BENCHMARK(BM_BareBatchWrite)->Unit(benchmark::kMillisecond)->UseManualTime();

const bool closingPair =
    Bench::compare("BM_CompleteThroughClosingQueue/manual_time", "BM_BareBatchWrite/manual_time", 3.0);

} // namespace
