#pragma once

namespace Vostrel {

// The direction a line or a stack runs in.
enum class Axis { horizontal, vertical };

} // namespace Vostrel
