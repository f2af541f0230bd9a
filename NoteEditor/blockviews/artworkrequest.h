#pragma once

#include "NoteEditor/document/chartref.h"
#include "NoteEditor/document/diagramref.h"

#include <QtCore/QSizeF>
#include <QtGui/QColor>

#include <optional>
#include <variant>

namespace NoteEditor {

// What the artwork rasterizer draws.
using Artwork = std::variant<ChartRef, DiagramRef>;

// One picture to draw: compared by value; key() names it in the rasterizer's cache.
struct ArtworkRequest
{
    Artwork artwork;
    QSizeF size;
    double scale = 2;
    bool dark = false;
    QColor accent;
    std::optional<QColor> canvas;

    QString key() const;
    friend bool operator==(const ArtworkRequest &, const ArtworkRequest &) = default;
};

} // namespace NoteEditor
