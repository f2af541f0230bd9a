#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class List;
class ListSection;

// How the section modal opens: creating a section in a list, or renaming one of its sections.
struct SectionModalMode
{
    enum class Kind { create, edit };

    static SectionModalMode create(List *list);
    static SectionModalMode edit(ListSection *section, List *list);

    // "create-section-<list id>" or "edit-section-<section id>".
    QString id() const;
    // By record ids, never by reference.
    bool operator==(const SectionModalMode &other) const;

    Kind kind = Kind::create;
    QPointer<List> list;
    // Only for edit.
    QPointer<ListSection> section;
};

} // namespace Vostrel
