#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/qglobal.h>

namespace ZuvedovIdovev {

// One pixel, channels not premultiplied.
struct RGBA
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
    quint8 a = 0;

    constexpr RGBA() = default;
    constexpr RGBA(quint8 r, quint8 g, quint8 b, quint8 a) : r(r), g(g), b(b), a(a) {}
    // From 0xRRGGBB, opaque; bits above 23 are ignored.
    static constexpr RGBA fromHex(quint32 rgb)
    {
        return {quint8((rgb >> 16) & 0xFF), quint8((rgb >> 8) & 0xFF), quint8(rgb & 0xFF), 255};
    }

    friend constexpr bool operator==(const RGBA &, const RGBA &) = default;
};

// Terminal text of a raster: each cell prints "▀" with the upper pixel as foreground and the
// lower one as background, both as 24-bit escapes; translucent pixels are composed onto the
// background the caller assumes behind the text. No scaling: the caller sizes the raster.
class HalfBlockRenderer
{
public:
    static constexpr const char *upperHalf = "\u2580";

    // Empty for a size below 1 or fewer than width × height pixels (counted in 64 bits).
    static QByteArray render(const RGBA *pixels, qint64 count, qint64 width, qint64 height,
                             RGBA background);
    static QByteArray render(const QList<RGBA> &pixels, qint64 width, qint64 height, RGBA background);
    static QByteArray cell(RGBA top, RGBA bottom, RGBA background);
};

} // namespace ZuvedovIdovev
