#include "ZuvedovIdovev/terminal/kittygraphics.h"

#include <algorithm>

namespace ZuvedovIdovev {

QByteArray KittyGraphics::encode(const QByteArray &png, qint64 chunkSize)
{
    const qint64 chunk = std::max<qint64>(chunkSize, 1);
    const QByteArray payload = png.toBase64();
    if (payload.isEmpty())
        return QByteArrayLiteral("\x1b_Gf=100,a=T,m=0;\x1b\\");
    const qint64 length = payload.size();
    const qint64 pieces = (length - 1) / chunk + 1;
    QByteArray out;
    out.reserve(qsizetype(length + pieces * 24));
    for (qint64 start = 0; start < length; start += chunk) {
        const qint64 size = std::min(chunk, length - start);
        const bool more = start + size < length;
        out += "\x1b_G";
        if (start == 0)
            out += "f=100,a=T,";
        out += more ? "m=1;" : "m=0;";
        out += QByteArrayView(payload).sliced(qsizetype(start), qsizetype(size));
        out += "\x1b\\";
        if (!more)
            break;
    }
    return out;
}

} // namespace ZuvedovIdovev
