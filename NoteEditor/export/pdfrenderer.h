#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/export/exportrun.h"
#include "NoteEditor/export/noteexporterror.h"
#include "NoteEditor/export/noteexportpagesetup.h"

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QFont>
#include <QtGui/QTextCharFormat>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace NoteEditor {

// The PDF export: the prepared blocks become one rich text in which every block is one
// paragraph with its own font, colours and box (borders, backgrounds and margins for titles,
// quotes, code and dividers; text tables for tables; pictures inline), laid out as wide as the
// printable area and printed page by page.

// Points of one indent level.
inline constexpr double pdfIndentWidth = 18;

QFont pdfFont(BlockKind kind);
// "6B7075" for quotes and ticked checklist items, "1F2225" otherwise.
QColor pdfTextColor(const Block &block);
// The marker written before a list block's text, with its tab; empty for other kinds.
QString listMarker(const Block &block, std::optional<int> number);
// The character format of one run of a block (or of its marker and paragraph end when there
// is no run).
QTextCharFormat pdfRunFormat(const Block &block, const std::optional<ExportRun> &run,
                             bool forcedBold);
// The size a picture prints at: shrunk to the column (less the block's indent) and to 80 % of
// the printable height, never enlarged.
QSizeF pdfAttachmentSize(const QSizeF &picture, int indent, const NoteExportPageSetup &setup);

// The laid-out text of the blocks, as wide as the printable area.
std::unique_ptr<QTextDocument> pdfText(const std::vector<Block> &blocks,
                                       const NoteExportPageSetup &setup);

// The PDF file of the prepared blocks.
std::expected<QByteArray, NoteExportError> pdfData(const std::vector<Block> &blocks,
                                                   const NoteExportPageSetup &setup);

} // namespace NoteEditor
