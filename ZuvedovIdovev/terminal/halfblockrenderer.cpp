#include "ZuvedovIdovev/terminal/halfblockrenderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ZuvedovIdovev {

namespace {

struct RGB
{
    quint8 r, g, b;
};

quint8 blend(quint8 back, quint8 front, double t)
{
    return quint8(std::lround((1 - t) * back + t * front));
}

RGB half(RGBA p, RGBA k)
{
    if (p.a == 255)
        return {p.r, p.g, p.b};
    if (p.a == 0)
        return {k.r, k.g, k.b};
    const double t = p.a / 255.0;
    return {blend(k.r, p.r, t), blend(k.g, p.g, t), blend(k.b, p.b, t)};
}

// The decimal text of every channel value, built once.
struct Digits
{
    char text[256][4];
    quint8 length[256];
    Digits()
    {
        for (int v = 0; v < 256; ++v)
            length[v] = quint8(std::snprintf(text[v], sizeof text[v], "%d", v));
    }
};

const Digits &digits()
{
    static const Digits table;
    return table;
}

// Longest cell: ESC [38;2;255;255;255;48;2;255;255;255m and the three bytes of the half block.
constexpr qint64 maxCellBytes = 40;

char *put(char *p, const char *text, size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

char *putChannel(char *p, quint8 value)
{
    const Digits &d = digits();
    return put(p, d.text[value], d.length[value]);
}

// Writes one cell at `p` (room for maxCellBytes) and returns the end.
char *writeCell(char *p, RGBA top, RGBA bottom, RGBA background)
{
    if (top.a == 0 && bottom.a == 0)
        return put(p, "\x1b[0m ", 5);
    const RGB upper = half(top, background);
    const RGB lower = half(bottom, background);
    p = put(p, "\x1b[38;2;", 7);
    p = putChannel(p, upper.r);
    *p++ = ';';
    p = putChannel(p, upper.g);
    *p++ = ';';
    p = putChannel(p, upper.b);
    p = put(p, ";48;2;", 6);
    p = putChannel(p, lower.r);
    *p++ = ';';
    p = putChannel(p, lower.g);
    *p++ = ';';
    p = putChannel(p, lower.b);
    *p++ = 'm';
    return put(p, HalfBlockRenderer::upperHalf, 3);
}

} // namespace

QByteArray HalfBlockRenderer::cell(RGBA top, RGBA bottom, RGBA background)
{
    char buffer[maxCellBytes];
    return QByteArray(buffer, writeCell(buffer, top, bottom, background) - buffer);
}

QByteArray HalfBlockRenderer::render(const QList<RGBA> &pixels, qint64 width, qint64 height, RGBA background)
{
    return render(pixels.constData(), pixels.size(), width, height, background);
}

QByteArray HalfBlockRenderer::render(const RGBA *pixels, qint64 count, qint64 width, qint64 height,
                                     RGBA background)
{
    if (width < 1 || height < 1 || count < 1)
        return {};
    // The size check never multiplies past 64 bits: the pixel count bounds both factors.
    if (width > count || height > count / width)
        return {};
    // Every line: at most maxCellBytes per cell, the reset and a line feed. A raster too large
    // for one byte array of that bound is refused rather than wrapped.
    const qint64 lines = (height + 1) / 2;
    const qint64 perLine = width * maxCellBytes + 5;
    if (width > std::numeric_limits<qint64>::max() / maxCellBytes / 2
        || lines > (std::numeric_limits<qsizetype>::max() / 2) / perLine)
        return {};
    QByteArray out(qsizetype(lines * perLine), Qt::Uninitialized);
    char *const begin = out.data();
    char *p = begin;
    for (qint64 y = 0; y < height; y += 2) {
        if (y > 0)
            *p++ = '\n';
        const RGBA *upper = pixels + y * width;
        const RGBA *lower = y + 1 < height ? pixels + (y + 1) * width : nullptr;
        for (qint64 x = 0; x < width; ++x)
            p = writeCell(p, upper[x], lower ? lower[x] : background, background);
        p = put(p, "\x1b[0m", 4);
    }
    out.truncate(qsizetype(p - begin));
    return out;
}

} // namespace ZuvedovIdovev
