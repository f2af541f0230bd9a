// The contents of a list page of 10,000 open tasks in 50 sections, grouped by status and
// sorted by priority, as the task manager gives them, against a bare std::stable_sort of the
// same tasks by the same keys (priority, then rank in list). Each iteration runs both sides
// in turn, so that a busy machine slows both alike; each benchmark reports its own side.

#include "bench/support/benchmain.h"

#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace Vostrel;
constexpr int taskCount = 10000;
constexpr int sectionCount = 50;

struct Page
{
    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
    WorkspaceManager workspaces;
    DataManager manager;
    std::unique_ptr<TaskManager> tasks;
    List *list = nullptr;
    QList<Task *> listTasks;

    Page()
    {
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
        auto *workspace = new Workspace;
        workspace->setId(QStringLiteral("w1"));
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
        manager.setWorkspaceManager(&workspaces);
        Status *todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, QStringLiteral("w1")));

        List::Init init;
        init.title = QStringLiteral("Big list");
        init.rank = QStringLiteral("a");
        auto owned = std::make_unique<List>(init);
        owned->setAutoSaveEnabled(false);
        list = manager.addList(std::move(owned));
        QList<ListSection *> sections;
        QStringList sectionIds;
        for (int i = 0; i < sectionCount; ++i) {
            auto *section = new ListSection(*list, QStringLiteral("Section %1").arg(i));
            section->setAutoSaveEnabled(false);
            section->setRank(QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')));
            sections.append(section);
            sectionIds.append(section->id());
        }
        list->setSections(sections);

        QRandomGenerator random(11);
        for (int i = 0; i < taskCount; ++i) {
            auto task = std::make_unique<Task>();
            task->setAutoSaveEnabled(false);
            task->setTitle(QStringLiteral("Task %1").arg(i));
            task->setList(list);
            task->setListId(list->id());
            task->setSectionId(sectionIds.at(random.bounded(sectionCount)));
            task->setRankInList(QStringLiteral("r%1").arg(random.bounded(1000000), 7, 10, QLatin1Char('0')));
            const int priority = random.bounded(4);
            if (priority < 3)
                task->setPriority(static_cast<Priority>(priority));
            task->linkStatus(todo);
            task->setStatusId(todo->id());
            listTasks.append(manager.addTask(std::move(task)));
        }

        tasks = std::make_unique<TaskManager>(*settings);
        tasks->setDataManager(&manager);
        ItemCollectionDisplay display;
        display.grouping = TaskGrouping::status;
        display.sort = TaskSort::priority;
        tasks->setCollectionDisplay(display, ItemCollection::list(list));
    }
};

Page &page()
{
    static Page *shared = new Page;
    return *shared;
}

// The peer: the same tasks sorted by the same keys, read from the records.
QList<Task *> bareSort(QList<Task *> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task *a, const Task *b) {
        const auto pa = a->priority();
        const auto pb = b->priority();
        if (pa.has_value() != pb.has_value())
            return pa.has_value();
        if (pa && *pa != *pb)
            return *pa > *pb;
        return a->rankInList() < b->rankInList();
    });
    return tasks;
}

using Clock = std::chrono::steady_clock;

void runPair(benchmark::State &state, bool reportsOurs)
{
    Page &p = page();
    const ItemCollection collection = ItemCollection::list(p.list);
    for (auto _ : state) {
        Clock::duration ours = Clock::duration::max();
        Clock::duration peer = Clock::duration::max();
        for (int round = 0; round < 6; ++round) {
            const auto start = Clock::now();
            if (round % 2 == 0) {
                QList<Task *> shown = p.tasks->visibleTasks(collection);
                benchmark::DoNotOptimize(shown);
                ours = std::min(ours, Clock::now() - start);
            } else {
                QList<Task *> sorted = bareSort(p.listTasks);
                benchmark::DoNotOptimize(sorted);
                peer = std::min(peer, Clock::now() - start);
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(reportsOurs ? ours : peer).count());
    }
}

void BM_ListPageContents(benchmark::State &state)
{
    runPair(state, true);
}
BENCHMARK(BM_ListPageContents)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareStableSort(benchmark::State &state)
{
    runPair(state, false);
}
BENCHMARK(BM_BareStableSort)->Unit(benchmark::kMillisecond)->UseManualTime();

const bool contentsPair = Bench::compare("BM_ListPageContents/manual_time", "BM_BareStableSort/manual_time", 3.0);

} // namespace
