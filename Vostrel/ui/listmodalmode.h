#pragma once

#include <QtCore/QPointer>

namespace Vostrel {

class List;

// How the list modal opens: creating a list (under an optional parent) or editing one.
struct ListModalMode
{
    enum class Kind { create, edit };

    static ListModalMode create(List *parent = nullptr) { return {Kind::create, parent}; }
    static ListModalMode edit(List *list) { return {Kind::edit, list}; }

    Kind kind = Kind::create;
    // The parent for create, the edited list for edit.
    QPointer<List> list;
};

} // namespace Vostrel
