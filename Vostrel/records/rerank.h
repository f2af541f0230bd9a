#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace Vostrel {

class Task;

// The string rank of an ordered record that re-ranking reads and writes: a getter and a
// setter of the record (Task::rankInList / Task::setRankInList, Note::rank / Note::setRank,
// ListSection, Agent and List likewise).
template<typename Item, typename Rank = QString>
struct RankProperty
{
    Rank (Item::*get)() const; // the rank by value or by reference

    void (Item::*set)(const QString &);
};

template<typename Item, typename Rank>
RankProperty<Item, Rank> rankProperty(Rank (Item::*get)() const, void (Item::*set)(const QString &))
{
    return RankProperty<Item, Rank>{get, set};
}

// The core of rerankItems over positions: `rankAt(i)` reads the rank of item i and
// `setRankAt(i, rank)` writes it. `count` is the number of items.
void rerankPositions(qsizetype start, qsizetype end, qsizetype count,
                     const std::function<QString(qsizetype)> &rankAt,
                     const std::function<void(qsizetype, const QString &)> &setRankAt);

// Gives the items at [start, end) of `items` (already in their final order) new ranks so that
// they sort in array order after the item before the range and before the item after it. A
// range at the front gets fresh ranks from the current time, a millisecond apart. Ranks are
// written through the item's setter, so an item that saves itself queues the change. Items
// outside the range are never touched. Requires 0 <= start <= end <= items.size().
template<typename Item, typename Rank>
void rerankItems(qsizetype start, qsizetype end, const RankProperty<Item, Rank> &property, const QList<Item *> &items)
{
    rerankPositions(
        start, end, items.size(), [&](qsizetype i) { return QString((items.at(i)->*property.get)()); },
        [&](qsizetype i, const QString &rank) { (items.at(i)->*property.set)(rank); });
}

// Which of a task's two ranks to write.
enum class TaskRank { inList, inDate };

// rerankItems for tasks, on their rank in a list or in a day.
void rerankTasks(qsizetype start, qsizetype end, TaskRank rank, const QList<Task *> &tasks);

} // namespace Vostrel
