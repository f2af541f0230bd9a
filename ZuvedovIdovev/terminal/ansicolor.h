#pragma once

#include <QtCore/qglobal.h>

namespace ZuvedovIdovev {

// A 24-bit terminal foreground colour.
struct ANSIColor
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;

    constexpr ANSIColor() = default;
    constexpr ANSIColor(quint8 r, quint8 g, quint8 b) : r(r), g(g), b(b) {}
    // From 0xRRGGBB; bits above 23 are ignored.
    static constexpr ANSIColor fromHex(quint32 rgb)
    {
        return {quint8((rgb >> 16) & 0xFF), quint8((rgb >> 8) & 0xFF), quint8(rgb & 0xFF)};
    }

    friend constexpr bool operator==(const ANSIColor &, const ANSIColor &) = default;
};

// How a character drawing is written: bare characters, or with 24-bit foreground escapes.
enum class ASCIIColorMode { plain, truecolor };

} // namespace ZuvedovIdovev
