#pragma once

#include <array>

namespace NoteEditor {

// What a block is. The order is the order of iteration; there is no stored raw value.
enum class BlockKind {
    title,
    paragraph,
    heading1,
    heading2,
    heading3,
    bullet,
    numbered,
    checklist,
    toggle,
    quote,
    code,
    divider,
    image,
    video,
    file,
    bookmark,
    page,
    table,
    chart,
    diagram,
};

// The twenty kinds in declaration order.
const std::array<BlockKind, 20> &allBlockKinds();

// title ... code carry their content in the block's text; the others in a payload.
bool isTextKind(BlockKind kind);

} // namespace NoteEditor
