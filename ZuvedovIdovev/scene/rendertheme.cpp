#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QHashFunctions>

namespace ZuvedovIdovev {

RenderTheme::RenderTheme(DiagramColor ink, DiagramColor accent, DiagramColor canvas,
                         DiagramColor hairline, DiagramColor secondaryText,
                         DiagramColor tertiaryText, QList<DiagramColor> palette, bool prefersDark)
    : ink(ink), accent(accent), canvas(canvas), hairline(hairline), secondaryText(secondaryText),
      tertiaryText(tertiaryText), palette(std::move(palette)), prefersDark(prefersDark)
{
}

RenderTheme::RenderTheme(DiagramColor ink, DiagramColor accent, DiagramColor canvas,
                         DiagramColor hairline, DiagramColor secondaryText)
    : RenderTheme(ink, accent, canvas, hairline, secondaryText, secondaryText, {}, false)
{
}

DiagramColor RenderTheme::paletteColor(qint64 index) const
{
    const qint64 n = palette.size();
    if (n == 0)
        return accent;
    return palette.at(((index % n) + n) % n);
}

size_t qHash(const RenderTheme &theme, size_t seed) noexcept
{
    seed = qHashMulti(seed, theme.ink, theme.accent, theme.canvas, theme.hairline,
                      theme.secondaryText, theme.tertiaryText, theme.palette.size());
    for (const DiagramColor &color : theme.palette)
        seed = qHash(color, seed);
    return qHashMulti(seed, theme.prefersDark);
}

} // namespace ZuvedovIdovev
