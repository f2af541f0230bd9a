#include "NoteEditor/export/exportcolor.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

QColor ExportColor::color(QStringView hex)
{
    if (hex.size() != 6)
        return QColor(Qt::black);
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return QColor(Qt::black);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString hexString(const QColor &color)
{
    if (!color.isValid())
        return QString::fromUtf16(ExportColor::bodyText);
    // Qt's RGB spec is sRGB; other specs (HSV, CMYK...) convert into it.
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return QString::fromUtf16(ExportColor::bodyText);
    auto byte = [](float component) {
        const long value = std::lround(double(component) * 255.0);
        return int(std::clamp(value, 0L, 255L));
    };
    return QStringLiteral("%1%2%3")
        .arg(byte(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace NoteEditor
