#include "Vostrel/records/seededtasks.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/rank.h"
#include "platform/uuid.h"

namespace Vostrel {

std::vector<std::unique_ptr<Task>> tasksFromSeeds(const QList<TaskSeed> &listSeeds,
                                                  const QList<SeededSection> &sections,
                                                  const SeededTaskContext &context)
{
    struct Entry
    {
        const TaskSeed *seed;
        std::optional<QString> sectionId;
    };
    std::vector<Entry> sequence;
    for (const TaskSeed &seed : listSeeds)
        sequence.push_back({&seed, std::nullopt});
    for (const SeededSection &section : sections)
        for (const TaskSeed &seed : section.seeds)
            sequence.push_back({&seed, section.sectionId});

    const Platform::Date now = Platform::Date::now();
    std::vector<std::unique_ptr<Task>> tasks;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (context.cachedTaskCount + qsizetype(tasks.size()) > maximumCachedTasks)
            continue;
        const TaskSeed &seed = *sequence[i].seed;
        auto task = std::make_unique<Task>();
        // Filled before it is ever saved, so none of the setters' side effects run.
        task->setAutoSaveEnabled(false);
        task->setId(Platform::newUuidString());
        task->setTitle(seed.title);
        task->setDate(seed.date(now));
        task->setHasTime(seed.hasTime());
        if (const auto seconds = seed.durationSeconds())
            task->setDuration(Task::Duration(*seconds));
        task->setPriority(seed.priority);
        task->setSectionId(sequence[i].sectionId);
        task->setCreatedAt(TaskSeed::createdAt(now, int(i)));
        if (context.list) {
            task->setList(context.list);
            task->setListId(context.list->id());
        }
        if (context.defaultStatus) {
            task->linkStatus(context.defaultStatus);
            task->setStatusId(context.defaultStatus->id());
        }
        // Each a millisecond earlier than the one before, so the tasks keep the seeds' order
        // in the list and in their day.
        const Platform::Date rankDate = now.addingMicroseconds(-qint64(i) * 1000);
        task->setRankInList(generateRank(rankDate));
        task->setRankInDate(generateRank(rankDate));
        task->setCreatedBy(context.createdBy);
        task->setWorkspaceId(context.workspaceId);
        task->setAutoSaveEnabled(true);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace Vostrel
