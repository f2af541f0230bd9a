#include "Vostrel/ui/window/navigationsplitstate.h"

#include "Vostrel/ui/window/windowrules.h"

#include <cmath>

namespace Vostrel {

NavigationSplitState::NavigationSplitState(double initialWidth, bool initiallyVisible)
    : m_wantsSidebar(initiallyVisible), m_lastReportedWidth(WindowRules::clampedSidebarWidth(initialWidth))
{
}

std::optional<bool> NavigationSplitState::updateFit(double splitWidth)
{
    if (!(splitWidth > 0))
        return std::nullopt;
    const bool fits = splitWidth - m_lastReportedWidth >= WindowRules::sidebarFitContentWidth;
    if (fits == m_sidebarFits)
        return std::nullopt;
    m_sidebarFits = fits;
    return fits;
}

std::optional<double> NavigationSplitState::reportWidth(double width, bool collapsed) const
{
    if (collapsed || width < WindowRules::sidebarMinimumWidth || std::abs(width - m_lastReportedWidth) <= 0.5)
        return std::nullopt;
    return WindowRules::clampedSidebarWidth(width);
}

std::optional<bool> NavigationSplitState::handleCollapseChange(bool collapsed)
{
    const bool visible = !collapsed;
    if (visible == (m_wantsSidebar && m_sidebarFits))
        return std::nullopt;
    m_wantsSidebar = visible;
    return visible;
}

} // namespace Vostrel
