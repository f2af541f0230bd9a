#include "NoteEditor/blockviews/artworkrasterizer.h"
#include "NoteEditor/blockviews/blockmeasurer.h"
#include "NoteEditor/blockviews/blockviewservices.h"
#include "NoteEditor/blockviews/codelanguage.h"
#include "NoteEditor/blockviews/diagramblockview.h"
#include "NoteEditor/blockviews/imageblockview.h"
#include "NoteEditor/blockviews/imagepointsize.h"
#include "NoteEditor/blockviews/linkpreviewloader.h"
#include "NoteEditor/blockviews/tableblockview.h"
#include "NoteEditor/blockviews/textblockrenderer.h"
#include "NoteEditor/blockviews/textheightestimator.h"
#include "NoteEditor/blockviews/youtubevideoid.h"
#include "NoteEditor/editor/editorstyle.h"
#include "NoteEditor/editor/hiddenblocks.h"
#include "platform/clock.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace NoteEditor;

TEST(TableBlockViewColumns, SplitsTheUsableWidthAndGivesTheRemainderToTheLast)
{
    struct Case { int indent; qsizetype columns; double width; std::vector<double> expected; };
    const Case cases[] = {
        {0, 0, 544, {}},
        {0, 3, 544, {181, 181, 182}},
        {0, 1, 100, {120}},        // never below 120
        {2, 2, 100, {60, 60}},     // 100 - 48 < 120
        {1, 4, 530, {126, 126, 126, 128}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TableBlockView::columnWidths(c.indent, c.columns, c.width), c.expected)
            << c.indent << " " << c.columns << " " << c.width;
}

TEST(DiagramBlockViewFit, ShrinksToWidthAndHeightAndRoundsToWholePoints)
{
    struct Case { std::optional<QSizeF> natural; double available; std::optional<QSizeF> expected; };
    const Case cases[] = {
        {std::nullopt, 500, std::nullopt},
        {QSizeF(0, 100), 500, std::nullopt},
        {QSizeF(100, 50), 500, QSizeF(100, 50)},        // never enlarged
        {QSizeF(936, 100), 500, QSizeF(468, 50)},       // (500 - 32) / 936 = 0.5
        {QSizeF(100, 1040), 500, QSizeF(50, 520)},      // height limit 520
        {QSizeF(301, 101), 333, QSizeF(301, 101)},
        {QSizeF(300, 99), 182, QSizeF(150, 50)},        // 49.5 rounds away from zero
        {QSizeF(100, 100), 32, std::nullopt},           // no room at all
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiagramBlockView::fittedSize(c.natural, c.available), c.expected);
}

TEST(ImageBlockViewPlacement, FollowsKnownAndUnknownSizes)
{
    Block image = Block::makeText(BlockKind::image);
    image.image = ImageRef{QStringLiteral("a.png"), QUrl(QStringLiteral("file:///a.png")), false};
    Block filled = image;
    filled.image->isFilled = true;
    Block bare = Block::makeText(BlockKind::image);
    struct Case { const Block *block; std::optional<QSizeF> media; double available; QSizeF expected; };
    const Case cases[] = {
        {&image, std::nullopt, 544, QSizeF(544, 544 * 0.53)},
        {&image, std::nullopt, 400, QSizeF(400, 212)},
        {&image, std::nullopt, 200, QSizeF(200, 190)},  // kept at 190 at least
        {&image, std::nullopt, 900, QSizeF(900, 400)},  // and 400 at most
        {&image, QSizeF(2000, 1000), 544, QSizeF(544, 272)},
        {&image, QSizeF(500, 2000), 544, QSizeF(120, 480)},
        {&image, QSizeF(100, 50), 544, QSizeF(100, 50)},
        {&filled, QSizeF(100, 50), 544, QSizeF(544, 544 * 0.53)},
        {&bare, QSizeF(100, 50), 544, QSizeF(544, ImageBlockView::placeholderHeight)},
    };
    for (const auto &c : cases) {
        const QSizeF size = ImageBlockView::pictureSize(*c.block, c.media, c.available);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9);
    }
}

TEST(YouTubeVideoID, ReadsWatchShortEmbedAndShortsLinksOnly)
{
    struct Case { const char *url; std::optional<QString> id; };
    const Case cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", QStringLiteral("dQw4w9WgXcQ")},
        {"https://m.youtube.com/watch?feature=x&v=a_b-c1234XY", QStringLiteral("a_b-c1234XY")},
        {"https://youtu.be/dQw4w9WgXcQ?t=10", QStringLiteral("dQw4w9WgXcQ")},
        {"https://www.youtube.com/embed/dQw4w9WgXcQ", QStringLiteral("dQw4w9WgXcQ")},
        {"https://youtube.com/shorts/dQw4w9WgXcQ", QStringLiteral("dQw4w9WgXcQ")},
        {"https://www.youtube.com/watch?v=short", std::nullopt},
        {"https://www.youtube.com/watch?v=dQw4w9WgX!Q", std::nullopt},
        {"https://vimeo.com/123456789", std::nullopt},
        {"https://example.com/watch?v=dQw4w9WgXcQ", std::nullopt},
        {"file:///movies/clip.mp4", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(youTubeVideoID(QUrl(QString::fromLatin1(c.url))), c.id) << c.url;
}

TEST(ImagePointSize, UsesTheStatedResolutionAndRefusesUnreadableFiles)
{
    QTemporaryDir dir;
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    const QString path = dir.filePath(QStringLiteral("hi.png"));
    ASSERT_TRUE(image.save(path));
    const auto size = imagePointSize(path);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->width(), 500, 0.5);
    EXPECT_NEAR(size->height(), 250, 0.5);

    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(imagePointSize(junk));
    EXPECT_FALSE(imagePointSize(dir.filePath(QStringLiteral("missing.png"))));
}

TEST(HiddenBlocks, CollapsedTogglesHideTheirDeeperRunUpToATitle)
{
    auto block = [](BlockKind kind, int indent, bool expanded = false) {
        Block b = Block::makeText(kind, QStringLiteral("x"));
        b.indent = indent;
        b.isExpanded = expanded;
        return b;
    };
    const std::vector<Block> blocks = {
        block(BlockKind::title, 0),
        block(BlockKind::toggle, 0),          // collapsed
        block(BlockKind::paragraph, 1),       // hidden
        block(BlockKind::toggle, 1, true),    // hidden, starts nothing
        block(BlockKind::paragraph, 2),       // hidden
        block(BlockKind::paragraph, 0),       // ends the run
        block(BlockKind::toggle, 0, true),    // expanded
        block(BlockKind::paragraph, 1),
        block(BlockKind::toggle, 0),
        block(BlockKind::title, 1),           // a title stops the run
    };
    const std::vector<bool> expected = {false, false, true, true, true, false, false, false, false, false};
    EXPECT_EQ(hiddenBlockMask(blocks), expected);
    EXPECT_EQ(hiddenBlocks(blocks), (QSet<QUuid>{blocks[2].id, blocks[3].id, blocks[4].id}));
}

TEST(LinkPreviewLoader, FetchesOnceAndAnswersEveryWaitingCompletion)
{
    LinkPreviewLoader loader;
    std::vector<std::function<void(std::optional<LinkPreview>)>> pending;
    loader.setFetcher([&](const QString &, std::function<void(std::optional<LinkPreview>)> done) {
        pending.push_back(std::move(done));
    });
    QStringList answers;
    auto record = [&](const std::optional<LinkPreview> &p) {
        answers.append(p && p->title ? *p->title : QStringLiteral("none"));
    };
    loader.load(QStringLiteral("https://a.example"), record);
    loader.load(QStringLiteral("https://a.example"), record);
    EXPECT_EQ(loader.fetchCount(), 1);
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_EQ(pending.size(), 1u);
    pending.front()(LinkPreview{QStringLiteral("A"), {}, {}, {}});
    EXPECT_EQ(answers, (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    loader.load(QStringLiteral("https://a.example"), record); // from the cache, at once
    EXPECT_EQ(loader.fetchCount(), 1);
    EXPECT_EQ(answers.size(), 3);

    LinkPreviewLoader offline; // no fetcher: none, at once
    bool answered = false;
    offline.load(QStringLiteral("https://b.example"), [&](const std::optional<LinkPreview> &p) {
        answered = true;
        EXPECT_FALSE(p);
    });
    EXPECT_TRUE(answered);
}

TEST(CodeLanguageLookup, MatchesIdNameOrAliasIgnoringCase)
{
    EXPECT_EQ(CodeLanguage::lookup(QStringLiteral("py")).name, QStringLiteral("Python"));
    EXPECT_EQ(CodeLanguage::lookup(QStringLiteral("JavaScript")).name, QStringLiteral("JavaScript"));
    EXPECT_EQ(CodeLanguage::lookup(QStringLiteral("C++")).name, QStringLiteral("C++"));
    EXPECT_EQ(CodeLanguage::lookup(QString()).name, QStringLiteral("Plain Text"));
    EXPECT_EQ(CodeLanguage::lookup(QStringLiteral("klingon")).name, QStringLiteral("Plain Text"));
}

TEST(ArtworkBlockFromSource, TurnsOnlyReadableChartAndDiagramFences)
{
    Block code = Block::makeText(BlockKind::code, QStringLiteral("{\"title\": \"Sales\"}"));
    code.indent = 2;
    code.language = QStringLiteral("chart");
    const auto chart = artworkBlockFromSource(code);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->kind, BlockKind::chart);
    EXPECT_EQ(chart->id, code.id);
    EXPECT_EQ(chart->indent, 2);
    ASSERT_TRUE(chart->chart && chart->chart->spec);

    code.text = AttributedText(QStringLiteral("not json"));
    EXPECT_FALSE(artworkBlockFromSource(code));
    code.language = QStringLiteral("Chart"); // exact language only
    code.text = AttributedText(QStringLiteral("{}"));
    EXPECT_FALSE(artworkBlockFromSource(code));

    code.language = QStringLiteral("mermaid");
    code.text = AttributedText(QStringLiteral("graph TD\n  A --> B"));
    const auto diagram = artworkBlockFromSource(code);
    ASSERT_TRUE(diagram && diagram->diagram);
    EXPECT_EQ(diagram->kind, BlockKind::diagram);
    EXPECT_EQ(diagram->diagram->source, code.text.string());
    code.text = AttributedText(QStringLiteral("  \n "));
    EXPECT_FALSE(artworkBlockFromSource(code));
}

TEST(ArtworkBlockFromSource, DiagramBlocksOfGraphKindsHaveALayout)
{
    const ZuvedovIdovev::TextMeasure measure = [](const QString &text, double size) {
        return QSizeF(double(text.size()) * size / 2, size + 2);
    };
    Block code = Block::makeText(BlockKind::code, QStringLiteral("graph LR\n  A --> B\n  B --> C"));
    code.language = QStringLiteral("mermaid");
    const auto diagram = artworkBlockFromSource(code);
    ASSERT_TRUE(diagram);
    const auto layout = diagramBlockLayout(*diagram, measure);
    ASSERT_TRUE(layout);
    const auto *flowchart = std::get_if<ZuvedovIdovev::FlowchartLayout>(&*layout);
    ASSERT_TRUE(flowchart);
    ASSERT_EQ(flowchart->nodes.size(), 3);
    EXPECT_LT(flowchart->nodes[0].frame.right(), flowchart->nodes[1].frame.left());

    code.text = AttributedText(QStringLiteral("classDiagram\n  Animal <|-- Dog"));
    const auto classes = artworkBlockFromSource(code);
    ASSERT_TRUE(classes);
    const auto classLayout = diagramBlockLayout(*classes, measure);
    ASSERT_TRUE(classLayout && std::holds_alternative<ZuvedovIdovev::ClassLayout>(*classLayout));

    code.text = AttributedText(QStringLiteral("pie\n  \"A\" : 1"));
    const auto pie = artworkBlockFromSource(code);
    ASSERT_TRUE(pie);
    EXPECT_FALSE(diagramBlockLayout(*pie, measure));
    EXPECT_FALSE(diagramBlockLayout(code, measure)); // still a code block
}

TEST(ArtworkRasterizer, RendersOnceOnALaterTurnAndCallsEveryCompletion)
{
    Platform::ScopedManualClock clock;
    ArtworkRasterizer rasterizer;
    ArtworkRequest request;
    request.artwork = ChartRef::fromSource(QStringLiteral("{\"series\":[{\"values\":[1,2,3]}]}"));
    request.size = QSizeF(300, 200);
    request.scale = 2;
    request.accent = QColor(Qt::blue);
    int calls = 0;
    rasterizer.render(request, [&] { ++calls; });
    rasterizer.render(request, [&] { ++calls; });
    auto cancelled = rasterizer.render(request, [&] { calls += 100; });
    cancelled->cancelled = true;
    EXPECT_FALSE(rasterizer.cachedImage(request));
    EXPECT_EQ(calls, 0);
    clock->advance(std::chrono::milliseconds(0));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rasterizer.renderCount(), 1);
    const auto image = rasterizer.cachedImage(request);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(600, 232 * 2));

    ArtworkRequest other = request;
    other.dark = true;
    EXPECT_FALSE(rasterizer.cachedImage(other)); // keyed by the whole request
    EXPECT_EQ(rasterizer.naturalSize(QStringLiteral("  ")), std::nullopt);
    EXPECT_TRUE(rasterizer.naturalSize(QStringLiteral("graph TD")));
}

TEST(BlockMeasurer, EstimatesTrackExactHeightsAndFixedKindsAgree)
{
    TextBlockRenderer renderer;
    BlockMeasurer exact(renderer);
    BlockMeasurer estimate(std::make_unique<TextHeightEstimator>(renderer, 1.03));
    QString prose;
    while (prose.size() < 500)
        prose += QStringLiteral("Notes keep what the day brought, the plans for the next one and a few loose ideas. ");
    Block text = Block::makeText(BlockKind::paragraph, prose);
    const double a = exact.height(text, std::nullopt, 544);
    const double b = estimate.height(text, std::nullopt, 544);
    const double line = EditorStyle::textStyle(BlockKind::paragraph).lineHeight;
    EXPECT_GT(a, 2 * line); // several lines
    EXPECT_NEAR(a, b, 2 * line);
    // Narrower is taller.
    EXPECT_GT(exact.height(text, std::nullopt, 300), a);
    // Cached: the same question measures nothing new; a changed block does.
    const int before = exact.measureCount();
    exact.height(text, std::nullopt, 544);
    EXPECT_EQ(exact.measureCount(), before);
    text.text = AttributedText(QStringLiteral("short"));
    EXPECT_LT(exact.height(text, std::nullopt, 544), a);
    EXPECT_EQ(exact.measureCount(), before + 1);

    Block divider = Block::makeText(BlockKind::divider);
    EXPECT_EQ(exact.height(divider, std::nullopt, 544), 24);
    EXPECT_EQ(estimate.height(divider, std::nullopt, 544), 24);
    Block image = Block::makeText(BlockKind::image);
    image.image = ImageRef{QStringLiteral("a.png"), QUrl(QStringLiteral("file:///a.png")), false};
    EXPECT_EQ(exact.height(image, QSizeF(2000, 1000), 544), 272 + 12);
}

TEST(ArtworkRasterizer, DiagramsRenderOffTheMainThreadOnceForEveryWaitingCompletion)
{
    Platform::ScopedManualClock clock;
    ArtworkRasterizer rasterizer;
    ArtworkRequest request;
    request.artwork = DiagramRef{QStringLiteral("graph LR\nOffThreadA --> OffThreadB")};
    request.size = QSizeF(200, 60);
    request.scale = 2;
    int calls = 0;
    rasterizer.render(request, [&] { ++calls; });
    clock->advance(std::chrono::milliseconds(0));
    // Asked again while the first render is on its way: joins it.
    rasterizer.render(request, [&] { ++calls; });
    clock->advance(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 60000));
    EXPECT_EQ(rasterizer.renderCount(), 1);
    const auto image = rasterizer.cachedImage(request);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(400, 120));
}
