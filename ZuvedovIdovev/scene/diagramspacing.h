#pragma once

#include <optional>

namespace ZuvedovIdovev {

// Spacing of diagram layouts: a scale and optional overrides of the layout's gaps, margin and
// grid. The default changes nothing.
struct DiagramSpacing
{
    double scale = 1.0;
    std::optional<double> gap;
    std::optional<double> margin;
    std::optional<double> grid;

    static DiagramSpacing defaultSpacing() { return {}; }
    friend bool operator==(const DiagramSpacing &, const DiagramSpacing &) = default;
};

} // namespace ZuvedovIdovev
