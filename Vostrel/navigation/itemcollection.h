#pragma once

#include "Vostrel/records/datescope.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class List;

// What an items page lists: one of the scheduled ranges, one list, or a built-in page.
class ItemCollection
{
public:
    enum class Kind { scheduled, list, tasks, inbox, agenda, completed, notes };

    static ItemCollection scheduled(DateScope scope);
    // The list stays owned by its cache; its id is kept so that the value still compares
    // as before once the object is gone.
    static ItemCollection list(List *list);
    static ItemCollection tasks() { return ItemCollection(Kind::tasks); }
    static ItemCollection inbox() { return ItemCollection(Kind::inbox); }
    static ItemCollection agenda() { return ItemCollection(Kind::agenda); }
    static ItemCollection completed() { return ItemCollection(Kind::completed); }
    static ItemCollection notes() { return ItemCollection(Kind::notes); }

    Kind kind() const { return m_kind; }
    // The payload of `scheduled`; none for the other cases.
    std::optional<DateScope> dateScope() const { return m_scope; }
    // The payload of `list` while the object lives; null for the other cases.
    List *listObject() const;
    // The list's current id while the object lives, else the id it had when chosen.
    std::optional<QString> listId() const;

    // The stored id: "today", "upcoming", "thisWeek", "overdue", "all" (tasks), "inbox",
    // "agenda", "completed", "notes", or the bare list id.
    QString id() const;
    // Read from the list each time, so they follow renames and icon changes.
    QString title() const;
    Icon icon() const;
    // The plain symbol; every list shares one.
    QString symbolName() const;
    // One line saying what the collection holds; a list's notes (empty when it has none).
    QString summary() const;
    // Whether the collection may be shown as a board.
    bool supportsKanban() const;

    // Same case; scheduled by scope, lists by id.
    bool operator==(const ItemCollection &other) const;

private:
    explicit ItemCollection(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<DateScope> m_scope;
    QPointer<List> m_list;
    QString m_listId;
};

// The case's position in declaration order, then the scope or the list id.
size_t qHash(const ItemCollection &collection, size_t seed = 0) noexcept;

} // namespace Vostrel
