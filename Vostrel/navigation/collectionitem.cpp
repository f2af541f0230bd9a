#include "Vostrel/navigation/collectionitem.h"

#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"

#include <QtCore/QHashFunctions>

namespace Vostrel {

CollectionItem CollectionItem::task(Task *task)
{
    return CollectionItem(Kind::task, task);
}

CollectionItem CollectionItem::note(Note *note)
{
    return CollectionItem(Kind::note, note);
}

Task *CollectionItem::taskPayload() const
{
    return m_kind == Kind::task ? static_cast<Task *>(m_record.data()) : nullptr;
}

Note *CollectionItem::notePayload() const
{
    return m_kind == Kind::note ? static_cast<Note *>(m_record.data()) : nullptr;
}

QString CollectionItem::id() const
{
    if (const Task *task = taskPayload())
        return task->id();
    if (const Note *note = notePayload())
        return note->id();
    return {};
}

bool CollectionItem::operator==(const CollectionItem &other) const
{
    return m_kind == other.m_kind && id() == other.id();
}

size_t qHash(const CollectionItem &item, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(item.kind()));
    return combine(seed, item.id());
}

} // namespace Vostrel
