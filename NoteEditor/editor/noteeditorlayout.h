#pragma once

#include <QtGui/QColor>

namespace NoteEditor {

// How a host page lays the note editor out: the text column's largest width, the space on its
// sides and above it, whether the word count shows, and the colour behind selected text.
struct NoteEditorLayout
{
    double contentMaxWidth = 0;
    double horizontalPadding = 0;
    double topPadding = 0;
    bool showsWordCount = false;
    QColor backgroundColor;

    bool operator==(const NoteEditorLayout &) const = default;
};

} // namespace NoteEditor
