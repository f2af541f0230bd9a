#pragma once

#include "MermaidRender/diagramtheme.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace MermaidRender {

// Draws a diagram source into a picture. Until the diagram reader joins, a diagram is drawn as
// a framed card naming its first line, so exports and previews still show where it stands.
class MermaidRenderer
{
public:
    // Absent when the source holds nothing to draw.
    static std::optional<QImage> render(const QString &source, const DiagramTheme &theme,
                                        const ZuvedovIdovev::DiagramSpacing &spacing);
    // The size in points render() draws at, absent when it cannot draw the source.
    static std::optional<QSizeF> naturalSize(const QString &source,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // The first line that is not blank, trimmed; empty when there is none.
    static QString firstLine(const QString &source);
};

} // namespace MermaidRender
