#include "MermaidRender/diagramtheme.h"

namespace MermaidRender {

DiagramTheme DiagramTheme::standard(bool dark)
{
    DiagramTheme theme;
    if (dark) {
        theme.ink = QColor(0xE6, 0xE7, 0xE9);
        theme.secondaryText = QColor(0xA4, 0xA8, 0xAD);
        theme.tertiaryText = QColor(0x75, 0x79, 0x7E);
        theme.canvas = QColor(0x1E, 0x1F, 0x21);
        theme.hairline = QColor(0x3A, 0x3C, 0x40);
    } else {
        theme.ink = QColor(0x1F, 0x22, 0x25);
        theme.secondaryText = QColor(0x5C, 0x61, 0x66);
        theme.tertiaryText = QColor(0x8E, 0x93, 0x98);
        theme.canvas = QColor(Qt::white);
        theme.hairline = QColor(0xD6, 0xD8, 0xDB);
    }
    theme.accent = QColor(0x00, 0x7A, 0xFF);
    theme.prefersDark = dark;
    theme.palette = {theme.accent};
    return theme;
}

} // namespace MermaidRender
