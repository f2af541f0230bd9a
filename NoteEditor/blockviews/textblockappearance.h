#pragma once

#include "NoteEditor/chrome/drawingappearance.h"
#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/document/blockkind.h"

#include <QtGui/QColor>

#include <optional>

namespace NoteEditor {

// The inputs of drawing one text block as the editor shows it.
struct TextBlockAppearance
{
    AttributedText text;
    QString placeholder;
    BlockKind kind = BlockKind::paragraph;
    bool checked = false;
    int indent = 0;
    std::optional<int> listNumber;
    double width = 0;
    double height = 0;
    double scale = 2;
    DrawingAppearance appearance;
    QColor accent;
};

} // namespace NoteEditor
