#include "NoteEditor/store/pagepreview.h"

#include <gtest/gtest.h>

using namespace NoteEditor;
using Kind = PagePreview::LineKind;
using Line = PagePreview::Line;

namespace {

Block block(BlockKind kind, int length)
{
    return Block::makeText(kind, QString(length, QLatin1Char('a')));
}

struct PreviewCase
{
    const char *name;
    std::vector<std::pair<BlockKind, int>> blocks; // kind and text length
    std::vector<Line> lines;
};

class PagePreviewTest : public ::testing::TestWithParam<PreviewCase>
{
};

TEST_P(PagePreviewTest, LinesFollowKindsAndLengths)
{
    std::vector<Block> blocks;
    for (const auto &[kind, length] : GetParam().blocks)
        blocks.push_back(block(kind, length));
    const PagePreview preview = PagePreview::make(blocks);
    ASSERT_EQ(preview.lines().size(), qsizetype(GetParam().lines.size()));
    for (size_t i = 0; i < GetParam().lines.size(); ++i) {
        EXPECT_EQ(preview.lines()[qsizetype(i)].kind, GetParam().lines[i].kind) << "line " << i;
        EXPECT_DOUBLE_EQ(preview.lines()[qsizetype(i)].width, GetParam().lines[i].width) << "line " << i;
    }
}

const std::vector<Line> nineBodies(9, Line{Kind::body, 1.0});

INSTANTIATE_TEST_SUITE_P(
    Cases, PagePreviewTest,
    ::testing::Values(
        PreviewCase{"empty", {}, {}},
        PreviewCase{"emptyTitle", {{BlockKind::title, 0}}, {{Kind::title, 0.35}}},
        PreviewCase{"titleOf13", {{BlockKind::title, 13}}, {{Kind::title, 0.5}}},
        PreviewCase{"titleOf40", {{BlockKind::title, 40}}, {{Kind::title, 1.0}}},
        PreviewCase{"emptyParagraphAndQuote", {{BlockKind::paragraph, 0}, {BlockKind::quote, 0}}, {}},
        PreviewCase{"emptyHeading", {{BlockKind::heading2, 0}}, {{Kind::heading, 0.25}}},
        PreviewCase{"longHeading", {{BlockKind::heading1, 60}}, {{Kind::heading, 0.85}}},
        PreviewCase{"emptyBullet", {{BlockKind::bullet, 0}}, {{Kind::list, 0.3}}},
        PreviewCase{"toggleOf20", {{BlockKind::toggle, 20}}, {{Kind::list, 0.5}}},
        PreviewCase{"longChecklist", {{BlockKind::checklist, 80}}, {{Kind::checklist, 0.9}}},
        PreviewCase{"paragraphOf48", {{BlockKind::paragraph, 48}}, {{Kind::body, 1.0}}},
        PreviewCase{"paragraphOf49", {{BlockKind::paragraph, 49}}, {{Kind::body, 1.0}, {Kind::body, 0.2}}},
        PreviewCase{"quoteOf100",
                    {{BlockKind::quote, 100}},
                    {{Kind::body, 1.0}, {Kind::body, 1.0}, {Kind::body, 0.2}}},
        PreviewCase{"paragraphOf72", {{BlockKind::paragraph, 72}}, {{Kind::body, 1.0}, {Kind::body, 0.5}}},
        PreviewCase{"objects",
                    {{BlockKind::divider, 0}, {BlockKind::file, 0}, {BlockKind::bookmark, 0},
                     {BlockKind::page, 5}, {BlockKind::code, 300}, {BlockKind::image, 0},
                     {BlockKind::video, 0}, {BlockKind::table, 0}, {BlockKind::chart, 0}},
                    {{Kind::divider, 1.0}, {Kind::list, 0.45}, {Kind::list, 0.45}, {Kind::list, 0.5},
                     {Kind::image, 1.0}, {Kind::image, 1.0}, {Kind::image, 1.0}, {Kind::image, 1.0},
                     {Kind::image, 1.0}}},
        PreviewCase{"tenDividers",
                    std::vector<std::pair<BlockKind, int>>(10, {BlockKind::divider, 0}),
                    std::vector<Line>(9, Line{Kind::divider, 1.0})},
        PreviewCase{"titleAndLongParagraph",
                    {{BlockKind::title, 26}, {BlockKind::paragraph, 1000}},
                    {{Kind::title, 1.0}, {Kind::body, 1.0}, {Kind::body, 1.0}, {Kind::body, 1.0},
                     {Kind::body, 1.0}, {Kind::body, 1.0}, {Kind::body, 1.0}, {Kind::body, 1.0},
                     {Kind::body, 1.0}}},
        PreviewCase{"longParagraphFillsAlone", {{BlockKind::paragraph, 2000}}, nineBodies},
        PreviewCase{"diagramAfterNineLines",
                    {{BlockKind::paragraph, 2000}, {BlockKind::diagram, 0}},
                    nineBodies}),
    [](const ::testing::TestParamInfo<PreviewCase> &info) { return std::string(info.param.name); });

TEST(PagePreviewEquality, FollowsWidthsOnly)
{
    const std::vector<Block> blocks{block(BlockKind::title, 10), block(BlockKind::paragraph, 30)};
    std::vector<Block> sameLengths{block(BlockKind::title, 10), block(BlockKind::paragraph, 30)};
    sameLengths[1].text = AttributedText(QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
    EXPECT_EQ(PagePreview::make(blocks), PagePreview::make(sameLengths));

    std::vector<Block> longer = blocks;
    longer[1] = block(BlockKind::paragraph, 40);
    EXPECT_NE(PagePreview::make(blocks), PagePreview::make(longer));
}

} // namespace
