#pragma once

#include "NoteEditor/document/block.h"
#include "ZuvedovIdovev/layout/graphlayouts.h"

#include <QtGui/QColor>

#include <optional>

namespace NoteEditor {

// The accent colour charts and diagrams take when the host names none.
QColor systemAccentColor();

// A finished "chart" code block whose text is a chart object becomes a chart block, a
// "mermaid" one whose text can be drawn a diagram block; both keep the id and indent. None
// keeps the code block.
std::optional<Block> artworkBlockFromSource(const Block &code);

// The picture a chart or diagram block exports as, drawn in the light appearance.
std::optional<QImage> exportArtworkImage(const Block &block, double width);

// The geometry of a diagram block whose text is a flowchart, state, class or entity-relationship
// diagram, measured with `measure` at the default spacing; none for other blocks and kinds.
std::optional<ZuvedovIdovev::GraphLayout> diagramBlockLayout(const Block &block,
                                                             const ZuvedovIdovev::TextMeasure &measure);

// Hands the Markdown reader and the exports the block views' artwork services. Safe to call
// more than once; the preview renderer and the export entry call it themselves.
void installBlockViewServices();

} // namespace NoteEditor
