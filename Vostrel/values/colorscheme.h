#pragma once

namespace Vostrel {

// The two appearances the application draws in.
enum class ColorScheme { light, dark };

} // namespace Vostrel
