#include "NoteEditor/markdown/notemarkdown.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Any text is read; the blocks read are written and read again and must come back the same,
// apart from what the dialect gives back by design: white space at the edges of a styled stretch
// is written outside its markers, an empty paragraph takes the level its position allows, an
// empty sub-page title reads back as "Untitled", and every line-break character inside styled
// text comes back as a line separator, and an empty paragraph before the first body block with
// text or at the end is not kept (a line such as "</mark>" reads as one, but is written as a
// blank line). Code, names and titles of links come back exactly.

using namespace NoteEditor;

namespace {

QString withLineSeparators(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0B:
        case 0x0C:
        case 0x85:
        case 0x2029:
            c = QChar(0x2028);
            break;
        default:
            break;
        }
    }
    return text;
}

// Characters, and styles on everything but white space.
bool sameText(const AttributedText &a, const AttributedText &b, bool code = false)
{
    if (code ? a.string() != b.string()
             : withLineSeparators(a.string()) != withLineSeparators(b.string()))
        return false;
    if (a.string().contains(u'\r') || b.string().contains(u'\r'))
        return true;
    for (qsizetype i = 0; i < a.length(); ++i) {
        if (a.string()[i].isSpace())
            continue;
        if (!(a.stylesAt(i) == b.stylesAt(i)))
            return false;
    }
    return true;
}

bool sameBlock(const Block &a, const Block &b)
{
    if (a.kind != b.kind || a.checked != b.checked || a.isExpanded != b.isExpanded
        || a.language != b.language)
        return false;
    const bool emptyParagraph = a.kind == BlockKind::paragraph && a.text.isEmpty();
    if (!emptyParagraph && a.indent != b.indent)
        return false;
    if (a.kind == BlockKind::page) {
        auto title = [](const Block &block) {
            return block.text.isEmpty() ? QStringLiteral("Untitled") : block.text.string();
        };
        if (title(a) != title(b))
            return false;
    } else if (!sameText(a.text, b.text, a.kind == BlockKind::code)) {
        return false;
    }
    if (a.table.has_value() != b.table.has_value())
        return false;
    if (a.table) {
        if (a.table->rows.size() != b.table->rows.size() || a.table->alignments != b.table->alignments)
            return false;
        for (size_t r = 0; r < a.table->rows.size(); ++r) {
            if (a.table->rows[r].size() != b.table->rows[r].size())
                return false;
            for (size_t c = 0; c < a.table->rows[r].size(); ++c)
                if (!sameText(a.table->rows[r][c], b.table->rows[r][c]))
                    return false;
        }
    }
    auto sameName = [](const QString &x, const QString &y) { return x == y; };
    // Addresses as they are stored: a "#" inside a fragment is kept as written by QUrl when read
    // but written as "%23", the same address.
    auto sameUrl = [](const QUrl &x, const QUrl &y) {
        return x.toString(QUrl::FullyEncoded) == y.toString(QUrl::FullyEncoded);
    };
    if (a.image.has_value() != b.image.has_value() || a.video.has_value() != b.video.has_value()
        || a.file.has_value() != b.file.has_value() || a.bookmark.has_value() != b.bookmark.has_value())
        return false;
    if (a.image && (!sameName(a.image->name, b.image->name) || !sameUrl(a.image->url, b.image->url)
                    || a.image->isFilled != b.image->isFilled))
        return false;
    if (a.video && (!sameName(a.video->name, b.video->name) || !sameUrl(a.video->url, b.video->url)))
        return false;
    if (a.file && (!sameName(a.file->name, b.file->name) || !sameUrl(a.file->url, b.file->url)))
        return false;
    if (a.bookmark && (!sameName(a.bookmark->title, b.bookmark->title) || a.bookmark->url != b.bookmark->url
                       || a.bookmark->isCompact != b.bookmark->isCompact))
        return false;
    return a.pageID == b.pageID && a.chart == b.chart && a.diagram == b.diagram;
}

bool isEmptyParagraph(const Block &block)
{
    return block.kind == BlockKind::paragraph && block.text.isEmpty();
}

// Without the empty paragraphs the writer cannot keep: those right after the title and those at
// the end.
std::vector<Block> withoutEdgeParagraphs(std::vector<Block> blocks)
{
    while (!blocks.empty() && isEmptyParagraph(blocks.back()))
        blocks.pop_back();
    const auto body = blocks.begin() + (!blocks.empty() && blocks.front().kind == BlockKind::title ? 1 : 0);
    blocks.erase(body, std::find_if_not(body, blocks.end(), isEmptyParagraph));
    return blocks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::vector<Block> read = parseMarkdownBlocks(text, true, true);
    const QString written = markdownForBlocks(read, true);
    const std::vector<Block> first = withoutEdgeParagraphs(read);
    const std::vector<Block> second = withoutEdgeParagraphs(parseMarkdownBlocks(written, true, true));
    if (first.size() != second.size())
        __builtin_trap();
    for (size_t i = 0; i < first.size(); ++i) {
        if (!sameBlock(first[i], second[i]))
            __builtin_trap();
    }
    // The other reading modes and a limit never fail either.
    (void)parseMarkdownBlocks(text, false, false, 5);
    return 0;
}
