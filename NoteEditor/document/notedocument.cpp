#include "NoteEditor/document/notedocument.h"

namespace NoteEditor {

QString NoteDocument::title() const
{
    for (const Block &block : blocks) {
        if (block.kind == BlockKind::title)
            return block.text.string();
    }
    return {};
}

} // namespace NoteEditor
