#pragma once

#include <QtCore/QHashFunctions>

namespace Vostrel {

// Where a section drag of an item collection is.
enum class SectionDragPhase { began, changed, ended };

inline size_t qHash(SectionDragPhase phase, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(phase), seed);
}

} // namespace Vostrel
