#pragma once

namespace Vostrel {

// Where a popover card sits relative to its anchor.
enum class PopoverEdge { top, topLeading, bottom, bottomLeading, bottomTrailing, leading, trailing };

} // namespace Vostrel
