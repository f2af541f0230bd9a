#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class List;

// How the list modal opens: creating a list (under an optional parent) or editing one.
struct ListModalMode
{
    enum class Kind { create, edit };

    static ListModalMode create(List *parent = nullptr) { return {Kind::create, parent}; }
    static ListModalMode edit(List *list) { return {Kind::edit, list}; }

    // "edit-<list id>", or "create-<parent id>" ("create-root" without a parent).
    QString id() const;
    // By list id, never by reference; two creates without a parent are equal.
    bool operator==(const ListModalMode &other) const;

    Kind kind = Kind::create;
    // The parent for create, the edited list for edit.
    QPointer<List> list;
};

} // namespace Vostrel
