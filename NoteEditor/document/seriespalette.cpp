#include "NoteEditor/document/seriespalette.h"

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

double hueOf(const QColor &color)
{
    const double hue = color.toHsv().hsvHueF();
    return hue < 0 ? 0 : hue; // achromatic colours report -1
}

} // namespace

bool seriesColorsClash(const QColor &a, const QColor &b)
{
    const QColor ha = a.toHsv();
    const QColor hb = b.toHsv();
    if (!(ha.hsvSaturationF() > 0.2 && hb.hsvSaturationF() > 0.2))
        return false;
    const double d = std::abs(hueOf(ha) - hueOf(hb));
    return std::min(d, 1.0 - d) < 0.05;
}

QList<QColor> seriesPalette(const QColor &accent)
{
    // System colours of the light appearance: purple, orange, blue, green, pink, yellow, teal,
    // indigo.
    static const QColor candidates[] = {
        QColor(175, 82, 222), QColor(255, 149, 0), QColor(0, 122, 255), QColor(52, 199, 89),
        QColor(255, 45, 85),  QColor(255, 204, 0), QColor(48, 176, 199), QColor(88, 86, 214),
    };
    QList<QColor> palette{accent};
    for (const QColor &candidate : candidates) {
        const bool clashes = std::any_of(palette.begin(), palette.end(), [&](const QColor &taken) {
            return seriesColorsClash(taken, candidate);
        });
        if (!clashes)
            palette.append(candidate);
    }
    return palette;
}

} // namespace NoteEditor
