#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/layout/charts/pielayout.h"

#include <limits>
#include <numbers>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace packetpielayout_test {

using namespace ChartLayoutTesting;

using Mode = PacketLayout::LabelMode;

TEST(PacketLayout, FieldsSplitAtRowEndsAndKeepTheirModelPositions)
{
    const PacketDiagram diagram{std::nullopt,
                                {{0, 31, u"all"_qs}, {16, 47, u"half"_qs}, {9, 3, u"bad"_qs},
                                 {28, 40, u"cross"_qs}}};
    const PacketLayout layout = layoutPacket(diagram, fakeMeasure());
    ASSERT_EQ(layout.segments.size(), 5);
    EXPECT_EQ(layout.bitsPerRow, 32);
    expectRect(layout.segments[0].frame, 14, 14, 608, 38);
    expectRect(layout.segments[1].frame, 14 + 16 * 19, 14, 304, 38);
    expectRect(layout.segments[2].frame, 14, 58, 304, 38);
    EXPECT_EQ(layout.segments[2].startBit, 32);
    EXPECT_EQ(layout.segments[2].endBit, 47);
    // The reversed field is skipped but still counts for the colours of later fields.
    EXPECT_EQ(layout.segments[3].colorIndex, 3);
    EXPECT_EQ(layout.segments[3].startBit, 28);
    EXPECT_EQ(layout.segments[3].endBit, 31);
    EXPECT_EQ(layout.segments[4].startBit, 32);
    EXPECT_EQ(layout.segments[4].endBit, 40);
    expectSize(layout.size, 636, 14 + 2 * 44 - 6 + 14);
}

TEST(PacketLayout, LabelModeOfAOneBitFieldFollowsTheLabelWidth)
{
    struct Case
    {
        double scale;
        double labelWidth;
        Mode mode;
    };
    const Case cases[] = {
        {1, 13, Mode::horizontal}, {1, 14, Mode::vertical}, {1, 27, Mode::vertical},
        {1, 28, Mode::none},       {2, 32, Mode::horizontal}, {2, 54, Mode::vertical},
        {2, 55, Mode::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.labelWidth);
        DiagramTextScale::Binding binding(c.scale);
        const PacketLayout layout = layoutPacket({std::nullopt, {{5, 5, u"x"_qs}}},
                                                 fakeMeasure({{u"x"_qs, c.labelWidth}}));
        ASSERT_EQ(layout.segments.size(), 1);
        EXPECT_EQ(layout.segments[0].labelMode, c.mode);
        EXPECT_DOUBLE_EQ(layout.segments[0].frame.width(), 19 * c.scale);
    }
}

TEST(PacketLayout, ATitleMovesEverythingDownByItsBand)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const PacketLayout plain = layoutPacket({std::nullopt, {{0, 7, u"a"_qs}}}, fakeMeasure());
        const PacketLayout titled = layoutPacket({u"T"_qs, {{0, 7, u"a"_qs}}}, fakeMeasure());
        EXPECT_DOUBLE_EQ(titled.segments[0].frame.y() - plain.segments[0].frame.y(), 26 * scale);
        EXPECT_DOUBLE_EQ(titled.size.height() - plain.size.height(), 26 * scale);
        EXPECT_EQ(titled.title, u"T"_qs);
    }
    EXPECT_EQ(packetLabelOffsets().labelDrop, 3);
}

TEST(PacketLayout, HugeAndExtremeBitRangesAreCappedWithoutOverflow)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    const PacketDiagram diagram{std::nullopt,
                                {{0, 9'000'000'000'000'000'000, u"huge"_qs},
                                 {top - 5, top, u"end"_qs},
                                 {-40, 3, u"negative"_qs},
                                 {std::numeric_limits<qint64>::min(), -1, u"below"_qs}}};
    const PacketLayout layout = layoutPacket(diagram, fakeMeasure());
    // The huge field is drawn up to the cap, one segment per row; the ranges beyond the cap or
    // below bit 0 add nothing.
    qsizetype huge = 0;
    for (const PacketLayout::Segment &segment : layout.segments) {
        EXPECT_TRUE(finite(segment.frame));
        EXPECT_LT(segment.endBit, packetDrawnBitLimit);
        EXPECT_GE(segment.startBit, 0);
        huge += segment.colorIndex == 0 ? 1 : 0;
    }
    EXPECT_EQ(huge, packetDrawnBitLimit / 32);
    ASSERT_EQ(layout.segments.size(), huge + 1);
    EXPECT_EQ(layout.segments.last().colorIndex, 2);
    EXPECT_EQ(layout.segments.last().startBit, 0);
    EXPECT_EQ(layout.segments.last().endBit, 3);
    EXPECT_TRUE(inside(layout.size, layout.segments[huge - 1].frame));
}

TEST(PieLayout, SlicesTurnClockwiseFromStraightUp)
{
    const PieLayout layout = layoutPie({std::nullopt, {{u"a"_qs, 3}, {u"b<br>c"_qs, 1}}},
                                       fakeMeasure());
    ASSERT_EQ(layout.slices.size(), 2);
    EXPECT_DOUBLE_EQ(layout.slices[0].fraction, 0.75);
    EXPECT_DOUBLE_EQ(layout.slices[0].startAngle, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(layout.slices[1].startAngle, layout.slices[0].endAngle);
    EXPECT_DOUBLE_EQ(layout.slices[1].endAngle, 3 * std::numbers::pi / 2);
    EXPECT_EQ(layout.slices[1].label, u"b c"_qs);
    EXPECT_EQ(layout.slices[1].colorIndex, 1);
    EXPECT_EQ(layout.radius, 76);
    expectPoint(layout.center, 90, 90);
}

TEST(PieLayout, ATotalThatIsNotPositiveGivesEmptySlices)
{
    for (const QList<double> &values : {QList<double>{0, 0}, QList<double>{2, -5}}) {
        PieChart chart;
        for (const double value : values)
            chart.slices.append({u"s"_qs, value});
        const PieLayout layout = layoutPie(chart, fakeMeasure());
        for (const PieLayout::Slice &slice : layout.slices) {
            EXPECT_EQ(slice.fraction, 0);
            EXPECT_DOUBLE_EQ(slice.startAngle, -std::numbers::pi / 2);
            EXPECT_DOUBLE_EQ(slice.endAngle, -std::numbers::pi / 2);
        }
    }
}

TEST(PieLayout, ATallLegendStartsAtTheTopAndWidensTheCanvas)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        PieChart chart;
        for (int i = 0; i < 8; ++i)
            chart.slices.append({u"s"_qs, 1});
        const PieLayout layout = layoutPie(chart, fakeMeasure({{u"s (0000)"_qs, 50}}));
        EXPECT_DOUBLE_EQ(layout.legendOrigin.y(), 14);
        EXPECT_DOUBLE_EQ(layout.size.height(), 14 + 160 * scale + 14);
        EXPECT_DOUBLE_EQ(layout.legendOrigin.x(), layout.center.x() + 76 + 28);
        EXPECT_DOUBLE_EQ(layout.size.width(), layout.legendOrigin.x() + 72 + 14);
    }
}

TEST(PieLayout, AWideTitleMovesTheCircleRight)
{
    const PieLayout layout = layoutPie({u"T"_qs, {}}, fakeMeasure({{u"T"_qs, 400}}));
    // The title, centred over the circle, starts 14 from the left edge.
    EXPECT_DOUBLE_EQ(layout.center.x() - 200, 14);
    EXPECT_DOUBLE_EQ(layout.center.y(), 26 + 14 + 76);
    EXPECT_DOUBLE_EQ(layout.size.width(), layout.center.x() + 200 + 14);
}

} // namespace packetpielayout_test
