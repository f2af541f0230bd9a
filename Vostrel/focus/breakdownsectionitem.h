#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class List;

// One slice of a breakdown of focus time: a list (by id), the Inbox (tasks without a list) or
// unassigned time (no focused item), with its whole seconds. Ids: the list's id, "inbox",
// "unassigned".
struct BreakdownSectionItem
{
    enum class Type { list, inbox, unassigned };

    QString id;
    Type type = Type::unassigned;
    List *list = nullptr; // for `list`: the cached list record
    qint64 timeInSeconds = 0;

    // The same kind and, for lists, the same list id.
    bool isSameSlice(const BreakdownSectionItem &other) const { return type == other.type && id == other.id; }
};

} // namespace Vostrel
