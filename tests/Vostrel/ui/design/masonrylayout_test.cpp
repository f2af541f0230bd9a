#include "Vostrel/ui/design/masonrylayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vostrel;
using Axis = MasonryLayout::Axis;
using Mode = MasonryLayout::PlacementMode;

TEST(MasonryLayout, LineCountsAndLengths)
{
    struct Case
    {
        MasonryLines lines;
        qreal width, spacing;
        int count;
        qreal length;
    };
    const Case cases[] = {
        {MasonryLines::adaptiveMin(100), 320, 8, 3, (320.0 - 16) / 3},
        {MasonryLines::adaptiveMax(100), 320, 8, 4, 74},
        {MasonryLines::fixed(0), 320, 8, 1, 320},
        {MasonryLines::fixed(-2), 320, 8, 1, 320},
        {MasonryLines::fixed(1000), 100, 0, 100, 1},
        {MasonryLines::adaptiveMin(0), 0, 0, 1, 0}, // not finite: one line
    };
    for (const Case &c : cases) {
        const MasonryLayout layout(Axis::vertical, c.lines, c.spacing, c.spacing);
        EXPECT_EQ(layout.lineCount(c.width), c.count) << c.width << " " << c.lines.value;
        EXPECT_NEAR(layout.lineLength(c.width), c.length, 1e-9);
    }
    EXPECT_EQ(MasonryLayout::resolvedSpacing(std::nullopt), 8);
    EXPECT_EQ(MasonryLayout::resolvedSpacing(-4), 0);
}

TEST(MasonryLayout, FillPutsItemsUnderTheShallowestLeftmostLine)
{
    const MasonryLayout layout(Axis::vertical, MasonryLines::fixed(3), 8, 8, Mode::fill);
    const qreal line = (320.0 - 16) / 3;
    const auto result = layout.place({{line, 50}, {line, 50}, {line, 50}, {line, 50}}, {320, 1000});
    ASSERT_EQ(result.frames.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(result.frames[i].x(), i * (line + 8), 1e-9);
    EXPECT_EQ(result.frames[3].x(), 0);
    EXPECT_EQ(result.frames[3].y(), 58);

    // Column ends at 100, 40 and 40: the next item goes to column 1.
    const auto uneven = layout.place({{line, 92}, {line, 32}, {line, 32}, {line, 10}}, {320, 1000});
    EXPECT_NEAR(uneven.frames[3].x(), line + 8, 1e-9);
    EXPECT_EQ(uneven.frames[3].y(), 40);
}

TEST(MasonryLayout, WideItemsNeverStartInTheLastColumn)
{
    const MasonryLayout layout(Axis::vertical, MasonryLines::fixed(3), 8, 8, Mode::fill);
    const qreal line = (320.0 - 16) / 3;
    const auto result = layout.place({{line, 10}, {line, 10}, {line, 80}, {2 * line + 8, 20}}, {320, 1000});
    // Columns 0 and 1 end at 18, column 2 at 88: the two-column item starts at column 0.
    EXPECT_EQ(result.frames[3].x(), 0);
    EXPECT_EQ(result.frames[3].y(), 18);
    const auto after = layout.place({{line, 10}, {line, 80}, {line, 10}, {2 * line + 8, 20}}, {320, 1000});
    // It starts under the deeper of its two columns.
    EXPECT_EQ(after.frames[3].y(), 88);
}

TEST(MasonryLayout, OrderWrapsARunThatPassesTheEnd)
{
    const MasonryLayout layout(Axis::vertical, MasonryLines::fixed(3), 8, 8, Mode::order);
    const qreal line = (320.0 - 16) / 3;
    const auto result = layout.place({{line, 10}, {2 * line + 8, 10}, {line, 10}}, {320, 1000});
    EXPECT_EQ(result.frames[0].x(), 0);
    EXPECT_NEAR(result.frames[1].x(), line + 8, 1e-9);
    EXPECT_EQ(result.frames[2].x(), 0);
    EXPECT_EQ(result.frames[2].y(), 18);
}

TEST(MasonryLayout, SpansAndDegenerateInput)
{
    const MasonryLayout layout(Axis::vertical, MasonryLines::fixed(3), 8, 8);
    EXPECT_EQ(layout.spanCount(MasonryLines::fixed(5), 100, 3), 3);
    EXPECT_EQ(layout.spanCount(MasonryLines::adaptiveMin(250), 100, 3), 2);
    EXPECT_EQ(layout.spanCount(MasonryLines::adaptiveMax(250), 100, 3), 3);
    EXPECT_EQ(layout.spanCount(MasonryLines::adaptiveMax(250), 0, 3), 1);
    const auto empty = layout.place({}, {320, 100});
    EXPECT_EQ(empty.contentSize, QSizeF(1, 1));
    const MasonryLayout none(Axis::vertical, MasonryLines::fixed(3), 0, 0);
    const auto odd = none.place({{NAN, 5}, {0, 0}}, {0, 100});
    EXPECT_EQ(odd.frames.size(), 2);
    const MasonryLayout rows(Axis::horizontal, MasonryLines::fixed(2), 8, 8);
    const auto horizontal = rows.place({{30, 46}, {40, 46}, {20, 46}}, {1000, 100});
    EXPECT_EQ(horizontal.frames[1].y(), 54);
    EXPECT_EQ(horizontal.frames[2].x(), 38);
}
