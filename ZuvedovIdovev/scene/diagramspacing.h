#pragma once

#include <optional>

namespace ZuvedovIdovev {

// Spacing settings of the diagram layouts. An absent gap or margin means the layout's own
// default times `scale`; an absent `gridSnap` means no snapping. `textScale` is the text size
// factor the layout entries bind as the task's text scale while they run. The default changes
// nothing.
struct DiagramSpacing
{
    double scale = 1.0;
    std::optional<double> nodeGap;
    std::optional<double> layerGap;
    std::optional<double> margin;
    std::optional<double> gridSnap;
    double textScale = 1.0;

    static DiagramSpacing defaultSpacing() { return {}; }
    friend bool operator==(const DiagramSpacing &, const DiagramSpacing &) = default;
};

} // namespace ZuvedovIdovev
