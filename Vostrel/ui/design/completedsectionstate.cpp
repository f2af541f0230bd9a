#include "Vostrel/ui/design/completedsectionstate.h"

namespace Vostrel {

void CompletedSectionState::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    Q_EMIT isExpandedChanged();
}

void CompletedSectionState::setCompletedCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT completedCountChanged();
}

void CompletedSectionState::setOnToggle(std::function<void()> onToggle)
{
    m_onToggle = std::move(onToggle);
    Q_EMIT onToggleChanged();
}

} // namespace Vostrel
