#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace NoteEditor {

// The note Markdown dialect: one line per block (fences, tables and toggles take more), nesting by
// four spaces per level, inline styles as in InlineMarkdown. Both directions are pure; reading
// never fails (unknown lines become paragraphs) and runs in time linear in the text.

// The text of the blocks, lines joined with LF and ending with one LF. Title blocks are written
// only when includesTitle is true.
QString markdownForBlocks(const std::vector<Block> &blocks, bool includesTitle);

// The blocks of a text. keepsEmptyParagraphs turns blank lines after the first body block into
// empty paragraphs (trailing ones trimmed); readsTitle reads the first non-blank line as the title
// and guarantees a title block at position 0; limit stops reading once that many blocks exist.
std::vector<Block> parseMarkdownBlocks(const QString &markdown, bool keepsEmptyParagraphs,
                                       bool readsTitle, std::optional<int> limit = std::nullopt);

// The displayed number of each numbered item, none for other blocks.
std::vector<std::optional<int>> listItemNumbers(const std::vector<std::pair<BlockKind, int>> &items);

// Turns a finished "chart" or "mermaid" code block into a chart or diagram block, or answers
// none to keep the code block. The block views install the real check at start; the default
// keeps every code block.
using ArtworkBlockFactory = std::function<std::optional<Block>(const Block &code)>;
void setArtworkBlockFactory(ArtworkBlockFactory factory);

// Paragraph text that the block rules would take for another form gets a leading escape.
QString escapeParagraphStart(const QString &inlineText);

} // namespace NoteEditor
