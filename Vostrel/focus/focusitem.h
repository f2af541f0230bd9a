#pragma once

#include "Vostrel/focus/focusitemid.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class List;
class Task;

// What a focus segment is about: a task or a list. Holds the live record (owned by the data
// manager's cache), so its title is always current; it is never stored itself.
class FocusItem
{
public:
    enum class Kind { task, list };

    static FocusItem task(Task *task);
    static FocusItem list(List *list);

    Kind kind() const { return m_kind; }
    // The record; null for the other kind, or once the record is gone.
    Task *taskPayload() const;
    List *listPayload() const;

    // The record's id; empty once the record is gone.
    QString id() const;
    // The record's display title ("New Task" or "New List" when untitled), read at each call;
    // empty once the record is gone.
    QString title() const;
    // The stored identity: the kind and the record id.
    FocusItemId itemId() const;

    // The same kind and the same record id; a task and a list never compare equal.
    bool operator==(const FocusItem &other) const;

private:
    FocusItem(Kind kind, QObject *record) : m_kind(kind), m_record(record) {}

    Kind m_kind;
    QPointer<QObject> m_record;
};

size_t qHash(const FocusItem &item, size_t seed = 0) noexcept;

} // namespace Vostrel
