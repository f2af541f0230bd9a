#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/document/block.h"
#include "NoteEditor/document/highlightcolor.h"
#include "NoteEditor/document/inlinestyles.h"
#include "NoteEditor/document/notedocument.h"
#include "NoteEditor/document/seriespalette.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace NoteEditor;
using Alignment = TableRef::Alignment;

namespace {

TableRef::Row row(std::initializer_list<const char *> cells)
{
    TableRef::Row out;
    for (const char *cell : cells)
        out.emplace_back(QString::fromUtf8(cell));
    return out;
}

} // namespace

TEST(NoteTableRef, MakeWidensRowsAndAlignmentsAndNeverCuts)
{
    const TableRef empty = TableRef::make({}, {});
    ASSERT_EQ(empty.rows.size(), 1u);
    EXPECT_EQ(empty.rows[0], TableRef::Row(1));
    EXPECT_EQ(empty.alignments, std::vector{Alignment::none});

    const TableRef ragged = TableRef::make({row({"a", "b"}), row({"1", "2", "3", "4"})}, {Alignment::center});
    ASSERT_EQ(ragged.rows.size(), 2u);
    EXPECT_EQ(ragged.rows[0], row({"a", "b", "", ""}));
    EXPECT_EQ(ragged.rows[1], row({"1", "2", "3", "4"}));
    EXPECT_EQ(ragged.alignments,
              (std::vector{Alignment::center, Alignment::none, Alignment::none, Alignment::none}));

    const TableRef wideAlignments = TableRef::make({TableRef::Row(), TableRef::Row()},
                                                   {Alignment::leading, Alignment::none, Alignment::trailing});
    for (const TableRef::Row &r : wideAlignments.rows)
        EXPECT_EQ(r, TableRef::Row(3));
}

TEST(NoteBlock, PlainTextByKind)
{
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({row({"a", "b"}), row({"c", "d"})}, {});
    EXPECT_EQ(table.plainText(), QStringLiteral("a b c d"));

    // A table payload counts whatever the kind; an object kind without one has no text.
    Block paragraphWithTable = Block::makeText(BlockKind::paragraph, QStringLiteral("ignored"));
    paragraphWithTable.table = table.table;
    EXPECT_EQ(paragraphWithTable.plainText(), QStringLiteral("a b c d"));
    EXPECT_EQ(Block::makeText(BlockKind::table).plainText(), std::nullopt);

    for (BlockKind kind : {BlockKind::divider, BlockKind::image, BlockKind::page, BlockKind::chart})
        EXPECT_EQ(Block::makeText(kind, QStringLiteral("t")).plainText(), std::nullopt) << int(kind);
    EXPECT_EQ(Block::makeText(BlockKind::paragraph).plainText(), QString());
    EXPECT_EQ(Block::makeText(BlockKind::code, QStringLiteral("x()")).plainText(), QStringLiteral("x()"));
}

TEST(NoteBlock, MakeTextIsBlankWithAFreshId)
{
    const Block a = Block::makeText(BlockKind::checklist, QStringLiteral("x"));
    const Block b = Block::makeText(BlockKind::checklist, QStringLiteral("x"));
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(a.indent, 0);
    EXPECT_FALSE(a.checked || a.isExpanded);
    EXPECT_TRUE(a.language.isEmpty());
    EXPECT_FALSE(a.image || a.video || a.file || a.bookmark || a.pageID || a.table || a.chart || a.diagram);
    EXPECT_TRUE(equalsIgnoringID(a, b));
    EXPECT_NE(a, b);
}

TEST(NoteBlock, AttachmentKindFollowsTheExtension)
{
    const QUrl url(QStringLiteral("file:///tmp/x"));
    struct Case { const char *name; BlockKind kind; };
    const Case cases[] = {
        {"clip.mov", BlockKind::video}, {"shot.png", BlockKind::image}, {"README", BlockKind::file},
        {"paper.pdf", BlockKind::file}, {"weird.zzqq", BlockKind::file},
    };
    for (const Case &c : cases) {
        const Block block = Block::makeAttachment(QString::fromUtf8(c.name), url);
        EXPECT_EQ(block.kind, c.kind) << c.name;
        EXPECT_TRUE(block.text.isEmpty());
    }
    const Block image = Block::makeAttachment(QStringLiteral("shot.png"), url);
    ASSERT_TRUE(image.image);
    EXPECT_EQ(*image.image, (ImageRef{QStringLiteral("shot.png"), url, false}));
    EXPECT_FALSE(image.file);
    const Block file = Block::makeAttachment(QStringLiteral("README"), url);
    ASSERT_TRUE(file.file);
    EXPECT_EQ(file.file->name, QStringLiteral("README"));
}

TEST(NoteBlock, EqualityCoversStylesAndIds)
{
    Block a = Block::makeText(BlockKind::paragraph, QStringLiteral("one two"));
    Block b = a;
    EXPECT_EQ(a, b);
    b.text.addAttribute(StyleKey::bold, true, 0, 3);
    EXPECT_NE(a, b);
    EXPECT_FALSE(equalsIgnoringID(a, b));
    Block c = a;
    c.id = QUuid::createUuid();
    EXPECT_NE(a, c);
    EXPECT_TRUE(equalsIgnoringID(a, c));
}

TEST(NoteDocument, TitleSearchesTheWholeList)
{
    NoteDocument document;
    document.blocks = {Block::makeText(BlockKind::paragraph, QStringLiteral("p")),
                       Block::makeText(BlockKind::heading1, QStringLiteral("h")),
                       Block::makeText(BlockKind::title, QStringLiteral("Third"))};
    EXPECT_EQ(document.title(), QStringLiteral("Third"));
    document.blocks.pop_back();
    EXPECT_EQ(document.title(), QString());
}

TEST(NoteBlockKind, OrderAndTextKinds)
{
    const auto &kinds = allBlockKinds();
    EXPECT_EQ(kinds.front(), BlockKind::title);
    EXPECT_EQ(kinds[10], BlockKind::code);
    EXPECT_EQ(kinds.back(), BlockKind::diagram);
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(isTextKind(kinds[i]), i <= 10) << i;
}

TEST(NoteInlineStyles, KeysOrderAndPresence)
{
    EXPECT_EQ(inlineStyleKeys(), (QStringList{"blk.link", "blk.highlight", "blk.underline",
                                              "blk.strike", "blk.bold", "blk.italic"}));
    InlineStyles styles;
    // Only presence counts for the flags: a false value still sets the style.
    styles.set(StyleKey::bold, false);
    EXPECT_TRUE(styles.has(StyleKey::bold));
    EXPECT_EQ(styles.value(StyleKey::bold), QVariant(true));
    styles.set(StyleKey::link, QStringLiteral("https://x"));
    EXPECT_EQ(styles.value(StyleKey::link), QVariant(QStringLiteral("https://x")));
    styles.remove(StyleKey::bold);
    EXPECT_FALSE(styles.has(StyleKey::bold));
    EXPECT_FALSE(styles.value(u"blk.unknown").isValid());
}

TEST(NoteHighlightColor, RawValuesMatchExactly)
{
    const QStringList raws = {"purple", "blue", "green", "yellow", "orange", "pink"};
    ASSERT_EQ(allHighlightColors().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(highlightColorRawValue(allHighlightColors()[i]), raws[qsizetype(i)]);
        EXPECT_EQ(highlightColorFromRawValue(raws[qsizetype(i)]), allHighlightColors()[i]);
        EXPECT_TRUE(highlightColorBaseColor(allHighlightColors()[i]).isValid());
    }
    EXPECT_EQ(highlightColorFromRawValue(u"Purple"), std::nullopt);
    EXPECT_EQ(highlightColorFromRawValue(u"red"), std::nullopt);
    EXPECT_EQ(qHash(HighlightColor::pink), qHash(QStringLiteral("pink")));
}

TEST(NoteAttributedText, RunsStayNormalisedUnderEdits)
{
    AttributedText text(QStringLiteral("hello world"));
    text.addAttribute(StyleKey::bold, true, 0, 5);
    text.addAttribute(StyleKey::italic, true, 3, 5);
    ASSERT_EQ(text.runs().size(), 4u);
    EXPECT_TRUE(text.stylesAt(4).bold && text.stylesAt(4).italic);
    EXPECT_FALSE(text.stylesAt(8).bold);
    text.removeAttribute(StyleKey::italic, 0, 100);
    text.addAttribute(StyleKey::bold, true, 5, 6);
    // The whole text bold again is one run, and equal to a text built that way.
    EXPECT_EQ(text, AttributedText(QStringLiteral("hello world"), [] {
                  InlineStyles s;
                  s.bold = true;
                  return s;
              }()));
    EXPECT_EQ(text.mid(6).string(), QStringLiteral("world"));
    EXPECT_TRUE(text.mid(6).stylesAt(0).bold);
}

TEST(NoteAttributedText, PlainAndStyledPiecesJoinIntoTheSameRuns)
{
    InlineStyles bold;
    bold.bold = true;
    const AttributedText expected = [&] {
        AttributedText text(QStringLiteral("plain bold"));
        text.addAttribute(StyleKey::bold, true, 6, 4);
        return text;
    }();
    // Built by appending pieces, by appending runs (as the Markdown reader does) onto a plain
    // text, and by editing: the runs must cover the plain part from its start.
    AttributedText appended(QStringLiteral("plain "));
    appended.append(u"bold", bold);
    AttributedText fromRuns(QStringLiteral("pl"));
    std::vector<AttributedText::Run> runs = {{0, 4, {}}, {4, 4, bold}};
    fromRuns.appendRuns(u"ain bold", runs);
    using Span = std::tuple<qsizetype, qsizetype, bool>;
    auto spans = [](const AttributedText &text) {
        std::vector<Span> out;
        for (const AttributedText::Run &run : text.runs())
            out.emplace_back(run.start, run.length, run.styles.bold);
        return out;
    };
    for (const AttributedText &text : {appended, fromRuns}) {
        EXPECT_EQ(text, expected);
        EXPECT_EQ(spans(text), (std::vector<Span>{{0, 6, false}, {6, 4, true}}));
    }
    // Unstyling everything gives back a plain text, equal to one that never had styles.
    AttributedText cleared = expected;
    cleared.removeAttribute(StyleKey::bold, 0, 10);
    EXPECT_EQ(cleared, AttributedText(QStringLiteral("plain bold")));
    EXPECT_EQ(spans(cleared), (std::vector<Span>{{0, 10, false}}));
    EXPECT_TRUE(spans(AttributedText()).empty());
}

TEST(NoteAttributedText, CopyAttributeValueOnlyAdds)
{
    AttributedText source(QStringLiteral("abcdef"));
    source.addAttribute(StyleKey::link, QStringLiteral("u"), 1, 2);
    AttributedText target(QStringLiteral("abcdef"));
    target.addAttribute(StyleKey::link, QStringLiteral("keep"), 4, 2);
    copyAttributeValue(target, StyleKey::link, source, 0, 6);
    EXPECT_EQ(target.stylesAt(1).link, QStringLiteral("u"));
    EXPECT_EQ(target.stylesAt(0).link, std::nullopt);
    // Absence in the source never removes what the target has.
    EXPECT_EQ(target.stylesAt(5).link, QStringLiteral("keep"));
}

TEST(NoteSeriesPalette, ClashesByCircularHue)
{
    auto hsv = [](double hue) { return QColor::fromHsvF(float(hue), 0.8f, 0.9f); };
    EXPECT_TRUE(seriesColorsClash(hsv(0.98), hsv(0.01)));
    EXPECT_FALSE(seriesColorsClash(hsv(0.30), hsv(0.36)));
    // A grey never clashes.
    EXPECT_FALSE(seriesColorsClash(QColor::fromHsvF(0.5f, 0.1f, 0.5f), hsv(0.5)));
}

TEST(NoteSeriesPalette, AccentFirstThenCandidatesThatDoNotClash)
{
    const QColor grey(128, 128, 128);
    const QList<QColor> fromGrey = seriesPalette(grey);
    EXPECT_EQ(fromGrey.first(), grey);
    // Orange and yellow lie within 0.05 of each other: only orange stays.
    EXPECT_EQ(fromGrey.size(), 8);
    EXPECT_FALSE(fromGrey.contains(QColor(255, 204, 0)));

    const QColor purple(175, 82, 222);
    const QList<QColor> fromPurple = seriesPalette(purple);
    ASSERT_GE(fromPurple.size(), 3);
    EXPECT_EQ(fromPurple[0], purple);
    EXPECT_EQ(fromPurple[1], QColor(255, 149, 0));
    EXPECT_EQ(fromPurple[2], QColor(0, 122, 255));
    for (qsizetype i = 0; i < fromPurple.size(); ++i)
        for (qsizetype j = i + 1; j < fromPurple.size(); ++j)
            EXPECT_FALSE(seriesColorsClash(fromPurple[i], fromPurple[j])) << i << " " << j;
}
