#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QUuid>

#include <optional>

namespace Vostrel {

// The arithmetic of dragging a tab along the strip: measured widths by tab id, the dragged tab,
// its translation and the slot it would land in. A slot is taken only once the whole width of
// the passed tab (plus the spacing) has been travelled.
class TabDragState
{
public:
    static constexpr double spacing = 5;

    void setOrder(const QList<QUuid> &tabIds);
    const QList<QUuid> &order() const { return m_order; }
    // Widths of tabs no longer in the order are dropped.
    void setWidth(const QUuid &tabId, double width);
    double width(const QUuid &tabId) const { return m_widths.value(tabId, 0); }
    qsizetype measuredCount() const { return m_widths.size(); }

    double distanceBetween(int from, int to) const;
    // Moves the dragged tab by `translation` (clamped to the first and last slot); true when
    // the landing slot changed.
    bool drag(const QUuid &tabId, double translation);
    std::optional<QUuid> draggedTab() const { return m_dragged; }
    double translation() const { return m_translation; }
    std::optional<int> targetIndex() const { return m_target; }
    double offsetForTab(const QUuid &tabId) const;
    // The drag ends: the new order when the tab moved, or none.
    std::optional<QList<QUuid>> endDrag();

private:
    int indexOf(const QUuid &tabId) const { return int(m_order.indexOf(tabId)); }
    std::optional<int> computeTarget(int index) const;

    QList<QUuid> m_order;
    QHash<QUuid, double> m_widths;
    std::optional<QUuid> m_dragged;
    double m_translation = 0;
    std::optional<int> m_target;
};

} // namespace Vostrel
