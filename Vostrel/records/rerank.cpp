#include "Vostrel/records/rerank.h"

#include "Vostrel/records/task.h"
#include "Vostrel/values/rank.h"

#include <QtCore/QLoggingCategory>

namespace Vostrel {

namespace {
Q_LOGGING_CATEGORY(lcRerank, "vostrel.records")
} // namespace

void rerankPositions(qsizetype start, qsizetype end, qsizetype count,
                     const std::function<QString(qsizetype)> &rankAt,
                     const std::function<void(qsizetype, const QString &)> &setRankAt)
{
    Q_ASSERT_X(0 <= start && start <= end && end <= count, "rerankPositions", "range outside the items");
    if (start < 0 || start > end || end > count)
        return;
    if (start == end)
        return;

    if (start == 0) {
        // Later times sort first: the front item gets the latest time, each next one a
        // millisecond less, so the range keeps its order ahead of every older rank.
        const Platform::Date now = Platform::Date::now();
        for (qsizetype k = 0; k < end; ++k)
            setRankAt(k, generateRank(now.addingMicroseconds(-k * 1000)));
        return;
    }

    std::optional<QString> next = end < count ? std::optional(rankAt(end)) : std::nullopt;
    QString previous = rankAt(start - 1);
    for (qsizetype i = start; i < end; ++i) {
        std::optional<QString> rank = rankBetween(previous, next);
        if (!rank) {
            // No key lies strictly between the two neighbours (the next one is the previous
            // one followed by "a"s). Keep the rest of the range in its own order after the
            // previous item rather than leave it unranked.
            qCWarning(lcRerank) << "no rank fits before" << *next << "; ranking after" << previous;
            next.reset();
            rank = rankBetween(previous, next);
        }
        setRankAt(i, *rank);
        previous = rankAt(i);
    }
}

void rerankTasks(qsizetype start, qsizetype end, TaskRank rank, const QList<Task *> &tasks)
{
    using TaskRankProperty = RankProperty<Task, const QString &>;
    const TaskRankProperty property = rank == TaskRank::inList
                                          ? TaskRankProperty{&Task::rankInList, &Task::setRankInList}
                                          : TaskRankProperty{&Task::rankInDate, &Task::setRankInDate};
    rerankItems(start, end, property, tasks);
}

} // namespace Vostrel
