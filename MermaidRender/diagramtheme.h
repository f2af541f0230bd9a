#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace MermaidRender {

// The colours and font a diagram picture is drawn with.
struct DiagramTheme
{
    QColor ink;
    QColor secondaryText;
    QColor tertiaryText;
    QColor canvas;
    QColor accent;
    QColor hairline;
    bool prefersDark = false;
    QList<QColor> palette;
    std::optional<QString> fontFamily;

    // The renderer's own theme of the light (dark false) or the dark appearance.
    static DiagramTheme standard(bool dark);
};

} // namespace MermaidRender
