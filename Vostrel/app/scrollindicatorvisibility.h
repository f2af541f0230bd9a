#pragma once

namespace Vostrel {

// Whether a scroll view shows its scroll indicators.
enum class ScrollIndicatorVisibility { automatic, visible, hidden, never };

} // namespace Vostrel
