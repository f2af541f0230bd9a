#include "NoteEditor/document/blockkind.h"

namespace NoteEditor {

const std::array<BlockKind, 20> &allBlockKinds()
{
    static const std::array<BlockKind, 20> kinds = {
        BlockKind::title,    BlockKind::paragraph, BlockKind::heading1, BlockKind::heading2,
        BlockKind::heading3, BlockKind::bullet,    BlockKind::numbered, BlockKind::checklist,
        BlockKind::toggle,   BlockKind::quote,     BlockKind::code,     BlockKind::divider,
        BlockKind::image,    BlockKind::video,     BlockKind::file,     BlockKind::bookmark,
        BlockKind::page,     BlockKind::table,     BlockKind::chart,    BlockKind::diagram,
    };
    return kinds;
}

bool isTextKind(BlockKind kind)
{
    return int(kind) <= int(BlockKind::code);
}

} // namespace NoteEditor
