// Every built-in page (today, upcoming, this week, overdue, tasks, inbox, agenda, completed)
// and both sidebar badges over 100,000 cached tasks, against one bare pass over the cache that
// reads each task's date, status and list; the two sides take turns within each iteration.

#include "bench/support/benchmain.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Vostrel;
constexpr int taskCount = 100000;
constexpr int listCount = 60;

struct Cache
{
    DataManager manager;
    Cache()
    {
        const QString workspace = QStringLiteral("w1");
        Status *todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, workspace));
        Status *done = manager.addStatus(Status::makeDefault(StatusCategory::done, workspace));
        QList<List *> lists;
        for (int i = 0; i < listCount; ++i) {
            auto list = std::make_unique<List>();
            list->setAutoSaveEnabled(false);
            list->setTitle(QStringLiteral("List %1").arg(i));
            list->setRank(QStringLiteral("l%1").arg(i, 3, 10, QLatin1Char('0')));
            lists.append(manager.addList(std::move(list)));
        }
        QRandomGenerator random(7);
        const Platform::Date now = Platform::Date::now();
        for (int i = 0; i < taskCount; ++i) {
            auto task = std::make_unique<Task>();
            task->setAutoSaveEnabled(false);
            task->setTitle(QStringLiteral("Task %1").arg(i));
            task->setRankInList(QStringLiteral("r%1").arg(random.bounded(1000000), 7, 10, QLatin1Char('0')));
            task->setRankInDate(QStringLiteral("d%1").arg(random.bounded(1000000), 7, 10, QLatin1Char('0')));
            const int kind = random.bounded(10);
            if (kind < 8)
                task->setList(lists.at(random.bounded(listCount)));
            if (random.bounded(2) == 0)
                task->setDate(now.addingSeconds(double(random.bounded(-60 * 86400, 90 * 86400))));
            else if (random.bounded(5) == 0)
                task->setDeadline(now.addingSeconds(double(random.bounded(-10 * 86400, 30 * 86400))));
            // Most tasks of a long-used workspace are done.
            if (random.bounded(100) < 60) {
                task->linkStatus(done);
                task->setStatusId(done->id());
                task->setClosedAt(now.addingSeconds(-double(random.bounded(365 * 86400))));
            } else {
                task->linkStatus(todo);
                task->setStatusId(todo->id());
            }
            manager.addTask(std::move(task));
        }
    }
};

Cache &cache()
{
    static Cache *shared = new Cache;
    return *shared;
}

// What a page at least has to do: look at every task's date, status and list once.
qint64 barePass(const DataManager &manager)
{
    qint64 seen = 0;
    for (const Task *task : manager.allTasks()) {
        if (const std::optional<Platform::Date> date = task->date())
            seen += date->microsecondsSinceEpoch() & 1;
        if (task->status())
            ++seen;
        if (task->list())
            ++seen;
    }
    return seen;
}

// Both sides in every iteration, taking turns at going first (Bench::Interleaved).
void BM_BuiltInCollectionsPair(benchmark::State &state)
{
    DataManager &manager = cache().manager;
    Bench::Interleaved::run(
        state,
        [&] {
            return Bench::secondsOf([&] {
                BuiltInCollections all = manager.builtInCollections();
                benchmark::DoNotOptimize(all);
            });
        },
        [&] {
            return Bench::secondsOf([&] {
                const qint64 seen = barePass(manager);
                benchmark::DoNotOptimize(seen);
            });
        });
}
BENCHMARK(BM_BuiltInCollectionsPair)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool collectionsPair = Bench::compareInterleaved("BM_BuiltInCollectionsPair", 3.0);

} // namespace
