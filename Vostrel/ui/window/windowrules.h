#pragma once

#include <optional>

namespace Vostrel {

// Sizes of the main window that follow from the navigation state.
namespace WindowRules {

inline constexpr double toolbarHeight = 52;
inline constexpr double contentGutter = 5;
inline constexpr double sidebarMinimumWidth = 230;
inline constexpr double sidebarMaximumWidth = 400;
// The content keeps at least this much beside the sidebar, or the sidebar folds away.
inline constexpr double sidebarFitContentWidth = 560;
inline constexpr double singlePaneMinimumWidth = 565;
inline constexpr double wantedMinimumHeight = 750;
inline constexpr double pageSplitDivider = 10;
inline constexpr double pageSplitPaneMinimumWidth = 400;

double minimumWindowWidth(bool isSelectedTabSplit, bool showSidebar, double sidebarWidth);
// 750, or less on a screen whose available height is smaller, so the window always fits.
double minimumWindowHeight(std::optional<double> availableScreenHeight);
// A stored width outside the sidebar's range (0 or negative included) comes back inside it,
// so a stored value can never keep the sidebar folded away.
double clampedSidebarWidth(double storedWidth);

// The first pane's share of a page split of `totalWidth` whose first pane is `firstWidth`.
double splitFraction(double firstWidth, double totalWidth);
double firstPaneWidth(double fraction, double totalWidth);

} // namespace WindowRules

} // namespace Vostrel
