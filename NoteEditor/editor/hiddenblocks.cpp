#include "NoteEditor/editor/hiddenblocks.h"

namespace NoteEditor {

QSet<QUuid> hiddenBlocks(const std::vector<Block> &blocks)
{
    QSet<QUuid> hidden;
    const auto mask = hiddenBlockMask(blocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (mask[i])
            hidden.insert(blocks[i].id);
    }
    return hidden;
}

std::vector<bool> hiddenBlockMask(const std::vector<Block> &blocks)
{
    std::vector<bool> hidden(blocks.size(), false);
    size_t i = 0;
    while (i < blocks.size()) {
        const Block &block = blocks[i];
        ++i;
        if (block.kind != BlockKind::toggle || block.isExpanded)
            continue;
        while (i < blocks.size() && blocks[i].indent > block.indent
               && blocks[i].kind != BlockKind::title) {
            hidden[i] = true;
            ++i;
        }
    }
    return hidden;
}

} // namespace NoteEditor
