#include "Vostrel/focus/focusbreakdown.h"

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace Vostrel::FocusBreakdown {

qint64 segmentSeconds(const FocusSegment &segment, const Platform::Date &now, qint64 floorSeconds)
{
    return std::max(segment.durationInSeconds(now), floorSeconds);
}

BreakdownSectionItem sliceOf(const FocusSegment &segment)
{
    const std::optional<FocusItem> item = segment.focusedItem();
    List *list = nullptr;
    if (item) {
        list = item->listPayload();
        if (!list) {
            Task *task = item->taskPayload();
            if (!task)
                return {QStringLiteral("unassigned"), BreakdownSectionItem::Type::unassigned};
            list = task->list();
            if (!list)
                return {QStringLiteral("inbox"), BreakdownSectionItem::Type::inbox};
        }
    }
    if (!list)
        return {QStringLiteral("unassigned"), BreakdownSectionItem::Type::unassigned};
    return {list->id(), BreakdownSectionItem::Type::list, list};
}

QList<BreakdownSectionItem> items(const QList<FocusSegment *> &segments, const Platform::Date &now,
                                  qint64 floorSeconds)
{
    QList<BreakdownSectionItem> lists;
    QHash<QString, qsizetype> listIndex;
    qint64 inbox = 0;
    qint64 unassigned = 0;
    for (const FocusSegment *segment : segments) {
        if (!segment)
            continue;
        const qint64 seconds = segmentSeconds(*segment, now, floorSeconds);
        BreakdownSectionItem slice = sliceOf(*segment);
        switch (slice.type) {
        case BreakdownSectionItem::Type::list: {
            auto found = listIndex.constFind(slice.id);
            if (found == listIndex.constEnd()) {
                found = listIndex.insert(slice.id, lists.size());
                lists.append(slice);
            }
            lists[*found].timeInSeconds += seconds;
            break;
        }
        case BreakdownSectionItem::Type::inbox:
            inbox += seconds;
            break;
        case BreakdownSectionItem::Type::unassigned:
            unassigned += seconds;
            break;
        }
    }
    std::sort(lists.begin(), lists.end(), [](const BreakdownSectionItem &a, const BreakdownSectionItem &b) {
        const int byTitle = sliceName(a).compare(sliceName(b));
        return byTitle != 0 ? byTitle < 0 : a.id < b.id;
    });
    QList<BreakdownSectionItem> result = lists;
    if (inbox > 0)
        result.append({QStringLiteral("inbox"), BreakdownSectionItem::Type::inbox, nullptr, inbox});
    if (unassigned > 0)
        result.append({QStringLiteral("unassigned"), BreakdownSectionItem::Type::unassigned, nullptr, unassigned});
    std::stable_sort(result.begin(), result.end(), [](const BreakdownSectionItem &a, const BreakdownSectionItem &b) {
        return a.timeInSeconds > b.timeInSeconds;
    });
    return result;
}

qint64 totalSeconds(const QList<BreakdownSectionItem> &items)
{
    qint64 total = 0;
    for (const BreakdownSectionItem &item : items)
        total += item.timeInSeconds;
    return total;
}

QString sliceName(const BreakdownSectionItem &item)
{
    switch (item.type) {
    case BreakdownSectionItem::Type::list:
        return item.list ? item.list->displayTitle() : QStringLiteral("New List");
    case BreakdownSectionItem::Type::inbox:
        return QStringLiteral("Inbox");
    case BreakdownSectionItem::Type::unassigned:
        break;
    }
    return QStringLiteral("Unassigned");
}

int entryCount(const QList<FocusSegment *> &segments)
{
    QSet<QString> lists;
    bool inbox = false;
    bool unassigned = false;
    for (const FocusSegment *segment : segments) {
        if (!segment)
            continue;
        const BreakdownSectionItem slice = sliceOf(*segment);
        if (slice.type == BreakdownSectionItem::Type::list)
            lists.insert(slice.id);
        inbox = inbox || slice.type == BreakdownSectionItem::Type::inbox;
        unassigned = unassigned || slice.type == BreakdownSectionItem::Type::unassigned;
    }
    return int(lists.size()) + (inbox ? 1 : 0) + (unassigned ? 1 : 0);
}

int itemIndexAt(const QList<BreakdownSectionItem> &items, double value)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        sum += items.at(i).timeInSeconds;
        if (double(sum) >= value)
            return int(i);
    }
    return -1;
}

} // namespace Vostrel::FocusBreakdown
