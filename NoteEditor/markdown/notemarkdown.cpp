#include "NoteEditor/markdown/notemarkdown.h"

#include "NoteEditor/markdown/inlinemarkdown.h"
#include "NoteEditor/markdown/inlineparser.h"
#include "NoteEditor/markdown/linetext.h"
#include "NoteEditor/markdown/markdowntable.h"

#include <QtCore/QMimeDatabase>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <map>

namespace NoteEditor {

namespace {

ArtworkBlockFactory &artworkFactory()
{
    static ArtworkBlockFactory factory;
    return factory;
}

void appendNumber(int number, QString &out)
{
    char16_t digits[12];
    qsizetype at = std::size(digits);
    unsigned value = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do {
        digits[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    if (number < 0)
        digits[--at] = u'-';
    out.append(QStringView(digits + at, qsizetype(std::size(digits)) - at));
}

// Four spaces per level.
void appendIndent(int indent, QString &out)
{
    static constexpr QStringView spaces = u"                        ";
    for (qsizetype left = qsizetype(std::max(indent, 0)) * 4; left > 0; left -= spaces.size())
        out += spaces.first(std::min(left, spaces.size()));
}

// Names and titles inside link forms: "[", "]" and the backslash that escapes them; a line
// break as "\&#N;" so the link stays on its line. A backslash before anything else never came
// from this writer, so older notes read as before.
void appendName(QStringView name, QString &out)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool bracket = c == u'[' || c == u']' || c == u'\\';
        const bool lineBreak = !bracket && LineText::isLineBreak(c);
        if (!bracket && !lineBreak)
            continue;
        out += name.mid(plain, i - plain);
        out += u'\\';
        if (bracket) {
            out += c;
        } else {
            out += u"&#";
            out += QString::number(c.unicode());
            out += u';';
        }
        plain = i + 1;
    }
    out += name.mid(plain);
}

QString unescapeName(QStringView name)
{
    if (!name.contains(u'\\'))
        return name.toString();
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'\\' && i + 1 < name.size()) {
            const QChar next = name[i + 1];
            if (next == u'[' || next == u']' || next == u'\\') {
                out += next;
                ++i;
                continue;
            }
            if (next == u'&' && name.mid(i + 2).startsWith(u'#')) {
                const qsizetype semicolon = name.indexOf(u';', i + 3);
                const QStringView digits = semicolon > 0 ? name.mid(i + 3, semicolon - i - 3) : QStringView();
                bool ok = !digits.isEmpty() && digits.size() <= 5
                    && std::all_of(digits.begin(), digits.end(), [](QChar d) { return d.isDigit() && d.unicode() < 0x80; });
                const uint code = ok ? digits.toUInt(&ok) : 0;
                if (ok && code <= 0xFFFF && LineText::isLineBreak(QChar(char16_t(code)))) {
                    out += QChar(char16_t(code));
                    i = semicolon;
                    continue;
                }
            }
        }
        out += name[i];
    }
    return out;
}

// The absolute form of a URL with ")" kept: inside "<" and ">" the reader takes it whole.
void appendUrl(const QUrl &url, QString &out)
{
    out += url.toString(QUrl::FullyEncoded);
}

// Language words with white space, backticks or "%" are percent-encoded so the fence still opens.
void encodeLanguage(QStringView language, QString &out)
{
    for (qsizetype i = 0; i < language.size(); ++i) {
        const QChar c = language[i];
        if (c.isSpace() || c == u'`' || c == u'%' || c.category() == QChar::Other_Control) {
            for (char byte : language.mid(i, 1).toUtf8())
                out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QChar(u'0')).toUpper();
        } else {
            out += c;
        }
    }
}

QString decodeLanguage(QStringView word)
{
    if (!word.contains(u'%'))
        return word.toString();
    const QByteArray decoded = QByteArray::fromPercentEncoding(word.toUtf8());
    return QString::fromUtf8(decoded);
}

// "(.*)" in a whole-line pattern: no line terminators.
bool isDotRun(QStringView text)
{
    return std::none_of(text.begin(), text.end(), LineText::isLineBreak);
}

qsizetype skipSpaces(QStringView text, qsizetype pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return pos;
}

bool isAllSpace(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

void appendCodeFence(QStringView source, QStringView language, int indent, QString &out)
{
    // The fence is longer than any run of backticks that starts a line of the source.
    qsizetype longest = 0;
    for (QStringView line : source.tokenize(u'\n')) {
        qsizetype p = 0;
        while (p < line.size() && (line[p] == u' ' || line[p] == u'\t'))
            ++p;
        qsizetype count = 0;
        while (p + count < line.size() && line[p + count] == u'`')
            ++count;
        longest = std::max(longest, count);
    }
    const qsizetype fence = std::max<qsizetype>(3, longest + 1);
    auto appendFence = [&] {
        appendIndent(indent, out);
        for (qsizetype i = 0; i < fence; ++i)
            out += u'`';
    };
    appendFence();
    encodeLanguage(language, out);
    out += u'\n';
    for (QStringView line : source.tokenize(u'\n')) {
        if (!line.isEmpty()) {
            appendIndent(indent, out);
            out += line;
        }
        out += u'\n';
    }
    appendFence();
    out += u'\n';
}

// The inline text of a block after a marker the reader trims after.
void appendMarked(const AttributedText &text, QString &out)
{
    const qsizetype start = out.size();
    InlineMarkdown::write(text, out);
    LineText::protectEdgesFrom(out, start, false);
}

// Paragraph text (written from `start` on) that the block rules would take for another form
// gets a leading escape.
void escapeParagraphStartFrom(QString &out, qsizetype start)
{
    const QStringView text = QStringView(out).mid(start);
    if (text.isEmpty())
        return;
    const QChar first = text[0];
    if (first.isSpace() || text.startsWith(u"&#")) {
        LineText::protectEdgesFrom(out, start, false);
        return;
    }
    if (first == u'#' || first == u'>' || first == u'-' || first == u'+' || first == u'|'
        || text.startsWith(u"![")) {
        out.insert(start, u'\\');
        return;
    }
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    if (digits > 0 && digits < text.size() && (text[digits] == u'.' || text[digits] == u')')
        && (digits + 1 == text.size() || text[digits + 1].isSpace())) {
        out.insert(start + digits, u'\\');
        return;
    }
    // Three or more "_" and nothing else but white space would read as a divider.
    if (first == u'_' && text.count(u'_') >= 3
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'_' || c.isSpace(); }))
        out.insert(start, u'\\');
}

std::optional<QString> youTubeVideoID(const QUrl &url)
{
    auto valid = [](QStringView id) {
        return id.size() == 11 && std::all_of(id.begin(), id.end(), [](QChar c) {
                   return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                       || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
               });
    };
    const QString host = url.host().toLower();
    const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    std::optional<QString> id;
    if (host == u"youtu.be") {
        if (!parts.isEmpty())
            id = parts.first();
    } else if (host == u"youtube.com" || host.endsWith(u".youtube.com")
               || host == u"youtube-nocookie.com" || host.endsWith(u".youtube-nocookie.com")) {
        if (url.path() == u"/watch")
            id = QUrlQuery(url).queryItemValue(QStringLiteral("v"));
        else if (parts.size() >= 2 && (parts[0] == u"embed" || parts[0] == u"shorts"))
            id = parts[1];
    }
    if (id && valid(*id))
        return id;
    return std::nullopt;
}

bool isMovieExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return false;
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x") + path.mid(dot),
                                                    QMimeDatabase::MatchExtension);
    return !type.isDefault() && type.name().startsWith(u"video/");
}

} // namespace

void setArtworkBlockFactory(ArtworkBlockFactory factory)
{
    artworkFactory() = std::move(factory);
}

QString escapeParagraphStart(const QString &inlineText)
{
    QString out = inlineText;
    escapeParagraphStartFrom(out, 0);
    return out;
}

std::vector<std::optional<int>> listItemNumbers(const std::vector<std::pair<BlockKind, int>> &items)
{
    std::vector<std::optional<int>> numbers;
    numbers.reserve(items.size());
    std::map<int, int> counts;
    for (const auto &[kind, indent] : items) {
        counts.erase(counts.upper_bound(indent), counts.end());
        if (kind == BlockKind::numbered) {
            const int number = counts[indent] + 1;
            counts[indent] = number;
            numbers.push_back(number);
        } else {
            counts.erase(indent);
            numbers.push_back(std::nullopt);
        }
    }
    return numbers;
}

QString markdownForBlocks(const std::vector<Block> &blocks, bool includesTitle)
{
    std::vector<std::pair<BlockKind, int>> items;
    items.reserve(blocks.size());
    qsizetype estimate = 1;
    for (const Block &block : blocks) {
        items.emplace_back(block.kind, block.indent);
        estimate += block.text.length() + 4 * std::clamp(block.indent, 0, 6) + 16;
    }
    const std::vector<std::optional<int>> numbers = listItemNumbers(items);

    // One output string, written line by line: each line ends with LF.
    QString out;
    out.reserve(estimate + estimate / 4);
    std::vector<int> toggles;
    auto closeToggle = [&] {
        appendIndent(toggles.back(), out);
        out += u"</details>\n";
        toggles.pop_back();
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        while (!toggles.empty() && (block.kind == BlockKind::title || toggles.back() >= block.indent))
            closeToggle();
        const int indent = block.kind == BlockKind::title ? 0 : block.indent;
        // Fences and tables indent each of their lines themselves.
        const bool ownLines = block.kind == BlockKind::title || block.kind == BlockKind::code
            || block.kind == BlockKind::table || block.kind == BlockKind::chart
            || block.kind == BlockKind::diagram;
        if (!ownLines)
            appendIndent(indent, out);
        switch (block.kind) {
        case BlockKind::title:
            if (includesTitle) {
                out += u"# ";
                appendMarked(block.text, out);
                out += u'\n';
            }
            break;
        case BlockKind::paragraph: {
            const qsizetype start = out.size();
            InlineMarkdown::write(block.text, out);
            escapeParagraphStartFrom(out, start);
            out += u'\n';
            break;
        }
        case BlockKind::heading1:
            out += u"## ";
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::heading2:
            out += u"### ";
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::heading3:
            out += u"#### ";
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::bullet: {
            out += u"- ";
            const qsizetype start = out.size();
            appendMarked(block.text, out);
            // "- -" and "- --" would read as dividers.
            if (start < out.size() && out[start] == u'-')
                out.insert(start, u'\\');
            out += u'\n';
            break;
        }
        case BlockKind::numbered:
            appendNumber(numbers[i].value_or(1), out);
            out += u". ";
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::checklist:
            out += block.checked ? QStringView(u"- [x] ") : QStringView(u"- [ ] ");
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::toggle:
            out += block.isExpanded ? QStringView(u"<details open><summary>")
                                    : QStringView(u"<details><summary>");
            appendMarked(block.text, out);
            out += u"</summary>\n";
            toggles.push_back(block.indent);
            break;
        case BlockKind::quote:
            out += u"> ";
            appendMarked(block.text, out);
            out += u'\n';
            break;
        case BlockKind::code:
            appendCodeFence(block.text.string(), block.language, indent, out);
            break;
        case BlockKind::divider:
            out += u"***\n";
            break;
        case BlockKind::image:
            out += u"![";
            if (block.image) {
                appendName(block.image->name, out);
                out += u"](<";
                appendUrl(block.image->url, out);
                out += block.image->isFilled ? QStringView(u"> \"fill\")\n") : QStringView(u">)\n");
            } else {
                out += u"](<>)\n";
            }
            break;
        case BlockKind::video:
            out += u"![";
            if (block.video) {
                appendName(block.video->name, out);
                out += u"](<";
                appendUrl(block.video->url, out);
            } else {
                out += u"](<";
            }
            out += u">)\n";
            break;
        case BlockKind::file:
            out += u'[';
            if (block.file) {
                appendName(block.file->name, out);
                out += u"](<";
                appendUrl(block.file->url, out);
            } else {
                out += u"File](<";
            }
            out += u"> \"file\")\n";
            break;
        case BlockKind::bookmark:
            out += u'[';
            if (block.bookmark)
                appendName(block.bookmark->title, out);
            out += u"](<";
            if (block.bookmark)
                out += block.bookmark->url;
            out += block.bookmark && block.bookmark->isCompact
                ? QStringView(u"> \"bookmark compact\")\n")
                : QStringView(u"> \"bookmark\")\n");
            break;
        case BlockKind::page: {
            out += u'[';
            const QString &plain = block.text.string();
            appendName(plain.isEmpty() ? QStringView(u"Untitled") : QStringView(plain), out);
            out += u"](";
            if (block.pageID)
                out += block.pageID->toString(QUuid::WithoutBraces).toUpper();
            out += u".textbundle)\n";
            break;
        }
        case BlockKind::table:
            appendTableLines(block.table ? &*block.table : nullptr,
                             QString(qsizetype(std::max(indent, 0)) * 4, u' '), out);
            break;
        case BlockKind::chart:
            appendCodeFence(block.chart ? QStringView(block.chart->source) : QStringView(), u"chart",
                            indent, out);
            break;
        case BlockKind::diagram:
            appendCodeFence(block.diagram ? QStringView(block.diagram->source) : QStringView(),
                            u"mermaid", indent, out);
            break;
        }
    }
    while (!toggles.empty())
        closeToggle();
    // A stored body ends with one LF: its reader drops the empty paragraphs at the end, so
    // their blank lines would carry nothing (a page with only its title is "# Title" LF).
    if (includesTitle) {
        while (out.endsWith(u"\n\n"))
            out.chop(1);
    }
    if (out.isEmpty())
        out += u'\n';
    return out;
}

namespace {

struct LinkTarget
{
    QString name;
    QStringView url;
    QStringView rest; // what follows the URL and its optional ">"
};

// "[" name "](" optional "<" URL optional ">": a backslash takes the next character into the
// name and "]" ends it. Inside "<" the URL runs to ">", else up to ")", ">" or white space.
std::optional<LinkTarget> scanLinkTarget(QStringView content, qsizetype start)
{
    qsizetype p = start;
    if (p >= content.size() || content[p] != u'[')
        return std::nullopt;
    ++p;
    const qsizetype nameStart = p;
    while (p < content.size() && content[p] != u']') {
        if (content[p] == u'\\')
            ++p;
        ++p;
    }
    if (p >= content.size())
        return std::nullopt;
    const QStringView name = content.mid(nameStart, p - nameStart);
    ++p;
    if (p >= content.size() || content[p] != u'(')
        return std::nullopt;
    ++p;
    const bool angled = p < content.size() && content[p] == u'<';
    if (angled)
        ++p;
    const qsizetype urlStart = p;
    while (p < content.size() && !content[p].isSpace() && content[p] != u'>'
           && (angled || content[p] != u')'))
        ++p;
    const QStringView url = content.mid(urlStart, p - urlStart);
    if (p < content.size() && content[p] == u'>')
        ++p;
    return LinkTarget{unescapeName(name), url, content.mid(p)};
}

bool isUuidText(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// The sub-page link form: "[" name "](" optional "<" optional "../" id ".textbundle" optional
// "/" optional "text.md" optional ">" ")".
std::optional<std::pair<QString, QUuid>> scanPageLink(QStringView content)
{
    if (!content.startsWith(u'[') || !content.endsWith(u')'))
        return std::nullopt;
    // Every "]" of the name needs a backslash before it; the name ends at a "](" before a tail
    // of at most 64 characters.
    qsizetype firstBare = -1;
    for (qsizetype i = 1; i < content.size(); ++i) {
        if (content[i] == u']' && content[i - 1] != u'\\') {
            firstBare = i;
            break;
        }
    }
    const qsizetype from = std::max<qsizetype>(1, content.size() - 66);
    for (qsizetype close = from; close < content.size() - 1; ++close) {
        if (content[close] != u']' || content[close + 1] != u'(')
            continue;
        if (firstBare >= 0 && close > firstBare)
            break;
        QStringView tail = content.mid(close + 2, content.size() - close - 3);
        if (tail.startsWith(u'<'))
            tail = tail.mid(1);
        if (tail.startsWith(u"../"))
            tail = tail.mid(3);
        if (tail.size() < 36 + 11)
            continue;
        const QStringView id = tail.first(36);
        tail = tail.mid(36);
        if (!tail.startsWith(u".textbundle"))
            continue;
        tail = tail.mid(11);
        if (tail.startsWith(u'/'))
            tail = tail.mid(1);
        if (tail.startsWith(u"text.md"))
            tail = tail.mid(7);
        if (tail.startsWith(u'>'))
            tail = tail.mid(1);
        if (!tail.isEmpty())
            continue;
        // 36 characters of hex digits and dashes that are no UUID let the other rules try.
        if (!isUuidText(id))
            return std::nullopt;
        return std::pair{unescapeName(content.mid(1, close - 1)), QUuid::fromString(id)};
    }
    return std::nullopt;
}

class BlockReader
{
public:
    BlockReader(bool keepsEmptyParagraphs, bool readsTitle, std::optional<int> limit)
        : m_keepsEmpty(keepsEmptyParagraphs), m_titleDone(!readsTitle), m_limit(limit)
    {
    }

    std::vector<Block> read(const QString &markdown);

private:
    struct Fence
    {
        QStringView fence;
        qsizetype spaces = 0;
        Block block;
        QString body;
        bool hasLines = false;
    };

    int floorLevel() const
    {
        return m_toggles.empty() ? 0 : std::min(m_toggles.back() + 1, 6);
    }
    void finishFence();
    void add(Block block)
    {
        m_blocks.push_back(std::move(block));
    }
    // A new blank block at the end of the list, built in place: the list is reserved for every
    // line, so it never moves while a note is read.
    Block &newBlock(BlockKind kind, int indent)
    {
        Block &block = m_blocks.emplace_back();
        block.id = Block::freshID();
        block.kind = kind;
        block.indent = indent;
        return block;
    }
    Block &textBlock(BlockKind kind, QStringView raw, int indent);
    bool bodyRule(QStringView content, int indent, qsizetype spaces);
    bool tableAt(QStringView content, int indent);
    // The line that starts at `start`, without its line end: LF always, and a CR before it
    // outside code, or everywhere in a text whose every line ends in CR LF. `next` is where the
    // following line starts; there is a line at `start` while start < the text's length.
    QStringView lineFrom(qsizetype start, bool inCode, qsizetype &next) const
    {
        qsizetype end = m_text.indexOf(u'\n', start);
        if (end < 0)
            end = m_text.size();
        next = end + 1;
        QStringView line = m_text.sliced(start, end - start);
        if (line.endsWith(u'\r') && (m_crlf || !inCode))
            line.chop(1);
        return line;
    }
    bool hasLine(qsizetype start) const { return start < m_text.size(); }

    bool m_keepsEmpty;
    bool m_titleDone;
    std::optional<int> m_limit;
    bool m_bodyStarted = false;
    bool m_crlf = false;
    QStringView m_text;
    // Where the line after the one being read starts.
    qsizetype m_next = 0;
    std::vector<int> m_toggles;
    std::optional<Fence> m_fence;
    std::vector<Block> m_blocks;
    // Reused from line to line.
    InlineParser m_inline;
    std::vector<TableRef::Row> m_rows;
    std::vector<QStringView> m_cells;
    std::vector<QStringView> m_nextCells;
    std::vector<TableRef::Alignment> m_alignments;
    std::vector<TableRef::Alignment> m_nextAlignments;
};

void BlockReader::finishFence()
{
    Fence fence = std::move(*m_fence);
    m_fence.reset();
    fence.block.text = AttributedText(std::move(fence.body));
    if (artworkFactory() && (fence.block.language == u"chart" || fence.block.language == u"mermaid")) {
        if (auto artwork = artworkFactory()(fence.block)) {
            add(std::move(*artwork));
            return;
        }
    }
    add(std::move(fence.block));
}

Block &BlockReader::textBlock(BlockKind kind, QStringView raw, int indent)
{
    Block &block = newBlock(kind, indent);
    LineText::readInline(raw, false, m_inline, block.text);
    return block;
}

bool BlockReader::tableAt(QStringView content, int indent)
{
    qsizetype next = m_next;
    if (!hasLine(next) || !tableRowCellViews(content, m_cells))
        return false;
    if (!tableRowCellViews(lineFrom(next, false, next), m_nextCells)
        || !tableAlignments(m_nextCells, m_alignments))
        return false;
    auto readRow = [&](const std::vector<QStringView> &cells) {
        TableRef::Row &row = m_rows.emplace_back();
        row.reserve(cells.size());
        for (QStringView cell : cells) {
            row.emplace_back();
            LineText::readInline(cell, true, m_inline, row.back());
        }
    };
    m_rows.clear();
    readRow(m_cells);
    // Each line's cells are found once: the look-ahead for an alignment row under a row is the
    // next round's row.
    qsizetype rowEnd = next;
    bool nextIsRow = hasLine(next) && tableRowCellViews(lineFrom(next, false, rowEnd), m_cells);
    while (nextIsRow) {
        qsizetype afterEnd = rowEnd;
        const bool afterIsRow = hasLine(rowEnd)
            && tableRowCellViews(lineFrom(rowEnd, false, afterEnd), m_nextCells);
        // A row with an alignment row under it heads the next table.
        if (afterIsRow && tableAlignments(m_nextCells, m_nextAlignments))
            break;
        readRow(m_cells);
        next = rowEnd;
        rowEnd = afterEnd;
        std::swap(m_cells, m_nextCells);
        nextIsRow = afterIsRow;
    }
    m_next = next;
    Block &block = newBlock(BlockKind::table, indent);
    // The rows move into a list of their final size; the scratch list keeps its capacity.
    block.table = TableRef::make(std::vector<TableRef::Row>(std::make_move_iterator(m_rows.begin()),
                                                            std::make_move_iterator(m_rows.end())),
                                 m_alignments);
    return true;
}

bool BlockReader::bodyRule(QStringView content, int indent, qsizetype spaces)
{
    const QChar first = content[0];
    auto textBlock = [&](BlockKind kind, QStringView raw) -> Block & {
        return this->textBlock(kind, raw, indent);
    };

    if (first == u'|' && tableAt(content, indent))
        return true;
    if (first == u'`' || first == u'~') {
        qsizetype run = 0;
        while (run < content.size() && content[run] == first)
            ++run;
        if (run >= 3) {
            qsizetype p = skipSpaces(content, run);
            const qsizetype wordStart = p;
            while (p < content.size() && content[p] != u'`' && !content[p].isSpace())
                ++p;
            const QStringView word = content.mid(wordStart, p - wordStart);
            if (isAllSpace(content.mid(p))) {
                Fence fence;
                fence.fence = content.first(run);
                fence.spaces = spaces;
                fence.block = Block::makeText(BlockKind::code);
                fence.block.indent = indent;
                fence.block.language = decodeLanguage(word);
                m_fence = std::move(fence);
                return true;
            }
        }
    }
    if (first == u'#') {
        qsizetype hashes = 0;
        while (hashes < content.size() && content[hashes] == u'#')
            ++hashes;
        if (hashes <= 6 && hashes < content.size() && content[hashes].isSpace()) {
            const QStringView text = content.mid(skipSpaces(content, hashes));
            if (isDotRun(text)) {
                const BlockKind kind = hashes <= 2   ? BlockKind::heading1
                                       : hashes == 3 ? BlockKind::heading2
                                                     : BlockKind::heading3;
                textBlock(kind, text);
                return true;
            }
        }
    }
    const bool listMark = first == u'-' || first == u'*' || first == u'+';
    if (listMark) {
        // Checklist: mark, white space, "[", one of " xX", "]", then nothing or white space + text.
        const qsizetype p = skipSpaces(content, 1);
        if (p > 1 && p + 2 < content.size() && content[p] == u'['
            && (content[p + 1] == u' ' || content[p + 1] == u'x' || content[p + 1] == u'X')
            && content[p + 2] == u']') {
            const qsizetype after = p + 3;
            const qsizetype textStart = skipSpaces(content, after);
            const QStringView text = content.mid(textStart);
            if (after == content.size() || (textStart > after && isDotRun(text))) {
                textBlock(BlockKind::checklist, text).checked = content[p + 1] != u' ';
                return true;
            }
        }
    }
    if (first == u'*' || first == u'-' || first == u'_') {
        qsizetype marks = 0;
        bool only = true;
        for (QChar c : content) {
            if (c == first)
                ++marks;
            else if (!c.isSpace()) {
                only = false;
                break;
            }
        }
        if (only && marks >= 3) {
            newBlock(BlockKind::divider, indent);
            return true;
        }
    }
    if (listMark) {
        const qsizetype textStart = skipSpaces(content, 1);
        const QStringView text = content.mid(textStart);
        if (content.size() == 1 || (textStart > 1 && isDotRun(text))) {
            textBlock(BlockKind::bullet, text);
            return true;
        }
    }
    if (first.isDigit()) {
        qsizetype p = 0;
        while (p < content.size() && content[p].isDigit())
            ++p;
        if (p < content.size() && (content[p] == u'.' || content[p] == u')')) {
            const qsizetype after = p + 1;
            const qsizetype textStart = skipSpaces(content, after);
            const QStringView text = content.mid(textStart);
            if (after == content.size() || (textStart > after && isDotRun(text))) {
                textBlock(BlockKind::numbered, text);
                return true;
            }
        }
    }
    if (first == u'<' && content.startsWith(u"<details")) {
        qsizetype p = 8;
        const bool open = content.mid(p).startsWith(u" open");
        if (open)
            p += 5;
        if (p < content.size() && content[p] == u'>') {
            p = skipSpaces(content, p + 1);
            if (content.mid(p).startsWith(u"<summary>")) {
                p += 9;
                const qsizetype close = content.lastIndexOf(u"</summary>");
                if (close >= p && isAllSpace(content.mid(close + 10))) {
                    const QStringView text = content.mid(p, close - p);
                    if (isDotRun(text)) {
                        textBlock(BlockKind::toggle, text).isExpanded = open;
                        m_toggles.push_back(indent);
                        return true;
                    }
                }
            }
        }
    }
    if (first == u'>') {
        qsizetype p = 1;
        if (p < content.size() && content[p].isSpace())
            ++p;
        if (isDotRun(content.mid(p))) {
            textBlock(BlockKind::quote, content.mid(p));
            return true;
        }
        // ">" then a line terminator that "\s?" took leaves the rest to be checked as is.
    }
    if (first == u'[') {
        if (auto page = scanPageLink(content)) {
            Block block = Block::makeText(BlockKind::page, page->first);
            block.indent = indent;
            block.pageID = page->second;
            add(std::move(block));
            return true;
        }
        if (auto link = scanLinkTarget(content, 0)) {
            const bool web = link->url.startsWith(u"http://") || link->url.startsWith(u"https://");
            const QStringView rest = link->rest;
            const qsizetype q = skipSpaces(rest, 0);
            if (web && q > 0) {
                const QStringView tail = rest.mid(q);
                if (tail == u"\"bookmark\")" || tail == u"\"bookmark compact\")") {
                    Block block = Block::makeText(BlockKind::bookmark);
                    block.indent = indent;
                    block.bookmark = BookmarkRef{link->url.toString(), link->name,
                                                 tail == u"\"bookmark compact\")"};
                    add(std::move(block));
                    return true;
                }
            }
            if (!link->url.isEmpty() && q > 0 && rest.mid(q) == u"\"file\")") {
                const QUrl url(link->url.toString(), QUrl::StrictMode);
                if (url.isValid()) {
                    Block block = Block::makeText(BlockKind::file);
                    block.indent = indent;
                    block.file = FileRef{link->name, url};
                    add(std::move(block));
                    return true;
                }
                textBlock(BlockKind::paragraph, content);
                return true;
            }
        }
    }
    if (first == u'!' && content.startsWith(u"![")) {
        if (auto link = scanLinkTarget(content, 1); link && !link->url.isEmpty()) {
            // Then optionally white space and a quoted title, then ")".
            QStringView rest = link->rest;
            QStringView title;
            bool ok = false;
            if (rest == u")") {
                ok = true;
            } else {
                const qsizetype q = skipSpaces(rest, 0);
                if (q < rest.size() && rest[q] == u'"' && rest.endsWith(u"\")")
                    && rest.size() - q >= 3) {
                    title = rest.mid(q + 1, rest.size() - q - 3);
                    ok = !title.contains(u'"');
                }
            }
            if (ok) {
                const QUrl url(link->url.toString(), QUrl::StrictMode);
                if (!url.isValid()) {
                    textBlock(BlockKind::paragraph, content);
                    return true;
                }
                const QString scheme = url.scheme().toLower();
                const bool web = scheme.isEmpty() || scheme == u"http" || scheme == u"https";
                Block block = Block::makeText(BlockKind::paragraph);
                block.indent = indent;
                if (youTubeVideoID(url) || (!web && isMovieExtension(url.path()))) {
                    block.kind = BlockKind::video;
                    block.video = VideoRef{link->name, url};
                } else if (!web) {
                    block.kind = BlockKind::image;
                    block.image = ImageRef{link->name, url, title.contains(u"fill")};
                } else {
                    block.text = AttributedText(content.toString());
                }
                add(std::move(block));
                return true;
            }
        }
    }
    textBlock(BlockKind::paragraph, content);
    return true;
}

std::vector<Block> BlockReader::read(const QString &markdown)
{
    m_text = markdown;
    const char16_t *const chars = m_text.utf16();
    const qsizetype n = m_text.size();
    // A text whose every line ends in CR LF takes CR LF as its line end, inside code too; in
    // any other text (the writer's) a CR at the end of a code line is part of the code.
    qsizetype lineEnd = m_text.indexOf(u'\n');
    m_crlf = lineEnd > 0;
    for (; m_crlf && lineEnd >= 0; lineEnd = m_text.indexOf(u'\n', lineEnd + 1))
        m_crlf = lineEnd > 0 && chars[lineEnd - 1] == u'\r';
    // At most one block per line, and the title: growing the list never copies blocks.
    const qsizetype lines = std::count(chars, chars + n, u'\n') + 1;
    m_blocks.reserve(size_t(m_limit ? std::min<qsizetype>(lines, std::max(*m_limit, 0)) : lines) + 1);

    for (qsizetype start = 0; hasLine(start); start = m_next) {
        if (m_limit && qsizetype(m_blocks.size()) >= qsizetype(*m_limit))
            break;
        const QStringView raw = lineFrom(start, m_fence.has_value(), m_next);
        // Leading white space gives the level; a tab counts as four spaces.
        qsizetype lead = 0;
        qsizetype spaces = 0;
        while (lead < raw.size() && (raw[lead] == u' ' || raw[lead] == u'\t')) {
            spaces += raw[lead] == u'\t' ? 4 : 1;
            ++lead;
        }
        const QStringView content = raw.mid(lead);

        if (m_fence) {
            // The closing line may still carry the CR of a CR LF line end.
            const QStringView closing = content.endsWith(u'\r') ? content.chopped(1) : content;
            const QChar fenceChar = m_fence->fence[0];
            if (closing.startsWith(m_fence->fence)
                && std::all_of(closing.begin(), closing.end(), [&](QChar c) { return c == fenceChar; })) {
                finishFence();
                continue;
            }
            qsizetype strip = 0;
            while (strip < m_fence->spaces && strip < raw.size() && raw[strip] == u' ')
                ++strip;
            if (m_fence->hasLines)
                m_fence->body += u'\n';
            m_fence->body += raw.mid(strip);
            m_fence->hasLines = true;
            continue;
        }
        const int floor = floorLevel();
        const qsizetype level = spaces / 4 + ((spaces % 4 >= 2) ? 1 : 0);
        const int indent = level >= 6 ? 6 : std::max(int(level), floor);
        if (content.isEmpty()) {
            if (m_keepsEmpty && m_bodyStarted)
                newBlock(BlockKind::paragraph, floor);
            continue;
        }
        if (content[0] == u'<' && content.startsWith(u"</details>") && isAllSpace(content.mid(10))) {
            if (!m_toggles.empty())
                m_toggles.pop_back();
            continue;
        }
        if (!m_titleDone) {
            m_titleDone = true;
            if (content == u"#" || (content.size() > 1 && content[0] == u'#' && content[1].isSpace())) {
                const QStringView title = content.mid(skipSpaces(content, 1));
                Block block = Block::makeText(BlockKind::title);
                if (isDotRun(title)) {
                    AttributedText styled;
                    LineText::readInline(title, false, m_inline, styled);
                    block.text = AttributedText(styled.string());
                    add(std::move(block));
                    continue;
                }
            }
            add(Block::makeText(BlockKind::title));
        }
        m_bodyStarted = true;
        bodyRule(content, indent, spaces);
    }
    if (m_fence)
        finishFence();
    if (m_keepsEmpty) {
        while (m_blocks.size() >= 3 && m_blocks.back().kind == BlockKind::paragraph
               && m_blocks.back().text.isEmpty())
            m_blocks.pop_back();
    }
    return std::move(m_blocks);
}

} // namespace

std::vector<Block> parseMarkdownBlocks(const QString &markdown, bool keepsEmptyParagraphs,
                                       bool readsTitle, std::optional<int> limit)
{
    BlockReader reader(keepsEmptyParagraphs, readsTitle, limit);
    std::vector<Block> blocks = reader.read(markdown);
    if (readsTitle && (blocks.empty() || blocks.front().kind != BlockKind::title))
        blocks.insert(blocks.begin(), Block::makeText(BlockKind::title));
    return blocks;
}

} // namespace NoteEditor
