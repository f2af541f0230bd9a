#include "Vostrel/store/taskplacement.h"

#include "Vostrel/records/task.h"
#include "Vostrel/values/rank.h"

namespace Vostrel {

bool isOpenSibling(const Task &candidate, const Task &reference, const std::optional<QString> &sectionId)
{
    return !candidate.closedAt() && candidate.listId() == reference.listId() && candidate.sectionId() == sectionId;
}

QString rankBetweenOrAfter(const QString &lower, const std::optional<QString> &upper)
{
    if (std::optional<QString> between = rankBetween(lower, upper))
        return *between;
    // No key of letters lies between the two ("ab" and "aba"); right after the lower one is
    // the nearest place there is.
    return rankBetween(lower, std::nullopt).value_or(lower + QStringLiteral("n"));
}

QString rankAfter(const QString &key, const QList<Task *> &tasks, const QString &(Task::*keyOf)() const)
{
    std::optional<QString> next;
    for (const Task *task : tasks) {
        const QString candidate = (task->*keyOf)();
        if (candidate > key && (!next || candidate < *next))
            next = candidate;
    }
    return rankBetweenOrAfter(key, next);
}

} // namespace Vostrel
