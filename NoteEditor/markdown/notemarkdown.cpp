#include "NoteEditor/markdown/notemarkdown.h"

#include "NoteEditor/markdown/inlinemarkdown.h"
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

QString indentPrefix(int indent)
{
    return QString(std::max(indent, 0) * 4, u' ');
}

// Names and titles inside link forms: "[", "]" and the backslash that escapes them.
QString escapeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'[' || c == u']' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString unescapeName(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'\\' && i + 1 < name.size()
            && (name[i + 1] == u'[' || name[i + 1] == u']' || name[i + 1] == u'\\')) {
            out += name[i + 1];
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The absolute form of a URL with ")" kept: inside "<" and ">" the reader takes it whole.
QString urlText(const std::optional<QUrl> &url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

// Language words with white space, backticks or "%" are percent-encoded so the fence still opens.
QString encodeLanguage(const QString &language)
{
    QString out;
    for (QChar c : language) {
        if (c.isSpace() || c == u'`' || c == u'%' || c.category() == QChar::Other_Control) {
            for (char byte : QString(c).toUtf8())
                out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QChar(u'0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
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

void codeFenceLines(const QString &source, const QString &language, const QString &prefix,
                    QStringList &lines)
{
    const QStringList sourceLines = source.split(u'\n');
    qsizetype longest = 0;
    for (const QString &line : sourceLines) {
        qsizetype p = 0;
        while (p < line.size() && (line[p] == u' ' || line[p] == u'\t'))
            ++p;
        qsizetype count = 0;
        while (p + count < line.size() && line[p + count] == u'`')
            ++count;
        longest = std::max(longest, count);
    }
    const QString fence(std::max<qsizetype>(3, longest + 1), u'`');
    lines.append(prefix + fence + encodeLanguage(language));
    for (const QString &line : sourceLines)
        lines.append(line.isEmpty() ? QString() : prefix + line);
    lines.append(prefix + fence);
}

// The inline text of a block that follows a marker the reader trims after.
QString markedText(const AttributedText &text)
{
    return LineText::protectEdges(InlineMarkdown::write(text), false);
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
    if (inlineText.isEmpty())
        return inlineText;
    const QChar first = inlineText[0];
    if (first.isSpace() || inlineText.startsWith(u"&#"))
        return LineText::protectEdges(inlineText, false);
    if (first == u'#' || first == u'>' || first == u'-' || first == u'+' || first == u'|'
        || inlineText.startsWith(u"!["))
        return u'\\' + inlineText;
    qsizetype digits = 0;
    while (digits < inlineText.size() && inlineText[digits].isDigit())
        ++digits;
    if (digits > 0 && digits < inlineText.size()
        && (inlineText[digits] == u'.' || inlineText[digits] == u')')
        && (digits + 1 == inlineText.size() || inlineText[digits + 1].isSpace())) {
        QString out = inlineText;
        out.insert(digits, u'\\');
        return out;
    }
    // Three or more "_" and nothing else but white space would read as a divider.
    if (first == u'_' && inlineText.count(u'_') >= 3
        && std::all_of(inlineText.begin(), inlineText.end(),
                       [](QChar c) { return c == u'_' || c.isSpace(); }))
        return u'\\' + inlineText;
    return inlineText;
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
    for (const Block &block : blocks)
        items.emplace_back(block.kind, block.indent);
    const std::vector<std::optional<int>> numbers = listItemNumbers(items);

    QStringList lines;
    std::vector<int> toggles;
    auto closeToggle = [&] {
        lines.append(indentPrefix(toggles.back()) + QStringLiteral("</details>"));
        toggles.pop_back();
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        while (!toggles.empty() && (block.kind == BlockKind::title || toggles.back() >= block.indent))
            closeToggle();
        const QString prefix = block.kind == BlockKind::title ? QString() : indentPrefix(block.indent);
        switch (block.kind) {
        case BlockKind::title:
            if (includesTitle)
                lines.append(QStringLiteral("# ") + markedText(block.text));
            break;
        case BlockKind::paragraph:
            lines.append(prefix + escapeParagraphStart(InlineMarkdown::write(block.text)));
            break;
        case BlockKind::heading1:
            lines.append(prefix + QStringLiteral("## ") + markedText(block.text));
            break;
        case BlockKind::heading2:
            lines.append(prefix + QStringLiteral("### ") + markedText(block.text));
            break;
        case BlockKind::heading3:
            lines.append(prefix + QStringLiteral("#### ") + markedText(block.text));
            break;
        case BlockKind::bullet: {
            QString text = markedText(block.text);
            // "- -" and "- --" would read as dividers.
            if (text.startsWith(u'-'))
                text.prepend(u'\\');
            lines.append(prefix + QStringLiteral("- ") + text);
            break;
        }
        case BlockKind::numbered:
            lines.append(prefix + QString::number(numbers[i].value_or(1)) + QStringLiteral(". ")
                         + markedText(block.text));
            break;
        case BlockKind::checklist:
            lines.append(prefix + (block.checked ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "))
                         + markedText(block.text));
            break;
        case BlockKind::toggle:
            lines.append(prefix
                         + (block.isExpanded ? QStringLiteral("<details open><summary>")
                                             : QStringLiteral("<details><summary>"))
                         + markedText(block.text) + QStringLiteral("</summary>"));
            toggles.push_back(block.indent);
            break;
        case BlockKind::quote:
            lines.append(prefix + QStringLiteral("> ") + markedText(block.text));
            break;
        case BlockKind::code:
            codeFenceLines(block.text.string(), block.language, prefix, lines);
            break;
        case BlockKind::divider:
            lines.append(prefix + QStringLiteral("***"));
            break;
        case BlockKind::image: {
            const QString name = block.image ? escapeName(block.image->name) : QString();
            const QString url = block.image ? urlText(block.image->url) : QString();
            const bool fill = block.image && block.image->isFilled;
            lines.append(prefix + QStringLiteral("![") + name + QStringLiteral("](<") + url + u'>'
                         + (fill ? QStringLiteral(" \"fill\"") : QString()) + u')');
            break;
        }
        case BlockKind::video: {
            const QString name = block.video ? escapeName(block.video->name) : QString();
            const QString url = block.video ? urlText(block.video->url) : QString();
            lines.append(prefix + QStringLiteral("![") + name + QStringLiteral("](<") + url
                         + QStringLiteral(">)"));
            break;
        }
        case BlockKind::file: {
            const QString name = block.file ? escapeName(block.file->name) : QStringLiteral("File");
            const QString url = block.file ? urlText(block.file->url) : QString();
            lines.append(prefix + u'[' + name + QStringLiteral("](<") + url
                         + QStringLiteral("> \"file\")"));
            break;
        }
        case BlockKind::bookmark: {
            const QString title = block.bookmark ? escapeName(block.bookmark->title) : QString();
            const QString url = block.bookmark ? block.bookmark->url : QString();
            const bool compact = block.bookmark && block.bookmark->isCompact;
            lines.append(prefix + u'[' + title + QStringLiteral("](<") + url
                         + (compact ? QStringLiteral("> \"bookmark compact\")")
                                    : QStringLiteral("> \"bookmark\")")));
            break;
        }
        case BlockKind::page: {
            const QString plain = block.text.string();
            const QString id = block.pageID ? block.pageID->toString(QUuid::WithoutBraces).toUpper()
                                            : QString();
            lines.append(prefix + u'[' + escapeName(plain.isEmpty() ? QStringLiteral("Untitled") : plain)
                         + QStringLiteral("](") + id + QStringLiteral(".textbundle)"));
            break;
        }
        case BlockKind::table:
            lines.append(tableLines(block.table, prefix));
            break;
        case BlockKind::chart:
            codeFenceLines(block.chart ? block.chart->source : QString(), QStringLiteral("chart"),
                           prefix, lines);
            break;
        case BlockKind::diagram:
            codeFenceLines(block.diagram ? block.diagram->source : QString(),
                           QStringLiteral("mermaid"), prefix, lines);
            break;
        }
    }
    while (!toggles.empty())
        closeToggle();
    return lines.join(u'\n') + u'\n';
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
        QString fence;
        qsizetype spaces = 0;
        Block block;
        QStringList lines;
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
    bool bodyRule(QStringView content, int indent, qsizetype spaces);
    std::optional<Block> tableAt(QStringView content, int indent);
    static QString expandTabs(QStringView line);

    bool m_keepsEmpty;
    bool m_titleDone;
    std::optional<int> m_limit;
    bool m_bodyStarted = false;
    QList<QStringView> m_lines;
    qsizetype m_index = 0;
    std::vector<int> m_toggles;
    std::optional<Fence> m_fence;
    std::vector<Block> m_blocks;
};

QString BlockReader::expandTabs(QStringView line)
{
    QString out = line.toString();
    if (out.contains(u'\t'))
        out.replace(u'\t', QStringLiteral("    "));
    return out;
}

void BlockReader::finishFence()
{
    Fence fence = std::move(*m_fence);
    m_fence.reset();
    fence.block.text = AttributedText(fence.lines.join(u'\n'));
    if (artworkFactory() && (fence.block.language == u"chart" || fence.block.language == u"mermaid")) {
        if (auto artwork = artworkFactory()(fence.block)) {
            add(std::move(*artwork));
            return;
        }
    }
    add(std::move(fence.block));
}

std::optional<Block> BlockReader::tableAt(QStringView content, int indent)
{
    auto header = tableRowCells(content);
    if (!header || m_index + 1 >= m_lines.size())
        return std::nullopt;
    auto alignments = tableAlignmentRow(expandTabs(m_lines[m_index + 1]));
    if (!alignments)
        return std::nullopt;
    std::vector<QStringList> rows{*header};
    qsizetype next = m_index + 2;
    while (next < m_lines.size()) {
        const QString line = expandTabs(m_lines[next]);
        auto cells = tableRowCells(line);
        if (!cells)
            break;
        // A row with an alignment row under it heads the next table.
        if (next + 1 < m_lines.size() && tableAlignmentRow(expandTabs(m_lines[next + 1])))
            break;
        rows.push_back(*cells);
        ++next;
    }
    m_index = next - 1;
    Block block = Block::makeText(BlockKind::table);
    block.indent = indent;
    block.table = TableRef::make(tableCellTexts(rows), std::move(*alignments));
    return block;
}

bool BlockReader::bodyRule(QStringView content, int indent, qsizetype spaces)
{
    const QChar first = content[0];
    auto textBlock = [&](BlockKind kind, QStringView raw) {
        Block block = Block::makeText(kind);
        block.text = LineText::readInline(raw, false);
        block.indent = indent;
        return block;
    };

    if (first == u'|') {
        if (auto table = tableAt(content, indent)) {
            add(std::move(*table));
            return true;
        }
    }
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
                fence.fence = content.first(run).toString();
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
                add(textBlock(kind, text));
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
                Block block = textBlock(BlockKind::checklist, text);
                block.checked = content[p + 1] != u' ';
                add(std::move(block));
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
            Block block = Block::makeText(BlockKind::divider);
            block.indent = indent;
            add(std::move(block));
            return true;
        }
    }
    if (listMark) {
        const qsizetype textStart = skipSpaces(content, 1);
        const QStringView text = content.mid(textStart);
        if (content.size() == 1 || (textStart > 1 && isDotRun(text))) {
            add(textBlock(BlockKind::bullet, text));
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
                add(textBlock(BlockKind::numbered, text));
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
                        Block block = textBlock(BlockKind::toggle, text);
                        block.isExpanded = open;
                        add(std::move(block));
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
            add(textBlock(BlockKind::quote, content.mid(p)));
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
                add(textBlock(BlockKind::paragraph, content));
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
                    add(textBlock(BlockKind::paragraph, content));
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
    add(textBlock(BlockKind::paragraph, content));
    return true;
}

std::vector<Block> BlockReader::read(const QString &markdown)
{
    QStringView text(markdown);
    QString normalised;
    if (markdown.contains(u"\r\n")) {
        normalised = markdown;
        normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text = normalised;
    }
    m_lines = text.split(u'\n');
    if (!m_lines.empty() && m_lines.back().isEmpty())
        m_lines.pop_back();
    // At most one block per line, and the title: growing the list never copies blocks.
    m_blocks.reserve(size_t(m_lines.size()) + 1);

    for (m_index = 0; m_index < m_lines.size(); ++m_index) {
        if (m_limit && qsizetype(m_blocks.size()) >= qsizetype(*m_limit))
            break;
        const QStringView raw = m_lines[m_index];
        QString expandedStorage;
        QStringView expanded = raw;
        if (raw.contains(u'\t')) {
            expandedStorage = expandTabs(raw);
            expanded = expandedStorage;
        }
        qsizetype spaces = 0;
        while (spaces < expanded.size() && expanded[spaces] == u' ')
            ++spaces;
        const QStringView content = expanded.mid(spaces);
        const int floor = floorLevel();
        const qsizetype level = spaces / 4 + ((spaces % 4 >= 2) ? 1 : 0);
        const int indent = level >= 6 ? 6 : std::max(int(level), floor);

        if (m_fence) {
            const QChar fenceChar = m_fence->fence[0];
            if (content.startsWith(m_fence->fence)
                && std::all_of(content.begin(), content.end(), [&](QChar c) { return c == fenceChar; })) {
                finishFence();
                continue;
            }
            qsizetype strip = 0;
            while (strip < m_fence->spaces && strip < raw.size() && raw[strip] == u' ')
                ++strip;
            m_fence->lines.append(raw.mid(strip).toString());
            continue;
        }
        if (content.isEmpty()) {
            if (m_keepsEmpty && m_bodyStarted) {
                Block block = Block::makeText(BlockKind::paragraph);
                block.indent = floor;
                add(std::move(block));
            }
            continue;
        }
        if (content.startsWith(u"</details>") && isAllSpace(content.mid(10))) {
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
                    block.text = AttributedText(LineText::readInline(title, false).string());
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
