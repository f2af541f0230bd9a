#include "NoteEditor/document/block.h"

#include <QtCore/QMimeDatabase>
#include <QtCore/QStringList>

namespace NoteEditor {

Block Block::makeText(BlockKind kind, const QString &plain)
{
    Block block;
    block.id = QUuid::createUuid();
    block.kind = kind;
    block.text = AttributedText(plain);
    return block;
}

Block Block::makeAttachment(const QString &fileName, const QUrl &url)
{
    Block block = makeText(BlockKind::file);
    const QString suffix = fileName.contains(u'.') ? fileName.section(u'.', -1) : QString();
    QString mime;
    if (!suffix.isEmpty()) {
        static const QMimeDatabase database;
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + suffix,
                                                        QMimeDatabase::MatchExtension);
        if (!type.isDefault())
            mime = type.name();
    }
    if (mime.startsWith(u"video/")) {
        block.kind = BlockKind::video;
        block.video = VideoRef{fileName, url};
    } else if (mime.startsWith(u"image/")) {
        block.kind = BlockKind::image;
        block.image = ImageRef{fileName, url, false};
    } else {
        block.file = FileRef{fileName, url};
    }
    return block;
}

std::optional<QString> Block::plainText() const
{
    if (table) {
        QStringList cells;
        for (const TableRef::Row &row : table->rows) {
            for (const AttributedText &cell : row)
                cells.append(cell.string());
        }
        return cells.join(u' ');
    }
    if (!isTextKind(kind))
        return std::nullopt;
    return text.string();
}

bool equalsIgnoringID(const Block &a, const Block &b)
{
    // Field by field rather than through a copy: this runs inside the edit-script search.
    return a.kind == b.kind && a.indent == b.indent && a.checked == b.checked
        && a.isExpanded == b.isExpanded && a.language == b.language && a.text == b.text
        && a.image == b.image && a.video == b.video && a.file == b.file
        && a.bookmark == b.bookmark && a.pageID == b.pageID && a.table == b.table
        && a.chart == b.chart && a.diagram == b.diagram;
}

} // namespace NoteEditor
