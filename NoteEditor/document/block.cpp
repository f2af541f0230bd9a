#include "NoteEditor/document/block.h"

#include <QtCore/QMimeDatabase>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <type_traits>

namespace NoteEditor {

// Block lists grow and shrink by moving blocks; a throwing move would make vectors copy them.
static_assert(std::is_nothrow_move_constructible_v<Block>);
static_assert(std::is_nothrow_move_assignable_v<Block>);

namespace {

// A random (version 4) id. Block ids only need to be unique, not unpredictable, so they come from
// a seeded generator of this thread's own: the system source, or the shared generator's lock,
// costs more than the rest of reading a line.
QUuid freshBlockID()
{
    thread_local QRandomGenerator generator = [] {
        quint32 seed[4];
        QRandomGenerator::global()->fillRange(seed);
        return QRandomGenerator(seed);
    }();
    quint32 words[4];
    generator.fillRange(words);
    QUuid id;
    id.data1 = words[0];
    id.data2 = ushort(words[1] >> 16);
    id.data3 = ushort((words[1] & 0x0FFF) | 0x4000);
    id.data4[0] = uchar(((words[2] >> 24) & 0x3F) | 0x80);
    id.data4[1] = uchar(words[2] >> 16);
    id.data4[2] = uchar(words[2] >> 8);
    id.data4[3] = uchar(words[2]);
    id.data4[4] = uchar(words[3] >> 24);
    id.data4[5] = uchar(words[3] >> 16);
    id.data4[6] = uchar(words[3] >> 8);
    id.data4[7] = uchar(words[3]);
    return id;
}

} // namespace

Block Block::makeText(BlockKind kind, const QString &plain)
{
    Block block;
    block.id = freshBlockID();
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
