#pragma once

#include "Vostrel/ui/design/windowcompositing.h"

#include <optional>

namespace Vostrel {

// An answer to "does anything composite windows?" for one test.
class ScopedCompositing
{
public:
    explicit ScopedCompositing(bool active) { WindowCompositing::setOverride(active); }
    ~ScopedCompositing() { WindowCompositing::setOverride(std::nullopt); }
    ScopedCompositing(const ScopedCompositing &) = delete;
    ScopedCompositing &operator=(const ScopedCompositing &) = delete;
};

} // namespace Vostrel
