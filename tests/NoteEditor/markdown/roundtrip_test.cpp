#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

// Texts chosen to hit every escape of the dialect and of the inline syntax.
const QStringList &nastyPieces()
{
    static const QStringList pieces = {
        QStringLiteral("plain"), QStringLiteral("a b"), QStringLiteral("*"), QStringLiteral("**"),
        QStringLiteral("~~"), QStringLiteral("=="), QStringLiteral("="), QStringLiteral("\\"),
        QStringLiteral("["), QStringLiteral("]"), QStringLiteral("]("), QStringLiteral("("),
        QStringLiteral(")"), QStringLiteral("`"), QStringLiteral("```"), QStringLiteral("<u>"),
        QStringLiteral("</u>"), QStringLiteral("<br>"), QStringLiteral("<mark>"), QStringLiteral("<b>"),
        QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("#"), QStringLiteral("# "),
        QStringLiteral("- "), QStringLiteral("-"), QStringLiteral("--"), QStringLiteral("+ "),
        QStringLiteral("1. "), QStringLiteral("2)"), QStringLiteral("3."), QStringLiteral("|"),
        QStringLiteral("| a |"), QStringLiteral("---"), QStringLiteral("___"), QStringLiteral("!["),
        QStringLiteral("!"), QStringLiteral("&#32;"), QStringLiteral("&#"), QStringLiteral("%20"),
        QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("    "), QStringLiteral(" "),
        QStringLiteral("  "), QStringLiteral("\u2028"), QStringLiteral("\u00e9\u00df"),
        QStringLiteral("\U0001F600"), QStringLiteral("\u00a0"), QStringLiteral("</details>"),
        QStringLiteral("<details>"), QStringLiteral("[x]"), QStringLiteral("[ ] "),
        QStringLiteral("x.textbundle"), QStringLiteral("\"file\""), QStringLiteral("0"),
        QStringLiteral("~~~"), QStringLiteral(":---:"), QStringLiteral("\t"), QStringLiteral("a\tb"),
    };
    return pieces;
}

const QStringList &linkTargets()
{
    static const QStringList urls = {
        QStringLiteral("https://example.com/a b"), QStringLiteral("https://x.org/p(1)"),
        QStringLiteral("https://x.org/%41?q=%zz"), QStringLiteral("https://x.org/a|b"),
        QStringLiteral("mailto:a@b.c"), QStringLiteral("note://ABCDEF01-2345-6789-ABCD-EF0123456789.textbundle"),
        QStringLiteral("https://x.org/)("), QStringLiteral("https://x.org/a\\b"),
        QStringLiteral("https://x.org/\u00e9"), QStringLiteral("https://x.org/a\tb"),
    };
    return urls;
}

// Styled stretches never begin or end with white space: the writer puts markers around the words,
// so white space at the edge of a stretch comes back unstyled by design.
AttributedText withUnstyledEdgeSpaces(const AttributedText &text)
{
    AttributedText out;
    for (const AttributedText::Run &run : text.runs()) {
        QString part = text.string().mid(run.start, run.length);
        if (!run.styles.isEmpty()) {
            while (!part.isEmpty() && part.front().isSpace())
                part.remove(0, 1);
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
        }
        out.append(part, run.styles);
    }
    return out;
}

class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    int pick(int bound) { return int(m_random.bounded(bound)); }
    bool chance(int percent) { return pick(100) < percent; }

    QString piece() { return nastyPieces()[pick(int(nastyPieces().size()))]; }

    QString plain(int maxPieces = 4)
    {
        QString text;
        const int count = pick(maxPieces + 1);
        for (int i = 0; i < count; ++i)
            text += piece();
        return text;
    }

    AttributedText styled()
    {
        AttributedText text;
        const int runs = pick(5);
        for (int i = 0; i < runs; ++i) {
            InlineStyles styles;
            if (chance(40)) {
                styles.bold = chance(50);
                styles.italic = chance(40);
                styles.underline = chance(25);
                styles.strike = chance(25);
                if (chance(20))
                    styles.highlight = highlightColorRawValue(allHighlightColors()[size_t(pick(6))]);
                if (chance(20))
                    styles.link = linkTargets()[pick(int(linkTargets().size()))];
            }
            QString run = plain(3);
            if (!styles.isEmpty()) {
                while (run.startsWith(u' '))
                    run.remove(0, 1);
                while (run.endsWith(u' '))
                    run.chop(1);
                if (run.isEmpty())
                    run = QStringLiteral("w");
            }
            text.append(run, styles);
        }
        return withUnstyledEdgeSpaces(text);
    }

    // Names keep every character, line breaks of every kind included.
    QString name()
    {
        static const QStringList breaks = {
            QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\u2029"),
            QStringLiteral("\u0085"), QStringLiteral("\v"), QStringLiteral("\\&#10;"),
        };
        QString text = plain(3);
        if (chance(30))
            text.insert(pick(int(text.size()) + 1), breaks[pick(int(breaks.size()))]);
        return text;
    }

    QUrl fileUrl(const QString &suffix)
    {
        return QUrl::fromLocalFile(QStringLiteral("/tmp/") + QString::number(pick(1000))
                                   + (chance(50) ? QStringLiteral(" (a)%>#") : QString()) + suffix);
    }

    QString code()
    {
        static const QStringList lines = {
            QStringLiteral("int x = 1;"), QStringLiteral("  ```"), QStringLiteral("````"),
            QStringLiteral("\tindented"), QStringLiteral(""), QStringLiteral("    four"),
            QStringLiteral("~~~"), QStringLiteral("</details>"), QStringLiteral("| a | b |"),
            QStringLiteral("# not a heading"), QStringLiteral("  "), QStringLiteral("ends in CR\r"),
            QStringLiteral("\r"), QStringLiteral("a\tb\t"),
        };
        QStringList out;
        const int count = pick(4);
        for (int i = 0; i < count; ++i)
            out.append(lines[pick(int(lines.size()))]);
        return out.join(u'\n');
    }

    std::vector<Block> blocks()
    {
        std::vector<Block> list;
        Block title = Block::makeText(BlockKind::title, plain(3).simplified());
        list.push_back(title);
        const int count = 1 + pick(8);
        int previousIndent = 0;
        for (int i = 0; i < count; ++i) {
            const BlockKind kind = allBlockKinds()[size_t(1 + pick(19))];
            Block block = Block::makeText(kind);
            block.indent = std::clamp(previousIndent + pick(3) - 1, 0, 6);
            switch (kind) {
            case BlockKind::title:
                break;
            case BlockKind::paragraph:
            case BlockKind::heading1:
            case BlockKind::heading2:
            case BlockKind::heading3:
            case BlockKind::bullet:
            case BlockKind::numbered:
            case BlockKind::quote:
                block.text = styled();
                break;
            case BlockKind::checklist:
                block.text = styled();
                block.checked = chance(50);
                break;
            case BlockKind::toggle:
                block.text = styled();
                block.isExpanded = chance(50);
                break;
            case BlockKind::code: {
                static const QStringList languages = {QString(), QStringLiteral("swift"),
                                                      QStringLiteral("c sharp"), QStringLiteral("a`b"),
                                                      QStringLiteral("50%"), QStringLiteral("c++")};
                block.text = AttributedText(code());
                block.language = languages[pick(int(languages.size()))];
                break;
            }
            case BlockKind::divider:
                break;
            case BlockKind::image:
                block.image = ImageRef{name(), fileUrl(QStringLiteral(".png")), chance(50)};
                break;
            case BlockKind::video:
                block.video = chance(50)
                    ? VideoRef{name(), fileUrl(QStringLiteral(".mov"))}
                    : VideoRef{name(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"))};
                break;
            case BlockKind::file:
                block.file = FileRef{name(), fileUrl(chance(50) ? QStringLiteral(".pdf") : QString())};
                break;
            case BlockKind::bookmark:
                block.bookmark = BookmarkRef{chance(50) ? QStringLiteral("https://x.org/a)b")
                                                        : QStringLiteral("http://example.com/"),
                                             name(), chance(50)};
                break;
            case BlockKind::page: {
                QString text = name();
                if (text.isEmpty())
                    text = QStringLiteral("Untitled");
                block.text = AttributedText(text);
                block.pageID = QUuid::createUuid();
                break;
            }
            case BlockKind::table: {
                std::vector<TableRef::Row> rows;
                const int rowCount = 1 + pick(3);
                const int columns = 1 + pick(3);
                for (int r = 0; r < rowCount; ++r) {
                    TableRef::Row row;
                    for (int c = 0; c < columns; ++c)
                        row.push_back(styled());
                    rows.push_back(row);
                }
                std::vector<TableRef::Alignment> alignments;
                for (int c = 0; c < columns; ++c)
                    alignments.push_back(TableRef::Alignment(pick(4)));
                block.table = TableRef::make(rows, alignments);
                break;
            }
            case BlockKind::chart:
                block.chart = ChartRef::fromSource(
                    QStringLiteral("{\"type\": \"bar\", \"values\": [%1]}").arg(pick(100)));
                break;
            case BlockKind::diagram:
                block.diagram = DiagramRef{QStringLiteral("graph TD\n  A --> B")};
                break;
            }
            if (kind == BlockKind::paragraph && block.text.isEmpty() && chance(50))
                block.text = AttributedText(QStringLiteral("p"));
            previousIndent = block.indent;
            list.push_back(block);
        }
        return list;
    }

private:
    QRandomGenerator m_random;
};

// What reading gives back by design: empty paragraphs sit at the level the reader's open
// toggles allow and are dropped before the first body block and at the end; every line break
// character becomes U+2028.
std::vector<Block> expectedAfterRoundTrip(std::vector<Block> blocks)
{
    std::vector<int> toggles;
    bool bodyStarted = false;
    std::vector<Block> out;
    for (Block block : blocks) {
        while (!toggles.empty() && (block.kind == BlockKind::title || toggles.back() >= block.indent))
            toggles.pop_back();
        const bool emptyParagraph = block.kind == BlockKind::paragraph && block.text.isEmpty();
        if (emptyParagraph) {
            if (!bodyStarted)
                continue;
            block.indent = toggles.empty() ? 0 : std::min(toggles.back() + 1, 6);
        } else if (block.kind != BlockKind::title) {
            bodyStarted = true;
        }
        if (block.kind == BlockKind::toggle)
            toggles.push_back(block.indent);
        out.push_back(block);
    }
    while (out.size() >= 3 && out.back().kind == BlockKind::paragraph && out.back().text.isEmpty())
        out.pop_back();
    return out;
}

QString describe(const std::vector<Block> &blocks)
{
    QStringList lines;
    for (const Block &block : blocks) {
        QString line = QStringLiteral("kind=%1 indent=%2 text=\"%3\"")
                           .arg(int(block.kind))
                           .arg(block.indent)
                           .arg(block.text.string());
        for (const auto &run : block.text.runs()) {
            if (!run.styles.isEmpty())
                line += QStringLiteral(" [%1+%2 b%3 i%4 u%5 s%6 h=%7 l=%8]")
                            .arg(run.start)
                            .arg(run.length)
                            .arg(run.styles.bold)
                            .arg(run.styles.italic)
                            .arg(run.styles.underline)
                            .arg(run.styles.strike)
                            .arg(run.styles.highlight.value_or(QString()))
                            .arg(run.styles.link.value_or(QString()));
        }
        if (block.table)
            line += QStringLiteral(" table %1x%2").arg(block.table->rows.size()).arg(block.table->columnCount());
        lines.append(line);
    }
    return lines.join(u'\n');
}

// The blocks compared without ids; an empty optional when they match, else why not.
std::optional<QString> roundTripMismatch(const std::vector<Block> &blocks)
{
    const QString markdown = markdownForBlocks(blocks, true);
    const std::vector<Block> back = parseMarkdownBlocks(markdown, true, true);
    const std::vector<Block> expected = expectedAfterRoundTrip(blocks);
    bool same = back.size() == expected.size();
    for (size_t i = 0; same && i < back.size(); ++i)
        same = equalsIgnoringID(back[i], expected[i]);
    if (same)
        return std::nullopt;
    return QStringLiteral("markdown:\n%1\nexpected:\n%2\nread:\n%3")
        .arg(markdown, describe(expected), describe(back));
}

// Drops blocks, runs and cells while the list still fails, so the report shows a small case.
std::vector<Block> shrink(std::vector<Block> blocks)
{
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 1; i < blocks.size(); ++i) {
            std::vector<Block> fewer = blocks;
            fewer.erase(fewer.begin() + qsizetype(i));
            if (roundTripMismatch(fewer)) {
                blocks = fewer;
                progress = true;
                break;
            }
        }
        for (size_t i = 0; !progress && i < blocks.size(); ++i) {
            const AttributedText &text = blocks[i].text;
            for (qsizetype cut = 0; cut < text.length(); ++cut) {
                std::vector<Block> smaller = blocks;
                smaller[i].text = text.mid(0, cut);
                smaller[i].text.append(text.mid(cut + 1));
                smaller[i].text = withUnstyledEdgeSpaces(smaller[i].text);
                if (roundTripMismatch(smaller)) {
                    blocks = smaller;
                    progress = true;
                    break;
                }
            }
        }
    }
    return blocks;
}

class ArtworkFactoryScope
{
public:
    ArtworkFactoryScope()
    {
        setArtworkBlockFactory([](const Block &code) -> std::optional<Block> {
            Block block = code;
            block.text = AttributedText();
            block.language.clear();
            if (code.language == u"chart") {
                ChartRef chart = ChartRef::fromSource(code.text.string());
                if (!chart.spec)
                    return std::nullopt;
                block.kind = BlockKind::chart;
                block.chart = chart;
                return block;
            }
            block.kind = BlockKind::diagram;
            block.diagram = DiagramRef{code.text.string()};
            return block;
        });
    }
    ~ArtworkFactoryScope() { setArtworkBlockFactory({}); }
};

} // namespace

TEST(NoteMarkdownRoundTrip, GeneratedBlockListsReadBackAsWritten)
{
    ArtworkFactoryScope artwork;
    for (quint32 seed = 1; seed <= 10000; ++seed) {
        Generator generator(seed);
        const std::vector<Block> blocks = generator.blocks();
        if (auto mismatch = roundTripMismatch(blocks)) {
            const std::vector<Block> minimal = shrink(blocks);
            FAIL() << "seed " << seed << "\nminimal failing list:\n"
                   << roundTripMismatch(minimal).value_or(*mismatch).toStdString();
        }
    }
}

TEST(NoteMarkdownRoundTrip, WrittenFormOfReadBlocksIsStable)
{
    ArtworkFactoryScope artwork;
    for (quint32 seed = 5000; seed < 5500; ++seed) {
        Generator generator(seed);
        const QString first = markdownForBlocks(generator.blocks(), true);
        const QString once = markdownForBlocks(parseMarkdownBlocks(first, true, true), true);
        const QString twice = markdownForBlocks(parseMarkdownBlocks(once, true, true), true);
        ASSERT_EQ(once.toStdString(), twice.toStdString()) << "seed " << seed;
    }
}
