#pragma once

namespace NoteEditor {

// Where the editor was scrolled in a note: the block at the top of the visible area and how far
// past that block's top the view stood. Kept by block, not by pixel, so it survives re-layout.
struct ScrollPosition
{
    int blockIndex = 0;
    double offset = 0;

    friend bool operator==(const ScrollPosition &, const ScrollPosition &) = default;
};

} // namespace NoteEditor
