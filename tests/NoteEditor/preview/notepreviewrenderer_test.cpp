#include "NoteEditor/blockviews/artworkrasterizer.h"
#include "NoteEditor/blockviews/blockmeasurer.h"
#include "NoteEditor/preview/notepreviewrenderer.h"
#include "platform/clock.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

Block text(BlockKind kind, const QString &string = QStringLiteral("Text"), int indent = 0)
{
    Block block = Block::makeText(kind, string);
    block.indent = indent;
    return block;
}

Block placeholderImage()
{
    return Block::makeText(BlockKind::image); // no picture: a 190-point placeholder
}

} // namespace

class NotePreviewRendererTest : public ::testing::Test
{
protected:
    NotePreviewRenderer renderer;
};

TEST_F(NotePreviewRendererTest, PlacesBlocksOneBelowTheOtherInTheColumn)
{
    const std::vector<Block> blocks = {text(BlockKind::title, QStringLiteral("A title")),
                                       text(BlockKind::paragraph), text(BlockKind::divider)};
    const auto items = renderer.layout(blocks, renderer.measurer(), {}, true);
    ASSERT_EQ(items.size(), 3u);
    double y = 48;
    for (const auto &item : items) {
        EXPECT_EQ(item.frame.x(), 48);
        EXPECT_EQ(item.frame.width(), 544);
        EXPECT_DOUBLE_EQ(item.frame.y(), y);
        y = item.frame.bottom();
    }
    // The title is measured at 544 / 1.6 = 340 and magnified 1.6 times.
    EXPECT_EQ(items[0].scale, 1.6);
    EXPECT_DOUBLE_EQ(items[0].frame.height(),
                     1.6 * renderer.measurer().height(blocks[0], std::nullopt, 340));
    EXPECT_EQ(items[1].scale, 1);
    EXPECT_EQ(items[2].frame.height(), 24);
}

TEST_F(NotePreviewRendererTest, EmptyOrHiddenNotesHaveNoItemsAndTheSmallestHeight)
{
    EXPECT_TRUE(renderer.layout({}, renderer.measurer(), {}, true).empty());
    EXPECT_EQ(renderer.estimatedHeight({}), 96);
    const std::vector<Block> blocks = {text(BlockKind::title), text(BlockKind::divider)};
    const auto items = renderer.layout(blocks, renderer.estimator(), {}, false);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_DOUBLE_EQ(renderer.estimatedHeight(blocks), items.back().frame.bottom() + 48);
}

TEST_F(NotePreviewRendererTest, CardsConsiderFortyBlocksAndStopBelowAThousandPoints)
{
    const std::vector<Block> dividers(41, text(BlockKind::divider, QString()));
    std::vector<Block> unique;
    for (const auto &d : dividers) {
        Block b = d;
        b.id = QUuid::createUuid();
        unique.push_back(b);
    }
    EXPECT_EQ(renderer.layout(unique, renderer.measurer(), {}, false).size(), 40u); // 40 x 24 < 1000
    EXPECT_EQ(renderer.layout(unique, renderer.measurer(), {}, true).size(), 41u);

    // Placeholders are 202 high: tops 48, 250, 452, 654, 856 are placed; 1058 is not.
    std::vector<Block> tall;
    for (int i = 0; i < 8; ++i)
        tall.push_back(placeholderImage());
    const auto items = renderer.layout(tall, renderer.measurer(), {}, false);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_DOUBLE_EQ(items.back().frame.y(), 856);
    EXPECT_DOUBLE_EQ(items.back().frame.bottom(), 1058); // placed whole
    EXPECT_EQ(renderer.layout(tall, renderer.measurer(), {}, true).size(), 8u);
}

TEST_F(NotePreviewRendererTest, HiddenBlocksAreSkippedButStillCountInNumbering)
{
    Block toggle = text(BlockKind::toggle, QStringLiteral("Fold"));
    toggle.isExpanded = false;
    const std::vector<Block> blocks = {
        text(BlockKind::numbered, QStringLiteral("one")),
        toggle,
        text(BlockKind::numbered, QStringLiteral("hidden"), 1),
        text(BlockKind::numbered, QStringLiteral("hidden too"), 1),
        text(BlockKind::numbered, QStringLiteral("a")),
        text(BlockKind::numbered, QStringLiteral("a.1"), 1),
        text(BlockKind::numbered, QStringLiteral("b")),
        text(BlockKind::numbered, QStringLiteral("b.1"), 1),
        text(BlockKind::paragraph, QStringLiteral("break")),
        text(BlockKind::numbered, QStringLiteral("again")),
    };
    const auto items = renderer.layout(blocks, renderer.measurer(), {}, true);
    ASSERT_EQ(items.size(), 8u);
    std::vector<std::optional<int>> numbers;
    for (const auto &item : items)
        numbers.push_back(item.listNumber);
    const std::vector<std::optional<int>> expected = {1, std::nullopt, 1, 1, 2, 1, std::nullopt, 1};
    EXPECT_EQ(numbers, expected);
}

TEST_F(NotePreviewRendererTest, PicturesTakeTheirKnownSizesFromTheMediaTable)
{
    Block image = Block::makeText(BlockKind::image);
    const QUrl url(QStringLiteral("file:///pictures/wide.png"));
    image.image = ImageRef{QStringLiteral("wide.png"), url, false};
    const auto unknown = renderer.layout({image}, renderer.measurer(), {}, true);
    const auto known = renderer.layout({image}, renderer.measurer(), {{url, QSizeF(2000, 1000)}}, true);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_FALSE(unknown[0].mediaSize);
    EXPECT_NEAR(unknown[0].frame.height(), 544 * 0.53 + 12, 1e-9);
    EXPECT_EQ(known[0].mediaSize, QSizeF(2000, 1000));
    EXPECT_DOUBLE_EQ(known[0].frame.height(), 272 + 12);
}

TEST_F(NotePreviewRendererTest, ChartsAreRequestedOnceThenDrawnFromTheCache)
{
    Platform::ScopedManualClock clock;
    Block chart = Block::makeText(BlockKind::chart);
    chart.chart = ChartRef::fromSource(QStringLiteral("{\"series\":[{\"values\":[3,1,4,1,5]}]}"));
    const auto items = renderer.layout({chart}, renderer.measurer(), {}, true);
    ASSERT_EQ(items.size(), 1u);
    int redraws = 0;
    NotePreviewRenderer::Environment environment;
    environment.scale = 1;
    environment.accent = QColor(0xFF, 0x00, 0x00);
    environment.redraw = [&] { ++redraws; };

    auto paint = [&] {
        QImage page(640, int(items[0].frame.bottom() + 48), QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        renderer.draw(&painter, items, environment);
        painter.end();
        return page;
    };
    auto redPixels = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 120 && c.blue() < 120;
            }
        return count;
    };
    const QImage first = paint();
    EXPECT_EQ(redPixels(first), 0); // only the card
    EXPECT_EQ(redraws, 0);
    clock->advance(std::chrono::milliseconds(0));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(renderer.artwork().renderCount(), 1);
    const QImage second = paint();
    EXPECT_GT(redPixels(second), 200); // the bars in the accent colour
    clock->advance(std::chrono::milliseconds(0));
    EXPECT_EQ(renderer.artwork().renderCount(), 1); // nothing rendered again
}

TEST_F(NotePreviewRendererTest, TablesDrawGridLinesInsideButNotOnTheEdges)
{
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({{AttributedText(QStringLiteral("a")), AttributedText(QStringLiteral("b"))},
                                  {AttributedText(QStringLiteral("c")), AttributedText(QStringLiteral("d"))}},
                                 {TableRef::Alignment::none, TableRef::Alignment::none});
    const auto items = renderer.layout({table}, renderer.measurer(), {}, true);
    ASSERT_EQ(items.size(), 1u);
    QImage page(640, int(items[0].frame.bottom() + 48), QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    renderer.draw(&painter, items, {});
    painter.end();
    // The column line sits at the middle of the 544-point box.
    const int midX = 48 + 272;
    const int midY = int(items[0].frame.top() + items[0].frame.height() / 4);
    EXPECT_LT(page.pixelColor(midX, midY).lightness(), 250);
    EXPECT_EQ(page.pixelColor(midX + 5, midY).lightness(), 255);
}
