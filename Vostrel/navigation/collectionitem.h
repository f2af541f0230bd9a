#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class Note;
class Task;

// One item an item collection shows: a task or a note. Holds the live record, owned by the
// data manager's cache.
class CollectionItem
{
public:
    enum class Kind { task, note };

    static CollectionItem task(Task *task);
    static CollectionItem note(Note *note);

    Kind kind() const { return m_kind; }
    // The record; null for the other kind, or once the record is gone.
    Task *taskPayload() const;
    Note *notePayload() const;
    // The record's id; empty once the record is gone.
    QString id() const;

    // The same kind and the same record id.
    bool operator==(const CollectionItem &other) const;

private:
    CollectionItem(Kind kind, QObject *record) : m_kind(kind), m_record(record) {}

    Kind m_kind;
    QPointer<QObject> m_record;
};

size_t qHash(const CollectionItem &item, size_t seed = 0) noexcept;

} // namespace Vostrel
