#pragma once

#include "NoteEditor/document/block.h"
#include "platform/date.h"

#include <QtCore/QUuid>

#include <optional>
#include <vector>

namespace NoteEditor {

// A note as a flat list of blocks; the first block is the title block.
struct NoteDocument
{
    QUuid id;
    std::optional<QUuid> parentID;
    std::vector<Block> blocks;
    Platform::Date modified;

    // The characters of the first title block anywhere in the list; empty when there is none.
    QString title() const;
};

} // namespace NoteEditor
