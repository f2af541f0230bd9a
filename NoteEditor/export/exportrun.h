#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/document/highlightcolor.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>
#include <optional>
#include <vector>

namespace NoteEditor {

// One stretch of a block's text with uniform styling; both the Word writer and the PDF
// renderer cut every text into these.
struct ExportRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<HighlightColor> highlight;
    std::optional<QUrl> link;

    friend bool operator==(const ExportRun &, const ExportRun &) = default;
};

// The runs of a block: one per maximal range of unchanged attributes for text kinds (and
// video), the file name for a file, the title or address for a bookmark, the title or
// "Untitled" for a page, nothing for the other object kinds.
std::vector<ExportRun> exportRuns(const Block &block);

// The runs of one table cell, cut as a text block's text is.
std::vector<ExportRun> exportRuns(const AttributedText &text);

// The picture an image, chart or diagram block exports as; absent for other blocks, missing
// references and pictures that cannot be produced. The width only matters to charts.
std::optional<QImage> exportImage(const Block &block, double availableWidth);

// Charts and diagrams are drawn by the block views' renderers, which live above this room;
// they register themselves here. Without a renderer such blocks export no picture.
using ExportArtworkRenderer = std::function<std::optional<QImage>(const Block &, double width)>;
void setExportArtworkRenderer(ExportArtworkRenderer renderer);
ExportArtworkRenderer exportArtworkRenderer();

} // namespace NoteEditor
