#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <vector>

namespace NoteEditor {

// The ids of the blocks a collapsed toggle hides: after a toggle that is not expanded, every
// following block with a greater indent up to the first block whose indent is at most the
// toggle's or that is a title. Toggles inside a hidden run are hidden with it and start nothing.
QSet<QUuid> hiddenBlocks(const std::vector<Block> &blocks);
// The same rule by position: true for each hidden block.
std::vector<bool> hiddenBlockMask(const std::vector<Block> &blocks);

} // namespace NoteEditor
