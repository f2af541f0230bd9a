#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/radarlayout.h"
#include "ZuvedovIdovev/layout/charts/xychartlayout.h"

#include <cmath>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace plotchartlayout_test {

using namespace ChartLayoutTesting;

TEST(QuadrantLayout, PointsStandOnThePlotWithYGrowingUpwards)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        QuadrantChart chart;
        chart.points = {{u"origin"_qs, 0, 0}, {u"corner"_qs, 1, 1}};
        const QuadrantLayout layout = layoutQuadrant(chart, fakeMeasure({{u"corner"_qs, 60}}));
        const double side = 460 * scale;
        expectRect(layout.plotRect, 14 + 20 * scale, 14, side, side);
        expectPoint(layout.points[0].position, layout.plotRect.left(), layout.plotRect.bottom());
        expectPoint(layout.points[1].position, layout.plotRect.right(), layout.plotRect.top());
        expectPoint(layout.points[1].labelPoint, layout.plotRect.right() + 9, layout.plotRect.top());
        EXPECT_DOUBLE_EQ(layout.size.width(), layout.plotRect.right() + 9 + 60 + 14);
        ASSERT_EQ(layout.quadrantRects.size(), 4);
        expectRect(layout.quadrantRects[0], layout.plotRect.center().x(), 14, side / 2, side / 2);
        expectRect(layout.quadrantRects[2], layout.plotRect.left(), layout.plotRect.center().y(),
                   side / 2, side / 2);
    }
}

TEST(QuadrantLayout, CaptionsForPresentQuadrantsAndAxesOnly)
{
    QuadrantChart chart;
    chart.title = u"Two<br>lines"_qs;
    chart.quadrants = {u"one"_qs, std::nullopt, u"three"_qs, u"four"_qs, u"five"_qs};
    chart.xAxisRight = u"right"_qs;
    chart.yAxisBottom = u"bottom"_qs;
    const QuadrantLayout layout = layoutQuadrant(chart, fakeMeasure());
    EXPECT_EQ(layout.title, u"Two lines"_qs);
    ASSERT_EQ(layout.quadrantLabels.size(), 3);
    EXPECT_EQ(layout.quadrantLabels[1].text, u"three"_qs);
    const QRectF plot = layout.plotRect;
    expectPoint(layout.quadrantLabels[0].center, plot.left() + 3 * 460 / 4.0, plot.top() + 14);
    expectPoint(layout.quadrantLabels[1].center, plot.left() + 460 / 4.0, plot.bottom() - 14);
    ASSERT_EQ(layout.xAxisLabels.size(), 1);
    expectPoint(layout.xAxisLabels[0].center, plot.left() + 345, plot.bottom() + 15);
    ASSERT_EQ(layout.yAxisLabels.size(), 1);
    expectPoint(layout.yAxisLabels[0].center, plot.left() - 10, plot.top() + 345);
    EXPECT_DOUBLE_EQ(plot.top(), 40);
}

TEST(RadarLayout, RingsSpokesAndCurvesFollowTheAxes)
{
    RadarChart chart;
    chart.axes = {{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}, {u"c"_qs, u"C"_qs}, {u"d"_qs, u"D"_qs}};
    chart.ticks = 4;
    chart.minValue = 0;
    chart.maxValue = 100;
    chart.curves = {{u"first"_qs, {100, 50, -50, 0}}};
    const RadarLayout layout = layoutRadar(chart, fakeMeasure());
    expectPoint(layout.center, 200, 148);
    ASSERT_EQ(layout.rings.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(layout.rings[k].points[0].y(), 148 - 27 * (k + 1), 1e-9);
    expectPoint(layout.spokes[1].end, 200 + 108, 148);
    EXPECT_NEAR(layout.spokes[0].labelPoint.y(), 148 - 1.16 * 108, 1e-9);
    const QList<QPointF> &curve = layout.curves[0].points;
    expectPoint(curve[0], 200, 148 - 108);
    expectPoint(curve[1], 200 + 54, 148);
    // Below the minimum lies across the centre.
    expectPoint(curve[2], 200, 148 - 54);
    expectPoint(curve[3], 200, 148);
    expectPoint(layout.legend[0].swatchCenter, 20, 148 + 108 + 26 + 10);
}

TEST(RadarLayout, EqualBoundsAndMissingAxesStayDefined)
{
    RadarChart chart;
    chart.minValue = chart.maxValue = 5;
    chart.axes = {{u"a"_qs, u"A"_qs}};
    chart.curves = {{u"c"_qs, {5, 6}}};
    const RadarLayout layout = layoutRadar(chart, fakeMeasure());
    expectPoint(layout.curves[0].points[0], 200, 148);
    // One past the bound lies on the ring; a second value continues round the single axis.
    expectPoint(layout.curves[0].points[1], 200, 148 - 108);

    chart.axes.clear();
    const RadarLayout noAxes = layoutRadar(chart, fakeMeasure());
    ASSERT_EQ(noAxes.curves.size(), 1);
    EXPECT_TRUE(noAxes.curves[0].points.isEmpty());
    EXPECT_TRUE(noAxes.spokes.isEmpty());
    EXPECT_TRUE(finite(noAxes.size));
}

TEST(RadarLayout, ALongLegendLabelWidensTheCanvas)
{
    DiagramTextScale::Binding binding(2);
    RadarChart chart;
    chart.curves = {{u"long"_qs, {}}};
    const RadarLayout layout = layoutRadar(chart, fakeMeasure({{u"long"_qs, 900}}));
    EXPECT_DOUBLE_EQ(layout.size.width(), 900 + 18 + 28);
    EXPECT_DOUBLE_EQ(layout.legend[0].labelPoint.x(), 32);
    EXPECT_DOUBLE_EQ(layout.size.height(), layout.legend[0].labelPoint.y() + 28);
}

TEST(XYChartLayout, NiceUpperEndsAndValueLabels)
{
    struct Case
    {
        QList<double> values;
        std::optional<double> yMin;
        std::optional<double> yMax;
        QStringList labels;
    };
    const Case cases[] = {
        {{}, {}, {}, {u"0"_qs, u"0.2"_qs, u"0.5"_qs, u"0.8"_qs, u"1"_qs}},
        {{0, 37}, {}, {}, {u"0"_qs, u"12.5"_qs, u"25"_qs, u"37.5"_qs, u"50"_qs}},
        {{0, 0}, {}, {}, {u"0"_qs, u"0.2"_qs, u"0.5"_qs, u"0.8"_qs, u"1"_qs}},
        {{10, 20}, {5}, {30}, {u"0"_qs, u"7.5"_qs, u"15"_qs, u"22.5"_qs, u"30"_qs}},
        {{450}, {}, {}, {u"0"_qs, u"125"_qs, u"250"_qs, u"375"_qs, u"500"_qs}},
        {{-450, 450}, {}, {}, {u"-450"_qs, u"-213"_qs, u"25"_qs, u"263"_qs, u"500"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values.size());
        XYChart chart;
        chart.series = {{XYChart::SeriesKind::bar, c.values}};
        chart.yMin = c.yMin;
        chart.yMax = c.yMax;
        const XYChartLayout layout = layoutXYChart(chart);
        QStringList labels;
        for (const XYChartLayout::Label &label : layout.yLabels)
            labels.append(label.text);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(XYChartLayout, BarsHangFromTheZeroLineAndLinesStopAtTheCategories)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        XYChart chart;
        chart.categories = {u"a"_qs, u"b"_qs};
        chart.xAxisTitle = u"x"_qs;
        chart.series = {{XYChart::SeriesKind::bar, {10, -10, -3}},
                        {XYChart::SeriesKind::line, {5, 6, 7}},
                        {XYChart::SeriesKind::bar, {}}};
        const XYChartLayout layout = layoutXYChart(chart);
        const QRectF plot = layout.plotRect;
        expectRect(plot, 14 + 44 * scale, 14, 112 * scale, 240 * scale);
        ASSERT_EQ(layout.bars.size(), 2);
        const double slot = 56 * scale;
        const double sub = 0.7 * slot / 2;
        const double zero = plot.bottom() - 0.5 * plot.height();
        expectRect(layout.bars[0].frame, plot.left() + 0.5 * slot - 0.35 * slot + 0.1 * sub,
                   zero - 0.5 * plot.height(), 0.8 * sub, 0.5 * plot.height());
        EXPECT_DOUBLE_EQ(layout.bars[1].frame.top(), zero);
        ASSERT_EQ(layout.lines.size(), 1);
        EXPECT_EQ(layout.lines[0].colorIndex, 1);
        EXPECT_EQ(layout.lines[0].points.size(), 2);
        ASSERT_TRUE(layout.xAxisTitle);
        expectPoint(layout.xAxisTitle->center, plot.center().x(), plot.bottom() + 38 * scale - 2);
        EXPECT_DOUBLE_EQ(layout.size.height(), plot.bottom() + 38 * scale + 14);
    }
}

} // namespace plotchartlayout_test
