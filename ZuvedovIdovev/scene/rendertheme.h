#pragma once

#include "ZuvedovIdovev/scene/diagramcolor.h"

#include <QtCore/QList>

namespace ZuvedovIdovev {

// The colours a render scene builder picks from: named roles and a palette of item colours.
struct RenderTheme
{
    DiagramColor ink;
    DiagramColor accent;
    DiagramColor canvas;
    DiagramColor hairline;
    DiagramColor secondaryText;
    DiagramColor tertiaryText;
    QList<DiagramColor> palette;
    bool prefersDark = false;

    RenderTheme() = default;
    RenderTheme(DiagramColor ink, DiagramColor accent, DiagramColor canvas, DiagramColor hairline,
                DiagramColor secondaryText, DiagramColor tertiaryText, QList<DiagramColor> palette,
                bool prefersDark);
    // tertiaryText as secondaryText, no palette, light.
    RenderTheme(DiagramColor ink, DiagramColor accent, DiagramColor canvas, DiagramColor hairline,
                DiagramColor secondaryText);

    // Palette colour at `index`, wrapping both ways; the accent for an empty palette.
    DiagramColor paletteColor(qint64 index) const;

    friend bool operator==(const RenderTheme &, const RenderTheme &) = default;
    friend size_t qHash(const RenderTheme &theme, size_t seed) noexcept;
};

inline size_t qHash(const RenderTheme &theme) noexcept { return qHash(theme, 0); }

} // namespace ZuvedovIdovev
