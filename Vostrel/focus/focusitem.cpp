#include "Vostrel/focus/focusitem.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"

#include <QtCore/QHashFunctions>

namespace Vostrel {

FocusItem FocusItem::task(Task *task)
{
    return FocusItem(Kind::task, task);
}

FocusItem FocusItem::list(List *list)
{
    return FocusItem(Kind::list, list);
}

Task *FocusItem::taskPayload() const
{
    return m_kind == Kind::task ? static_cast<Task *>(m_record.data()) : nullptr;
}

List *FocusItem::listPayload() const
{
    return m_kind == Kind::list ? static_cast<List *>(m_record.data()) : nullptr;
}

QString FocusItem::id() const
{
    if (const Task *task = taskPayload())
        return task->id();
    if (const List *list = listPayload())
        return list->id();
    return {};
}

QString FocusItem::title() const
{
    if (const Task *task = taskPayload())
        return task->displayTitle();
    if (const List *list = listPayload())
        return list->displayTitle();
    return {};
}

FocusItemId FocusItem::itemId() const
{
    return m_kind == Kind::task ? FocusItemId::task(id()) : FocusItemId::list(id());
}

bool FocusItem::operator==(const FocusItem &other) const
{
    return m_kind == other.m_kind && id() == other.id();
}

size_t qHash(const FocusItem &item, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.kind() == FocusItem::Kind::task ? 0 : 1);
    return combine(seed, item.id());
}

} // namespace Vostrel
