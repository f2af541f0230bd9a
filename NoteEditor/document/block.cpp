#include "NoteEditor/document/block.h"

#include <QtCore/QMimeDatabase>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <type_traits>

namespace NoteEditor {

// Block lists grow and shrink by moving blocks; a throwing move would make vectors copy them.
static_assert(std::is_nothrow_move_constructible_v<Block>);
static_assert(std::is_nothrow_move_assignable_v<Block>);

// A random (version 4) id. Block ids only need to be unique, not unpredictable, so they come from
// a generator of this thread's own seeded from the system: the system source, or the shared
// generator's lock, costs more than the rest of reading a line. Splitmix64 never repeats an output
// within 2^64 steps.
QUuid Block::freshID()
{
    thread_local quint64 state = [] {
        quint64 seed = 0;
        QRandomGenerator::system()->fillRange(&seed, 1);
        return seed;
    }();
    auto next = [] {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const quint64 high = next();
    const quint64 low = next();
    QUuid id;
    id.data1 = uint(high >> 32);
    id.data2 = ushort(high >> 16);
    id.data3 = ushort((high & 0x0FFF) | 0x4000);
    id.data4[0] = uchar(((low >> 56) & 0x3F) | 0x80);
    for (int i = 1; i < 8; ++i)
        id.data4[i] = uchar(low >> (56 - 8 * i));
    return id;
}

Block Block::makeText(BlockKind kind, const QString &plain)
{
    Block block;
    block.id = freshID();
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
