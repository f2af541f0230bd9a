// Completing 1,000 selected tasks through the closing queue (pending statuses, the commit the
// queue's timer runs, the status events and one undo step), written by the batch save manager,
// against the bare batch write of the same rows; the two sides take turns within each iteration.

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

#include <memory>

namespace {

using namespace Vostrel;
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

// Both sides in every iteration, taking turns at going first (Bench::Interleaved); the undo
// and the reopening write that put the rows back are not timed.
void BM_CompleteThroughClosingQueuePair(benchmark::State &state)
{
    Store &s = store();
    Bench::Interleaved::run(
        state,
        [&] {
            const double seconds = Bench::secondsOf([&] { s.completeThroughTheQueue(); });
            if (s.undo.undoActionName() != QStringLiteral("Complete Task(s)"))
                state.SkipWithError("the closing left no single undo step");
            s.reopen();
            return seconds;
        },
        [&] {
            const double seconds = Bench::secondsOf([&] { s.writeBare(true); });
            s.writeBare(false);
            return seconds;
        });
}
BENCHMARK(BM_CompleteThroughClosingQueuePair)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool closingPair = Bench::compareInterleaved("BM_CompleteThroughClosingQueuePair", 3.0);

} // namespace
