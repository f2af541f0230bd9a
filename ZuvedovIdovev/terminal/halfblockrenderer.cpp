#include "ZuvedovIdovev/terminal/halfblockrenderer.h"

#include <cmath>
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

// Up to three decimal digits without leading zeros.
void appendChannel(QByteArray &out, quint8 value)
{
    char digits[3];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        out += digits[--n];
}

void appendCell(QByteArray &out, RGBA top, RGBA bottom, RGBA background)
{
    if (top.a == 0 && bottom.a == 0) {
        out += "\x1b[0m ";
        return;
    }
    const RGB upper = half(top, background);
    const RGB lower = half(bottom, background);
    out += "\x1b[38;2;";
    appendChannel(out, upper.r);
    out += ';';
    appendChannel(out, upper.g);
    out += ';';
    appendChannel(out, upper.b);
    out += ";48;2;";
    appendChannel(out, lower.r);
    out += ';';
    appendChannel(out, lower.g);
    out += ';';
    appendChannel(out, lower.b);
    out += 'm';
    out += HalfBlockRenderer::upperHalf;
}

} // namespace

QByteArray HalfBlockRenderer::cell(RGBA top, RGBA bottom, RGBA background)
{
    QByteArray out;
    appendCell(out, top, bottom, background);
    return out;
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
    const qint64 lines = (height + 1) / 2;
    constexpr qint64 perCell = 40;
    const qint64 budget = lines * (width * perCell + 5);
    QByteArray out;
    if (budget < std::numeric_limits<qsizetype>::max() / 2)
        out.reserve(qsizetype(budget));
    for (qint64 y = 0; y < height; y += 2) {
        if (y > 0)
            out += '\n';
        const RGBA *upper = pixels + y * width;
        const RGBA *lower = y + 1 < height ? pixels + (y + 1) * width : nullptr;
        for (qint64 x = 0; x < width; ++x)
            appendCell(out, upper[x], lower ? lower[x] : background, background);
        out += "\x1b[0m";
    }
    return out;
}

} // namespace ZuvedovIdovev
