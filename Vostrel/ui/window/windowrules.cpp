#include "Vostrel/ui/window/windowrules.h"

#include <algorithm>
#include <cmath>

namespace Vostrel::WindowRules {

double minimumWindowWidth(bool isSelectedTabSplit, bool showSidebar, double sidebarWidth)
{
    if (!isSelectedTabSplit)
        return singlePaneMinimumWidth;
    const double side = showSidebar ? sidebarWidth : 0;
    return std::max(1000.0, side + 2 * pageSplitPaneMinimumWidth + pageSplitDivider + contentGutter);
}

double minimumWindowHeight(std::optional<double> availableScreenHeight)
{
    if (!availableScreenHeight || !std::isfinite(*availableScreenHeight) || *availableScreenHeight <= 0)
        return wantedMinimumHeight;
    return std::min(wantedMinimumHeight, std::floor(*availableScreenHeight));
}

double clampedSidebarWidth(double storedWidth)
{
    if (!std::isfinite(storedWidth))
        return sidebarMinimumWidth;
    return std::clamp(storedWidth, sidebarMinimumWidth, sidebarMaximumWidth);
}

double splitFraction(double firstWidth, double totalWidth)
{
    const double available = totalWidth - pageSplitDivider;
    if (available <= 0 || !std::isfinite(firstWidth))
        return 0.5;
    return std::clamp(firstWidth / available, 0.0, 1.0);
}

double firstPaneWidth(double fraction, double totalWidth)
{
    return std::max(0.0, fraction * (totalWidth - pageSplitDivider));
}

} // namespace Vostrel::WindowRules
