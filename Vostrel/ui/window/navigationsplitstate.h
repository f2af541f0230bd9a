#pragma once

#include <optional>

namespace Vostrel {

// The sidebar side of the window's split, apart from any widget: the wanted visibility, whether
// the sidebar fits beside the content, and the last width reported. Each operation says what
// to report to the navigation manager; the caller applies the collapsed state it returns.
class NavigationSplitState
{
public:
    NavigationSplitState(double initialWidth, bool initiallyVisible);

    bool wantsSidebar() const { return m_wantsSidebar; }
    bool sidebarFits() const { return m_sidebarFits; }
    double lastReportedWidth() const { return m_lastReportedWidth; }
    // Shown exactly while wanted and fitting.
    bool isCollapsed() const { return !(m_wantsSidebar && m_sidebarFits); }

    void setWantsSidebar(bool visible) { m_wantsSidebar = visible; }
    // A new split width: the fit as it changed, or none when unchanged.
    std::optional<bool> updateFit(double splitWidth);
    // The settled sidebar width: the width to report, or none.
    std::optional<double> reportWidth(double width, bool collapsed) const;
    void acceptReportedWidth(double width) { m_lastReportedWidth = width; }
    // The user folded or unfolded the sidebar: the visibility to report, or none when the
    // change is the one this state expected.
    std::optional<bool> handleCollapseChange(bool collapsed);

private:
    bool m_wantsSidebar;
    bool m_sidebarFits = true;
    double m_lastReportedWidth;
};

} // namespace Vostrel
