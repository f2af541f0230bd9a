#pragma once

#include "Vostrel/records/taskseed.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

namespace Vostrel {

class List;
class Status;
class Task;

// The starter content of a new list: its own seeds, then sections (already created in the
// list) each with its seeds.
struct SeededSection
{
    QString sectionId;
    QList<TaskSeed> seeds;
};

struct SeededTaskContext
{
    List *list = nullptr;                 // the new list
    Status *defaultStatus = nullptr;      // the workspace's default not-started status
    std::optional<QString> createdBy;     // the signed-in user
    std::optional<QString> workspaceId;   // the active workspace
    qsizetype cachedTaskCount = 0;        // tasks already held by the data manager
};

// Largest number of cached tasks past which no further task is created.
inline constexpr qsizetype maximumCachedTasks = 10'000;

// The tasks of a new list made from its seeds, in order: each dated from the start of today,
// created one millisecond before the previous one, with fresh ranks, a new id and the
// default status. Seeds whose turn comes after the cap is passed create nothing. The tasks
// are returned unsaved with autosave on; the caller caches and saves them.
std::vector<std::unique_ptr<Task>> tasksFromSeeds(const QList<TaskSeed> &listSeeds,
                                                  const QList<SeededSection> &sections,
                                                  const SeededTaskContext &context);

} // namespace Vostrel
