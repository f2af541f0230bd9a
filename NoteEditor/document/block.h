#pragma once

#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/document/blockkind.h"
#include "NoteEditor/document/bookmarkref.h"
#include "NoteEditor/document/chartref.h"
#include "NoteEditor/document/diagramref.h"
#include "NoteEditor/document/fileref.h"
#include "NoteEditor/document/imageref.h"
#include "NoteEditor/document/tableref.h"
#include "NoteEditor/document/videoref.h"

#include <QtCore/QUuid>

#include <optional>

namespace NoteEditor {

// One block of a note: a plain value. Nesting is carried by indent alone; a block belongs to the
// nearest block above it with a smaller indent. The id is not stored with the note.
struct Block
{
    QUuid id;
    BlockKind kind = BlockKind::paragraph;
    AttributedText text;
    int indent = 0;
    bool checked = false;
    bool isExpanded = false;
    QString language;
    std::optional<ImageRef> image;
    std::optional<VideoRef> video;
    std::optional<FileRef> file;
    std::optional<BookmarkRef> bookmark;
    std::optional<QUuid> pageID;
    std::optional<TableRef> table;
    std::optional<ChartRef> chart;
    std::optional<DiagramRef> diagram;

    // A fresh random id.
    static QUuid freshID();
    // A blank block of the kind holding the plain string; every other field blank, fresh id.
    static Block makeText(BlockKind kind, const QString &plain = {});
    // A video, image or file block for an attached file, chosen by the name's extension.
    static Block makeAttachment(const QString &fileName, const QUrl &url);

    // Cells joined by spaces when there is a table (whatever the kind); absent for other object
    // kinds; else the text's characters.
    std::optional<QString> plainText() const;

    friend bool operator==(const Block &, const Block &) = default;
};

// Equal in every field but the id.
bool equalsIgnoringID(const Block &a, const Block &b);

} // namespace NoteEditor
