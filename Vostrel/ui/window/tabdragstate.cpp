#include "Vostrel/ui/window/tabdragstate.h"

#include <algorithm>

namespace Vostrel {

void TabDragState::setOrder(const QList<QUuid> &tabIds)
{
    m_order = tabIds;
    // Closed tabs are forgotten, so a long session does not pile up widths.
    for (auto it = m_widths.begin(); it != m_widths.end();) {
        if (m_order.contains(it.key()))
            ++it;
        else
            it = m_widths.erase(it);
    }
}

void TabDragState::setWidth(const QUuid &tabId, double width)
{
    if (m_order.contains(tabId))
        m_widths.insert(tabId, width);
}

double TabDragState::distanceBetween(int from, int to) const
{
    double distance = 0;
    if (from < to) {
        for (int k = from + 1; k <= to; ++k)
            distance += width(m_order.at(k)) + spacing;
    } else {
        for (int k = to; k < from; ++k)
            distance -= width(m_order.at(k)) + spacing;
    }
    return distance;
}

std::optional<int> TabDragState::computeTarget(int i) const
{
    if (i < 0)
        return std::nullopt;
    const double t = m_translation;
    int target = i;
    if (t > 0) {
        for (int j = i + 1; j < m_order.size(); ++j) {
            if (distanceBetween(i, j) <= t)
                target = j;
        }
    } else if (t < 0) {
        for (int j = i - 1; j >= 0; --j) {
            if (distanceBetween(i, j) >= t)
                target = j;
        }
    }
    return target;
}

bool TabDragState::drag(const QUuid &tabId, double translation)
{
    m_dragged = tabId;
    const int i = indexOf(tabId);
    if (i >= 0)
        translation = std::clamp(translation, distanceBetween(i, 0), distanceBetween(i, int(m_order.size()) - 1));
    m_translation = translation;
    const std::optional<int> target = computeTarget(i);
    const bool changed = target && m_target && *target != *m_target;
    m_target = target;
    return changed;
}

double TabDragState::offsetForTab(const QUuid &tabId) const
{
    if (!m_dragged)
        return 0;
    if (tabId == *m_dragged)
        return m_translation;
    const int d = indexOf(*m_dragged);
    const int e = indexOf(tabId);
    if (!m_target || d < 0 || e < 0)
        return 0;
    const int g = *m_target;
    const double w = width(*m_dragged) + spacing;
    if (d < e && e <= g)
        return -w;
    if (g <= e && e < d)
        return w;
    return 0;
}

std::optional<QList<QUuid>> TabDragState::endDrag()
{
    std::optional<QList<QUuid>> order;
    const int i = m_dragged ? indexOf(*m_dragged) : -1;
    if (i >= 0 && m_target && *m_target != i) {
        QList<QUuid> moved = m_order;
        moved.move(i, *m_target);
        order = moved;
    }
    m_dragged.reset();
    m_translation = 0;
    m_target.reset();
    return order;
}

} // namespace Vostrel
