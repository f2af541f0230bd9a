#pragma once

#include "ZuvedovIdovev/terminal/ansicolor.h"
#include "ZuvedovIdovev/terminal/terminalmodes.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace ZuvedovIdovev {

class Flowchart;
struct DiagramScene;

// One terminal cell in layout points, and the measure that makes every character one cell.
namespace ASCIIMetrics {
inline constexpr double cw = 7;
inline constexpr double ch = 14;
QSizeF measure(const QString &text, double fontSize);
} // namespace ASCIIMetrics

// The fixed colours of terminal flowcharts.
namespace MermaidPalette {
inline constexpr ANSIColor deepTeal{18, 60, 74};      // lines and frames on a light background
inline constexpr ANSIColor brightTeal{47, 163, 155};  // lines and frames on a dark background
inline constexpr ANSIColor seafoam{57, 214, 197};     // nodes other than decisions
inline constexpr ANSIColor coral{255, 143, 163};      // arrowheads, edge labels, subgraph titles
inline constexpr ANSIColor lavender{201, 182, 255};   // decision nodes
} // namespace MermaidPalette

// Draws flowcharts as box-drawing character art: the image renderer's flowchart layout with
// one character per 7 × 14 point cell, on a canvas of at most 400 × 400 cells.
class ASCIIRenderer
{
public:
    // What was drawn, and whether the layout was larger than the 400 × 400 cell canvas and cut.
    struct Drawing
    {
        QString text;
        bool clipped = false;
    };

    // None for source of more than 50000 characters, source that does not parse, or a diagram
    // that is not a flowchart. `clipped`, when given, tells whether the drawing was cut.
    static std::optional<QString> asciiRenderFlowchart(QStringView source, ASCIIColorMode color,
                                                       TerminalBackground background,
                                                       bool *clipped = nullptr);
    static QString asciiRenderFlowchart(const Flowchart &flowchart, ASCIIColorMode color,
                                        TerminalBackground background, bool *clipped = nullptr);

    // The same drawing with the cut reported.
    static Drawing drawFlowchart(const Flowchart &flowchart, ASCIIColorMode color,
                                 TerminalBackground background);

    // The character count of a text's longest line (0 when it has none).
    static qsizetype maxLineLength(const QString &text);
};

} // namespace ZuvedovIdovev
