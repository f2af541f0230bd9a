#pragma once

#include "NoteEditor/document/block.h"

#include <vector>

namespace NoteEditor {

// Gives blocks of `newBlocks` the ids of the blocks of `oldBlocks` they plainly are: common
// prefix and suffix, then a shortest edit script of the middle, moved blocks, and last edited
// blocks of the same kind paired by position. Only ids change; each old id goes to one block
// at most.
void adoptBlockIDs(const std::vector<Block> &oldBlocks, std::vector<Block> &newBlocks);

} // namespace NoteEditor
