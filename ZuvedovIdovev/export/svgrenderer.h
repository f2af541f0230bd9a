#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace ZuvedovIdovev {

struct RenderScene;
struct DiagramColor;

// Writes a render scene as a standalone SVG document: one root, a background rectangle, then the
// elements in scene order with presentation attributes only (no styles, groups, markers or ids).
// Scene coordinates go out unchanged. Pure and reentrant.
class SVGRenderer
{
public:
    // The whole document; the root's end tag is the last text, with no line feed after it. Every
    // input gives well-formed XML; numbers that are not finite or too large for an integer are
    // written without any integer conversion.
    static QString svg(const RenderScene &scene);

    // Number text: rounded to thousandths (halves away from zero), whole values without a
    // decimal point and never "-0", others with at most three decimals and no trailing zeros.
    static QString formatNumber(double value);
    // "rgba(R, G, B, A)": channels times 255, rounded, not clamped; alpha as a number.
    static QString rgbaText(const DiagramColor &color);
    // Text content escaped for XML; characters XML cannot hold become U+FFFD.
    static QString escapeXML(QStringView text);
};

} // namespace ZuvedovIdovev
