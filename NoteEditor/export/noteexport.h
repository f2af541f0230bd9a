#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/export/noteexporterror.h"
#include "NoteEditor/export/noteexportformat.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace NoteEditor {

// The current title of a sub-page, none when it is not known.
using PageTitleLookup = std::function<std::optional<QString>(const QUuid &pageID)>;

// The block list as it is exported: paragraphs holding nothing but spaces and tabs left out
// (one holding a line break stays), every other block kept, collapsed or not, and sub-page
// blocks renamed to their page's current title when it is known and not empty. The caller's
// blocks are not changed.
std::vector<Block> exportBlocks(const std::vector<Block> &blocks, const PageTitleLookup &pageTitle);

// The stem of the exported file's name: the first title block trimmed, or "Untitled".
QString exportName(const std::vector<Block> &preparedBlocks);

// The name as one file name inside the export folder: no path separators, no control
// characters, no "..", not empty, and short enough for the file system; then the extension.
QString exportFileName(const QString &name, NoteExportFormat format);

// Writes exported data into a new folder named by a random UUID under the base folder (the
// system's temporary folder by default) and answers the file's path. A folder already made
// stays when writing fails.
std::expected<QString, NoteExportError> writeExportFile(const QByteArray &data,
                                                        const QString &name,
                                                        NoteExportFormat format,
                                                        const QString &baseFolder = {});

} // namespace NoteEditor
