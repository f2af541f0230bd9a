#include "NoteEditor/markdown/markdowntable.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

Block block(BlockKind kind, const char *text = "", int indent = 0)
{
    Block b = Block::makeText(kind, QString::fromUtf8(text));
    b.indent = indent;
    return b;
}

QString kinds(const std::vector<Block> &blocks)
{
    QStringList out;
    for (const Block &b : blocks)
        out.append(QStringLiteral("%1@%2:%3").arg(int(b.kind)).arg(b.indent).arg(b.text.string()));
    return out.join(u'|');
}

QString md(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(NoteMarkdownWriter, TitleIsWrittenOnlyWhenAsked)
{
    const std::vector<Block> blocks = {block(BlockKind::title, "Plan"), block(BlockKind::paragraph, "x")};
    EXPECT_EQ(markdownForBlocks(blocks, true), md("# Plan\nx\n"));
    EXPECT_EQ(markdownForBlocks(blocks, false), md("x\n"));
}

TEST(NoteMarkdownWriter, AStoredBodyEndsWithOneLineFeed)
{
    struct Case
    {
        std::vector<Block> blocks;
        bool includesTitle;
        const char *written;
    };
    const Case cases[] = {
        {{block(BlockKind::title, "Plan"), block(BlockKind::paragraph)}, true, "# Plan\n"},
        {{block(BlockKind::title, "Plan"), block(BlockKind::paragraph, "x"), block(BlockKind::paragraph),
          block(BlockKind::paragraph)},
         true, "# Plan\nx\n"},
        {{block(BlockKind::title, "Plan"), block(BlockKind::paragraph), block(BlockKind::paragraph, "x")}, true,
         "# Plan\n\nx\n"},
        // Copied blocks keep their empty paragraphs: a paste reads them back.
        {{block(BlockKind::paragraph, "x"), block(BlockKind::paragraph)}, false, "x\n\n"},
    };
    for (const Case &c : cases) {
        const QString written = markdownForBlocks(c.blocks, c.includesTitle);
        EXPECT_EQ(written.toStdString(), c.written);
        // Reading the stored body back gives the blocks that carry something.
        if (c.includesTitle) {
            EXPECT_EQ(kinds(parseMarkdownBlocks(written, true, true)),
                      kinds(parseMarkdownBlocks(written + u'\n', true, true)));
        }
    }
}

TEST(NoteMarkdownWriter, BlockForms)
{
    Block checked = block(BlockKind::checklist, "done");
    checked.checked = true;
    Block code = block(BlockKind::code, "a\n  ```\n\nb", 1);
    code.language = QStringLiteral("swift");
    Block image = block(BlockKind::image);
    image.image = ImageRef{QStringLiteral("a[1]"), QUrl(QStringLiteral("file:///tmp/a b.png")), true};
    Block emptyImage = block(BlockKind::image);
    Block file = block(BlockKind::file);
    file.file = FileRef{QStringLiteral("doc"), QUrl(QStringLiteral("file:///tmp/d.pdf"))};
    Block bookmark = block(BlockKind::bookmark);
    bookmark.bookmark = BookmarkRef{QStringLiteral("https://x.org"), QStringLiteral("X"), true};
    Block page = block(BlockKind::page);
    page.pageID = QUuid(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
    const std::vector<Block> blocks = {
        block(BlockKind::heading1, "h1"), block(BlockKind::heading2, "h2"),
        block(BlockKind::heading3, "h3"), block(BlockKind::bullet, "b"), checked,
        block(BlockKind::quote, "q"), code, block(BlockKind::divider), image, emptyImage, file,
        bookmark, page,
    };
    EXPECT_EQ(markdownForBlocks(blocks, false).toStdString(),
              "## h1\n### h2\n#### h3\n- b\n- [x] done\n> q\n"
              "    ````swift\n    a\n      ```\n\n    b\n    ````\n***\n"
              "![a\\[1\\]](<file:///tmp/a%20b.png> \"fill\")\n![](<>)\n"
              "[doc](<file:///tmp/d.pdf> \"file\")\n[X](<https://x.org> \"bookmark compact\")\n"
              "[Untitled](0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.textbundle)\n");
}

TEST(NoteMarkdownWriter, ParagraphStartsAreEscaped)
{
    struct Case { const char *text; const char *written; };
    const Case cases[] = {
        {"- x", "\\- x"}, {"2) x", "2\\) x"}, {"3.", "3\\."}, {"# a", "\\# a"}, {"> a", "\\> a"},
        {"+ a", "\\+ a"}, {"| a |", "\\| a |"}, {"___", "\\___"}, {"    code", "&#32;   code"},
        {"  two", "&#32; two"}, {"&#32;", "\\&#32;"}, {"3.5 apples", "3.5 apples"},
    };
    for (const Case &c : cases) {
        const QString written = markdownForBlocks({block(BlockKind::paragraph, c.text)}, false);
        EXPECT_EQ(written.toStdString(), std::string(c.written) + "\n");
        const auto back = parseMarkdownBlocks(written, false, false);
        ASSERT_EQ(back.size(), 1u) << c.text;
        EXPECT_EQ(back[0].kind, BlockKind::paragraph) << c.text;
        EXPECT_EQ(back[0].text.string().toStdString(), c.text);
    }
}

TEST(NoteMarkdownWriter, ParagraphsThatStartWithALinkStayParagraphs)
{
    // Found by fuzzing: a link address in angle brackets followed by a quoted "file" read back as
    // a file block.
    const char *urls[] = {"<e-a b", "<e-a b)>", "<https://x.org>", "ABCDEF01-2345-6789-ABCD-EF0123456789.textbundle"};
    for (const char *url : urls) {
        for (const char *tail : {"> \"file\")", " \"bookmark\")", ""}) {
            Block paragraph = block(BlockKind::paragraph);
            paragraph.text.append(md("f"), [&] {
                InlineStyles s;
                s.link = md(url);
                return s;
            }());
            paragraph.text.append(md(tail));
            const auto back = parseMarkdownBlocks(markdownForBlocks({paragraph}, false), false, false);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_TRUE(equalsIgnoringID(back[0], paragraph)) << url << tail;
        }
    }
}

TEST(NoteMarkdownWriter, ListNumbersContinueAndRestart)
{
    using Item = std::pair<BlockKind, int>;
    const std::vector<Item> items = {
        {BlockKind::numbered, 0}, {BlockKind::numbered, 0}, {BlockKind::bullet, 1},
        {BlockKind::numbered, 0}, {BlockKind::numbered, 1}, {BlockKind::numbered, 0},
        {BlockKind::paragraph, 0}, {BlockKind::numbered, 0},
    };
    const std::vector<std::optional<int>> expected = {1, 2, std::nullopt, 3, 1, 4, std::nullopt, 1};
    EXPECT_EQ(listItemNumbers(items), expected);
}

TEST(NoteMarkdownWriter, TogglesCloseAtTheirOwnIndentation)
{
    Block outer = block(BlockKind::toggle, "outer");
    outer.isExpanded = true;
    const std::vector<Block> blocks = {outer, block(BlockKind::toggle, "inner", 1),
                                       block(BlockKind::paragraph, "deep", 2),
                                       block(BlockKind::paragraph, "child", 1),
                                       block(BlockKind::paragraph, "after")};
    EXPECT_EQ(markdownForBlocks(blocks, false).toStdString(),
              "<details open><summary>outer</summary>\n    <details><summary>inner</summary>\n"
              "        deep\n    </details>\n    child\n</details>\nafter\n");
}

TEST(NoteMarkdownReader, Lines)
{
    struct Case { const char *markdown; bool keeps; bool title; const char *expected; };
    const Case cases[] = {
        {"# Plan\n\nx\n", true, true, "0@0:Plan|1@0:x"},
        {"x\n\ny\n\n\n", true, true, "0@0:|1@0:x|1@0:|1@0:y"},
        {"Notes\n", true, true, "0@0:|1@0:Notes"},
        {"#\n", true, true, "0@0:"},
        {"## Plan\n", true, true, "0@0:|2@0:Plan"},
        {"# a\n## a\n### a\n#### a\n###### a\n####### a\n", false, false,
         "2@0:a|2@0:a|3@0:a|4@0:a|4@0:a|1@0:####### a"},
        {"* a\n+ b\n1) c\n---\n- - -\n_ _ _\n~~~\nx\n~~~\n", false, false,
         "5@0:a|5@0:b|6@0:c|11@0:|11@0:|11@0:|10@0:x"},
        {"  a\n   b\n a\n      c\n\tt\n", false, false, "1@1:a|1@1:b|1@0:a|1@2:c|1@1:t"},
        {"<details><summary>t</summary>\nchild\n</details>\nout\n", false, false,
         "8@0:t|1@1:child|1@0:out"},
        {"```\n  ```  \n```\n", false, false, "10@0:  ```  "},
        {"- [X] a\n- [ ]\n- [y] b\n", false, false, "7@0:a|7@0:|5@0:[y] b"},
        {"> \n>quote\n", false, false, "9@0:|9@0:quote"},
        {"a\r\nb\r\n", false, false, "1@0:a|1@0:b"},
        {"        ```\n        code\n        ```\n", false, false, "10@2:code"},
        {"                            deep\n", false, false, "1@6:deep"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kinds(parseMarkdownBlocks(md(c.markdown), c.keeps, c.title)).toStdString(), c.expected)
            << c.markdown;
}

TEST(NoteMarkdownReader, LinkForms)
{
    const QString id = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    for (const QString &line : {QStringLiteral("[T](<%1.textbundle>)").arg(id),
                                QStringLiteral("[T](../%1.textbundle/text.md)").arg(id),
                                QStringLiteral("[T](%1.textbundle)").arg(id)}) {
        const auto blocks = parseMarkdownBlocks(line, false, false);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].kind, BlockKind::page) << line.toStdString();
        EXPECT_EQ(blocks[0].pageID, QUuid::fromString(id));
        EXPECT_EQ(blocks[0].text.string(), QStringLiteral("T"));
    }
    // 36 characters of hex digits and dashes that are no UUID.
    const auto notPage = parseMarkdownBlocks(QStringLiteral("[T](0F1E2D3C4-B5A-6978-8796-A5B4C3D2E1F0.textbundle)"),
                                             false, false);
    EXPECT_NE(notPage[0].kind, BlockKind::page);

    const auto filled = parseMarkdownBlocks(md("![p](<file:///tmp/p.png> \"fill\")"), false, false);
    ASSERT_EQ(filled[0].kind, BlockKind::image);
    EXPECT_TRUE(filled[0].image->isFilled);
    EXPECT_EQ(filled[0].image->url, QUrl(QStringLiteral("file:///tmp/p.png")));
    EXPECT_EQ(parseMarkdownBlocks(md("![m](file:///tmp/m.mov)"), false, false)[0].kind, BlockKind::video);
    EXPECT_EQ(parseMarkdownBlocks(md("![y](https://youtu.be/dQw4w9WgXcQ)"), false, false)[0].kind,
              BlockKind::video);
    const auto web = parseMarkdownBlocks(md("![w](https://x.org/w.png)"), false, false);
    EXPECT_EQ(web[0].kind, BlockKind::paragraph);
    EXPECT_EQ(web[0].text, AttributedText(md("![w](https://x.org/w.png)")));

    const auto bookmark = parseMarkdownBlocks(md("[Site \\] x](<https://x.org/a> \"bookmark\")"), false, false);
    ASSERT_EQ(bookmark[0].kind, BlockKind::bookmark);
    EXPECT_EQ(bookmark[0].bookmark, (BookmarkRef{md("https://x.org/a"), md("Site ] x"), false}));
    const auto file = parseMarkdownBlocks(md("[f](<file:///tmp/f.txt> \"file\")"), false, false);
    ASSERT_EQ(file[0].kind, BlockKind::file);
    EXPECT_EQ(file[0].file->name, md("f"));
}

TEST(NoteMarkdownReader, LimitStopsReadingButFinishesAnOpenFence)
{
    QString text = QStringLiteral("# T\n");
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("p%1\n").arg(i);
    const auto blocks = parseMarkdownBlocks(text, true, true, 40);
    EXPECT_EQ(blocks.size(), 40u);
    EXPECT_EQ(blocks.back().text.string(), QStringLiteral("p38"));

    const auto fenced = parseMarkdownBlocks(md("# T\n```\na\nb\n"), true, true, 2);
    ASSERT_EQ(fenced.size(), 2u);
    EXPECT_EQ(fenced[1].text.string(), md("a\nb"));
}

TEST(NoteMarkdownReader, ArtworkFencesGoThroughTheFactory)
{
    Block fenceSeen;
    setArtworkBlockFactory([&](const Block &code) -> std::optional<Block> {
        fenceSeen = code;
        if (code.text.string() == u"refused")
            return std::nullopt;
        Block diagram = Block::makeText(BlockKind::diagram);
        diagram.diagram = DiagramRef{code.text.string()};
        return diagram;
    });
    const auto accepted = parseMarkdownBlocks(md("```mermaid\ngraph TD\n```\n"), false, false);
    const auto refused = parseMarkdownBlocks(md("```mermaid\nrefused\n```\n"), false, false);
    const auto other = parseMarkdownBlocks(md("```js\nx\n```\n"), false, false);
    setArtworkBlockFactory({});
    ASSERT_EQ(accepted[0].kind, BlockKind::diagram);
    EXPECT_EQ(accepted[0].diagram->source, md("graph TD"));
    EXPECT_EQ(refused[0].kind, BlockKind::code);
    EXPECT_EQ(refused[0].language, md("mermaid"));
    EXPECT_EQ(other[0].kind, BlockKind::code);
    EXPECT_EQ(fenceSeen.text.string(), md("refused"));
}

TEST(NoteMarkdownTable, WritesAndReadsPipeTables)
{
    Block table = block(BlockKind::table);
    table.table = TableRef::make({{AttributedText(md("A")), AttributedText(md("B"))},
                                  {AttributedText(md("1")), AttributedText(md("a|b"))}},
                                 {TableRef::Alignment::none, TableRef::Alignment::center});
    const QString written = markdownForBlocks({table}, false);
    EXPECT_EQ(written.toStdString(), "| A | B |\n| --- | :---: |\n| 1 | a\\|b |\n");
    const auto back = parseMarkdownBlocks(written, false, false);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].table, table.table);

    EXPECT_EQ(markdownForBlocks({block(BlockKind::table)}, false).toStdString(),
              "|  |  |  |\n| --- | --- | --- |\n|  |  |  |\n|  |  |  |\n");
    const auto blank = parseMarkdownBlocks(markdownForBlocks({block(BlockKind::table)}, false), false, false);
    EXPECT_EQ(blank[0].table, TableRef::make(std::vector<TableRef::Row>(3, TableRef::Row(3)), {}));
}

TEST(NoteMarkdownTable, RowAndAlignmentReaders)
{
    EXPECT_EQ(tableRowCells(u"| a | b"), (QStringList{"a", "b"}));
    EXPECT_EQ(tableRowCells(u"| a | |"), (QStringList{"a", ""}));
    EXPECT_EQ(tableRowCells(u"  |x\\|y|  "), (QStringList{"x\\|y"}));
    EXPECT_EQ(tableRowCells(u"|"), std::nullopt);
    EXPECT_EQ(tableRowCells(u"a | b"), std::nullopt);
    EXPECT_EQ(tableAlignmentRow(u"|:-:|"), std::nullopt);
    EXPECT_EQ(tableAlignmentRow(u"| :--- | ---: | :---: | --- |"),
              (std::vector{TableRef::Alignment::leading, TableRef::Alignment::trailing,
                           TableRef::Alignment::center, TableRef::Alignment::none}));

    const auto blocks = parseMarkdownBlocks(
        md("| h | i |\n| --- | --- | --- |\n| **1** |\n\n| x |\nnot a table\n|:-:|\n"), false, false);
    ASSERT_EQ(blocks.size(), 4u);
    ASSERT_EQ(blocks[0].kind, BlockKind::table);
    EXPECT_EQ(blocks[0].table->columnCount(), 3);
    EXPECT_EQ(blocks[0].table->rows[1][0].string(), md("1"));
    EXPECT_TRUE(blocks[0].table->rows[1][0].stylesAt(0).bold);
    EXPECT_EQ(blocks[0].table->rows[1][2], AttributedText());
    EXPECT_EQ(blocks[1].kind, BlockKind::paragraph);
    EXPECT_EQ(blocks[3].text.string(), md("|:-:|"));
}

namespace {

Block named(BlockKind kind, const QString &name)
{
    Block b = Block::makeText(kind);
    const QUrl url(QStringLiteral("file:///tmp/n.bin"));
    switch (kind) {
    case BlockKind::image: b.image = ImageRef{name, QUrl(QStringLiteral("file:///tmp/n.png")), false}; break;
    case BlockKind::video: b.video = VideoRef{name, QUrl(QStringLiteral("file:///tmp/n.mov"))}; break;
    case BlockKind::file: b.file = FileRef{name, url}; break;
    case BlockKind::bookmark: b.bookmark = BookmarkRef{QStringLiteral("https://x.org"), name, false}; break;
    case BlockKind::page:
        b.text = AttributedText(name);
        b.pageID = QUuid(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
        break;
    default: break;
    }
    return b;
}

} // namespace

TEST(NoteMarkdownRoundTripGaps, LineBreaksInNamesStayOnTheLineAndComeBack)
{
    const QString names[] = {
        QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), QStringLiteral("end\r"), QStringLiteral("\u2028x\u2029"),
        QStringLiteral("v\u000Bf\u000C\u0085"), QStringLiteral("\\&#10;literal"), QStringLiteral("[x]\n\\"),
    };
    for (BlockKind kind : {BlockKind::image, BlockKind::video, BlockKind::file, BlockKind::bookmark, BlockKind::page}) {
        for (const QString &name : names) {
            const Block block = named(kind, name);
            const QString written = markdownForBlocks({block}, false);
            EXPECT_EQ(written.count(u'\n'), 1) << int(kind) << " " << written.toStdString();
            EXPECT_FALSE(written.contains(u'\r')) << written.toStdString();
            const auto back = parseMarkdownBlocks(written, false, false);
            ASSERT_EQ(back.size(), 1u) << written.toStdString();
            EXPECT_TRUE(equalsIgnoringID(back[0], block)) << int(kind) << " " << written.toStdString();
        }
    }
    EXPECT_EQ(markdownForBlocks({named(BlockKind::file, QStringLiteral("a\nb"))}, false).toStdString(),
              "[a\\&#10;b](<file:///tmp/n.bin> \"file\")\n");
}

TEST(NoteMarkdownRoundTripGaps, CarriageReturnsAtTheEndOfCodeLinesSurvive)
{
    const QString sources[] = {
        QStringLiteral("a\r\nb\r"), QStringLiteral("\r"), QStringLiteral("x\r\n\r\n```\r"),
        QStringLiteral("mid\rline"),
    };
    for (const QString &source : sources) {
        Block code = block(BlockKind::code, "", 1);
        code.text = AttributedText(source);
        code.language = QStringLiteral("txt");
        const std::vector<Block> blocks = {block(BlockKind::title, "T"), code, block(BlockKind::paragraph, "after")};
        const auto back = parseMarkdownBlocks(markdownForBlocks(blocks, true), true, true);
        ASSERT_EQ(back.size(), 3u) << source.toStdString();
        EXPECT_TRUE(equalsIgnoringID(back[1], code)) << back[1].text.string().toStdString();
        EXPECT_TRUE(equalsIgnoringID(back[2], blocks[2]));
    }
}

TEST(NoteMarkdownRoundTripGaps, TabsOutsideCodeStayTabs)
{
    struct Case { BlockKind kind; const char *text; };
    const Case cases[] = {
        {BlockKind::paragraph, "a\tb"}, {BlockKind::paragraph, "\tlead"}, {BlockKind::paragraph, "trail\t"},
        {BlockKind::heading1, "h\t1"}, {BlockKind::bullet, "\tb"}, {BlockKind::checklist, "c\t"},
        {BlockKind::quote, "q\t\tq"}, {BlockKind::toggle, "t\tt"}, {BlockKind::numbered, "1\t2"},
    };
    for (const Case &c : cases) {
        const std::vector<Block> blocks = {block(BlockKind::title, "T\tU"), block(c.kind, c.text, 1)};
        const auto back = parseMarkdownBlocks(markdownForBlocks(blocks, true), true, true);
        ASSERT_EQ(back.size(), 2u) << c.text;
        EXPECT_EQ(back[0].text.string(), md("T\tU"));
        EXPECT_TRUE(equalsIgnoringID(back[1], blocks[1])) << c.text << " read " << back[1].text.string().toStdString();
    }
    Block table = block(BlockKind::table);
    table.table = TableRef::make({{AttributedText(md("a\tb")), AttributedText(md("\tc"))}}, {});
    const auto back = parseMarkdownBlocks(markdownForBlocks({table}, false), false, false);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].table, table.table);
}

TEST(NoteMarkdownRoundTripGaps, TextsOfTheEarlierWriterReadAsBefore)
{
    struct Case { const char *markdown; const char *expected; };
    const Case cases[] = {
        // Tabs as indentation still count four spaces; a tab after a mark is white space.
        {"\tx\n\t\ty\n-\titem\n#\th\n", "1@1:x|1@2:y|5@0:item|2@0:h"},
        // A text whose every line ends in CR LF: the CR is part of the line end, in code too.
        {"# T\r\n```\r\ncode\r\n```\r\npara\r\n", "2@0:T|10@0:code|1@0:para"},
        // In any other text a CR before LF outside code is still a line end.
        {"a\r\n```\nb\n```\nc\r\n", "1@0:a|10@0:b|1@0:c"},
    };
    for (const Case &c : cases) {
        const auto blocks = parseMarkdownBlocks(md(c.markdown), false, false);
        EXPECT_EQ(kinds(blocks).toStdString(), c.expected) << c.markdown;
    }
    // A raw line separator in a name, and a backslash before other characters, stay as written.
    const auto file = parseMarkdownBlocks(md("[a\xE2\x80\xA8""b \\n](<file:///tmp/f> \"file\")\n"), false, false);
    ASSERT_EQ(file.size(), 1u);
    ASSERT_EQ(file[0].kind, BlockKind::file);
    EXPECT_EQ(file[0].file->name, QStringLiteral("a\u2028b \\n"));
}
