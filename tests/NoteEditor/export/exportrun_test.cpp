#include "NoteEditor/export/exportcolor.h"
#include "NoteEditor/export/exportrun.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

// Puts a renderer in place for one test and gives the previous one back afterwards, so that
// the block views' renderer survives for the tests that follow.
class ScopedArtworkRenderer
{
public:
    explicit ScopedArtworkRenderer(ExportArtworkRenderer renderer)
        : m_previous(exportArtworkRenderer())
    {
        setExportArtworkRenderer(std::move(renderer));
    }
    ~ScopedArtworkRenderer() { setExportArtworkRenderer(m_previous); }

private:
    ExportArtworkRenderer m_previous;
};

ExportRun plain(const QString &text)
{
    ExportRun run;
    run.text = text;
    return run;
}

InlineStyles styles(bool bold, std::optional<QString> highlight = {},
                    std::optional<QString> link = {})
{
    InlineStyles s;
    s.bold = bold;
    s.highlight = std::move(highlight);
    s.link = std::move(link);
    return s;
}

} // namespace

TEST(ExportRuns, TextBlockSplitsAtEveryAttributeChange)
{
    Block block = Block::makeText(BlockKind::paragraph);
    AttributedText text;
    text.append(u"one ");
    text.append(u"two", styles(true));
    text.append(u" three");
    InlineStyles all;
    all.bold = all.italic = all.underline = all.strike = true;
    all.highlight = QStringLiteral("green");
    all.link = QStringLiteral("https://example.com/a?b=c");
    text.append(u"!", all);
    block.text = text;

    const auto runs = exportRuns(block);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], plain(QStringLiteral("one ")));
    EXPECT_EQ(runs[1].text, QStringLiteral("two"));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_EQ(runs[2].text, QStringLiteral(" three"));
    EXPECT_FALSE(runs[2].bold);
    const ExportRun &last = runs[3];
    EXPECT_TRUE(last.bold && last.italic && last.underline && last.strikethrough);
    EXPECT_EQ(last.highlight, HighlightColor::green);
    EXPECT_EQ(last.link, QUrl(QStringLiteral("https://example.com/a?b=c")));
}

TEST(ExportRuns, HighlightsAndLinksThatNameNothingAreDropped)
{
    Block block = Block::makeText(BlockKind::quote);
    AttributedText text;
    text.append(u"a", styles(false, QStringLiteral("Purple")));
    text.append(u"b", styles(false, QStringLiteral("red")));
    text.append(u"c", styles(false, QStringLiteral("pink"), QStringLiteral("http://exa mple.com")));
    text.append(u"d", styles(false, {}, QString()));
    block.text = text;
    const auto runs = exportRuns(block);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].highlight);
    EXPECT_FALSE(runs[1].highlight);
    EXPECT_EQ(runs[2].highlight, HighlightColor::pink);
    EXPECT_FALSE(runs[2].link);
    EXPECT_FALSE(runs[3].link);
}

TEST(ExportRuns, ObjectKindsByTheirPayload)
{
    struct Case
    {
        const char *what;
        Block block;
        std::vector<ExportRun> runs;
    };
    Block file = Block::makeText(BlockKind::file);
    file.file = FileRef{QStringLiteral("report.pdf"), QUrl(QStringLiteral("file:///tmp/report.pdf"))};
    Block fileWithout = Block::makeText(BlockKind::file);
    Block bookmark = Block::makeText(BlockKind::bookmark);
    bookmark.bookmark = BookmarkRef{QStringLiteral("https://qt.io"), QStringLiteral("Qt"), false};
    Block untitledBookmark = Block::makeText(BlockKind::bookmark);
    untitledBookmark.bookmark = BookmarkRef{QStringLiteral("https://qt.io/x"), QString(), true};
    Block badBookmark = Block::makeText(BlockKind::bookmark);
    badBookmark.bookmark = BookmarkRef{QStringLiteral("not a url"), QString(), false};
    Block page = Block::makeText(BlockKind::page, QStringLiteral("Sub page"));
    Block emptyPage = Block::makeText(BlockKind::page);
    Block divider = Block::makeText(BlockKind::divider, QStringLiteral("ignored"));
    Block emptyParagraph = Block::makeText(BlockKind::paragraph);

    ExportRun linked = plain(QStringLiteral("Qt"));
    linked.link = QUrl(QStringLiteral("https://qt.io"));
    ExportRun address = plain(QStringLiteral("https://qt.io/x"));
    address.link = QUrl(QStringLiteral("https://qt.io/x"));

    const Case cases[] = {
        {"file", file, {plain(QStringLiteral("report.pdf"))}},
        {"file without reference", fileWithout, {plain(QString())}},
        {"bookmark", bookmark, {linked}},
        {"bookmark without title links its address", untitledBookmark, {address}},
        {"bookmark whose address is no URL", badBookmark, {plain(QStringLiteral("not a url"))}},
        {"page", page, {plain(QStringLiteral("Sub page"))}},
        {"empty page", emptyPage, {plain(QStringLiteral("Untitled"))}},
        {"divider", divider, {}},
        {"empty paragraph", emptyParagraph, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exportRuns(c.block), c.runs) << c.what;
}

TEST(ExportImage, LoadsLocalPicturesAndDropsWhatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(path));

    Block image = Block::makeAttachment(QStringLiteral("p.png"), QUrl::fromLocalFile(path));
    ASSERT_EQ(image.kind, BlockKind::image);
    const auto loaded = exportImage(image, 300);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(40, 20));

    Block missing = Block::makeAttachment(QStringLiteral("gone.png"),
                                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png"))));
    EXPECT_FALSE(exportImage(missing, 300));
    Block noRef = Block::makeText(BlockKind::image);
    EXPECT_FALSE(exportImage(noRef, 300));
    EXPECT_FALSE(exportImage(Block::makeText(BlockKind::paragraph, QStringLiteral("x")), 300));
}

TEST(ExportImage, ChartsAndDiagramsComeFromTheRegisteredRenderer)
{
    Block chart = Block::makeText(BlockKind::chart);
    chart.chart = ChartRef::fromSource(QStringLiteral("{}"));
    Block diagram = Block::makeText(BlockKind::diagram);
    diagram.diagram = DiagramRef{QStringLiteral("graph TD; A-->B")};
    Block chartWithout = Block::makeText(BlockKind::chart);

    {
        ScopedArtworkRenderer none({});
        EXPECT_FALSE(exportImage(chart, 100));
    }

    double seenWidth = 0;
    int calls = 0;
    ScopedArtworkRenderer counting([&](const Block &block, double width) -> std::optional<QImage> {
        ++calls;
        seenWidth = width;
        if (block.kind == BlockKind::diagram)
            return QImage(); // a renderer that draws nothing
        return QImage(10, 5, QImage::Format_ARGB32);
    });
    const auto picture = exportImage(chart, 321.5);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(10, 5));
    EXPECT_EQ(seenWidth, 321.5);
    EXPECT_FALSE(exportImage(diagram, 100));
    EXPECT_FALSE(exportImage(chartWithout, 100));
    EXPECT_EQ(calls, 2);
}

TEST(ExportColor, HexStringsOfColours)
{
    struct Case
    {
        QColor colour;
        const char *hex;
    };
    const Case cases[] = {
        {QColor(0x1F, 0x22, 0x25), "1F2225"},
        {QColor(255, 255, 255), "FFFFFF"},
        {QColor(0, 0, 0, 10), "000000"},
        {QColor::fromRgbF(0.5f, 0.25f, 0.998f), "8040FE"},
        {QColor::fromHsv(0, 255, 255), "FF0000"},
        {QColor::fromCmyk(0, 255, 255, 0), "FF0000"},
        {QColor(), "1F2225"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hexString(c.colour), QLatin1String(c.hex)) << c.hex;
    EXPECT_EQ(ExportColor::color(ExportColor::link), QColor(0x0F, 0x54, 0x92));
    EXPECT_EQ(hexString(ExportColor::color(ExportColor::codeBackground)), QStringLiteral("F5F5F5"));
}
