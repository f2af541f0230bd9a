#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/export/noteexporterror.h"
#include "NoteEditor/export/noteexportpagesetup.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <expected>
#include <vector>

namespace NoteEditor {

// The forms a note can leave the program in.
enum class NoteExportFormat {
    pdf,
    word,
};

// The content type of an exported file and the extension its file name takes.
QString exportContentType(NoteExportFormat format);
QString exportFileExtension(NoteExportFormat format);

// The whole exported file of prepared blocks, drawn in the light appearance whatever the
// program shows: a PDF file or a Word package.
std::expected<QByteArray, NoteExportError>
exportData(NoteExportFormat format, const std::vector<Block> &preparedBlocks,
           const NoteExportPageSetup &setup = {});

} // namespace NoteEditor
