#pragma once

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

namespace Vostrel {

class List;
class ListSection;

// What the item collection keeps while the user drags a section of a list: fixed when the
// drag begins. The records are the cache's; a pointer turns null if one goes away mid-drag.
class SectionDragState
{
public:
    SectionDragState(ListSection *draggedSection, List *list, int initialIndex, qreal initialMouseY)
        : m_draggedSection(draggedSection)
        , m_list(list)
        , m_initialIndex(initialIndex)
        , m_initialMouseY(initialMouseY)
    {
    }

    ListSection *draggedSection() const { return m_draggedSection; }
    List *list() const { return m_list; }
    // The section's position when the drag began.
    int initialIndex() const { return m_initialIndex; }
    // The pointer's vertical position when the drag began.
    qreal initialMouseY() const { return m_initialMouseY; }

private:
    QPointer<ListSection> m_draggedSection;
    QPointer<List> m_list;
    int m_initialIndex;
    qreal m_initialMouseY;
};

} // namespace Vostrel
