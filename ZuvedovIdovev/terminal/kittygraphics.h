#pragma once

#include <QtCore/QByteArray>
#include <QtCore/qglobal.h>

namespace ZuvedovIdovev {

// Frames PNG bytes as Kitty graphics escape sequences that transmit and show the image at the
// cursor: Base64 payload cut into pieces of `chunkSize` characters (at least 1).
class KittyGraphics
{
public:
    static QByteArray encode(const QByteArray &png, qint64 chunkSize);
};

} // namespace ZuvedovIdovev
