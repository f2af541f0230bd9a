#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace vennzenumllayout_test {

using namespace ChartLayoutTesting;

TEST(VennLayout, RadiiFollowTheSizesWithinTheirBounds)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const double base = 92 * scale;
        const VennLayout one = layoutVenn({{{u"a"_qs, std::nullopt, 3}}, {}});
        expectPoint(one.circles[0].center, base + 22, base + 22);
        EXPECT_EQ(one.circles[0].label, u"a"_qs);
        expectPoint(one.circles[0].labelCenter, base + 22, base + 22);
        // Mean 5.1: a tenth-ish and four times-ish of it.
        const VennLayout two = layoutVenn({{{u"s"_qs, u"Small"_qs, 0.2}, {u"b"_qs, std::nullopt, 10}}, {}});
        EXPECT_DOUBLE_EQ(two.circles[0].radius, 0.55 * base);
        EXPECT_DOUBLE_EQ(two.circles[1].radius, std::min(std::sqrt(10 / 5.1), 1.6) * base);
        EXPECT_EQ(two.circles[0].label, u"Small"_qs);
    }
}

TEST(VennLayout, SizesAtOrBelowZeroGiveTheSmallestRadius)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<QList<double>> cases{{0, 0}, {-1, -3}, {-2, 5}, {nan, 1}, {1e12, -1e12}};
    for (const QList<double> &sizes : cases) {
        VennDiagram diagram;
        for (qsizetype i = 0; i < sizes.size(); ++i)
            diagram.sets.append({u"s%1"_qs.arg(i), std::nullopt, sizes[i]});
        diagram.overlaps = {{{u"s0"_qs, u"s1"_qs}, u"both"_qs}};
        const VennLayout layout = layoutVenn(diagram);
        for (const VennLayout::Circle &circle : layout.circles) {
            EXPECT_TRUE(finite(circle.center));
            EXPECT_TRUE(finite(circle.labelCenter));
            EXPECT_GE(circle.radius, 0.55 * 92);
            EXPECT_LE(circle.radius, 1.6 * 92);
        }
        EXPECT_DOUBLE_EQ(layout.circles[0].radius, sizes[0] > 0 && sizes[0] < 1e12 ? 92 * 1.6 : 0.55 * 92);
        EXPECT_TRUE(finite(layout.regionLabels[0].center));
        EXPECT_TRUE(finite(layout.size));
    }
}

TEST(VennLayout, PatternsAndRegionLabels)
{
    VennDiagram three;
    three.sets = {{u"a"_qs, std::nullopt, 1}, {u"b"_qs, std::nullopt, 1}, {u"c"_qs, std::nullopt, 1}};
    three.overlaps = {{{u"a"_qs, u"b"_qs}, u"ab"_qs},
                      {{u"a"_qs, u"b"_qs, u"c"_qs}, u"all"_qs},
                      {{u"a"_qs, u"zz"_qs}, u"gone"_qs},
                      {{}, u"empty"_qs}};
    const VennLayout layout = layoutVenn(three);
    const double h = 22 + 92;
    expectPoint(layout.circles[0].center, h, h);
    expectPoint(layout.circles[1].center, h + 0.62 * 184, h);
    expectPoint(layout.circles[2].center, h + 0.31 * 184, h + 0.62 * 0.87 * 184);
    ASSERT_EQ(layout.regionLabels.size(), 2);
    // Pushed away from c, straight up from the midpoint of a and b.
    expectPoint(layout.regionLabels[0].center, h + 0.31 * 184, h - 0.34 * 92);
    const QPointF centroid = (layout.circles[0].center + layout.circles[1].center
                              + layout.circles[2].center) / 3;
    expectPoint(layout.regionLabels[1].center, centroid.x(), centroid.y());
    // Labels move 0.45 of the radius away from the other centres.
    const QPointF away = layout.circles[0].labelCenter - layout.circles[0].center;
    EXPECT_NEAR(std::hypot(away.x(), away.y()), 0.45 * 92, 1e-9);

    VennDiagram row;
    for (int i = 0; i < 4; ++i)
        row.sets.append({u"s%1"_qs.arg(i), std::nullopt, 1});
    const VennLayout four = layoutVenn(row);
    expectPoint(four.circles[1].center, 22 + 184 + 12 + 92, 22 + 92);
    expectSize(four.size, 22 + 4 * 184 + 3 * 12 + 22, 22 + 184 + 22);
}

ZenUML::Participant participant(const QString &id, ZenUML::ParticipantKind kind =
                                                       ZenUML::ParticipantKind::plain)
{
    return {id, id, kind};
}

TEST(VennLayout, ALargeThirdSetStaysOnTheCanvas)
{
    const VennLayout layout = layoutVenn(
        {{{u"a"_qs, std::nullopt, 0.1}, {u"b"_qs, std::nullopt, 0.1}, {u"c"_qs, std::nullopt, 10}}, {}});
    double left = 1e9;
    double top = 1e9;
    for (const VennLayout::Circle &circle : layout.circles) {
        left = std::min(left, circle.center.x() - circle.radius);
        top = std::min(top, circle.center.y() - circle.radius);
        EXPECT_LE(circle.center.x() + circle.radius, layout.size.width() - 22 + 1e-9);
    }
    EXPECT_NEAR(left, 22, 1e-9);
    EXPECT_GE(top, 22 - 1e-9);
    // The pattern itself is kept: the third circle stands under the middle of the first two.
    EXPECT_DOUBLE_EQ(layout.circles[2].center.x(),
                     (layout.circles[0].center.x() + layout.circles[1].center.x()) / 2);
}

// A set label pushed outwards beyond its circle, or wider than the diagram, makes room for itself
// on every side; without a measure nothing moves.
TEST(VennLayout, LabelsWiderThanTheMarginWidenTheCanvas)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const VennDiagram diagram{{{u"a"_qs, u"Alpha"_qs, 14}, {u"b"_qs, u"a rather long set name here"_qs, 4}},
                                  {{{u"a"_qs, u"b"_qs}, u"a shared part with a long name"_qs}}};
        const VennLayout bare = layoutVenn(diagram);
        const TextMeasure measure = fakeMeasure({{u"a rather long set name here"_qs, 400}, {u"Alpha"_qs, 300}});
        const VennLayout fitted = layoutVenn(diagram, measure);
        ASSERT_EQ(fitted.circles.size(), 2);
        auto inside = [&](const QString &text, const QPointF &centre) {
            const double w = measure(text, 10.5).width();
            EXPECT_GE(centre.x() - w / 2, 8 - 1e-9) << text.toStdString();
            EXPECT_LE(centre.x() + w / 2, fitted.size.width() - 8 + 1e-9) << text.toStdString();
            EXPECT_GE(centre.y() - 7, 8 - 1e-9) << text.toStdString();
        };
        inside(*fitted.circles[0].label, fitted.circles[0].labelCenter);
        inside(*fitted.circles[1].label, fitted.circles[1].labelCenter);
        inside(fitted.regionLabels[0].text, fitted.regionLabels[0].center);
        // The same picture, moved as one.
        const QPointF shift = fitted.circles[0].center - bare.circles[0].center;
        EXPECT_GT(shift.x(), 0);
        EXPECT_EQ(fitted.circles[1].center, bare.circles[1].center + shift);
        EXPECT_EQ(fitted.regionLabels[0].center, bare.regionLabels[0].center + shift);
        EXPECT_EQ(fitted.circles[1].radius, bare.circles[1].radius);
    }
}

TEST(ZenUMLLayout, BoxesGapsAndArrows)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        ZenUML diagram;
        diagram.title = u"T"_qs;
        diagram.participants = {participant(u"A"_qs, ZenUML::ParticipantKind::actor),
                                participant(u"B"_qs), participant(u"C"_qs)};
        diagram.messages = {{u"A"_qs, u"B"_qs, u"wide"_qs, false},
                            {u"C"_qs, u"C"_qs, u"loop"_qs, true},
                            {u"A"_qs, u"ghost"_qs, u"x"_qs, false},
                            {u"B"_qs, u"B"_qs, u"same"_qs, false},
                            {u"A"_qs, u"C"_qs, u"far"_qs, false}};
        const ZenUMLLayout layout = layoutZenUML(diagram, fakeMeasure({{u"wide"_qs, 100},
                                                                       {u"loop"_qs, 50}}));
        ASSERT_EQ(layout.participants.size(), 3);
        EXPECT_EQ(layout.participants[0].stereotype, u"«Actor»"_qs);
        EXPECT_FALSE(layout.participants[1].stereotype);
        const double top = 14 + 26 * scale;
        expectRect(layout.participants[0].frame, 14, top, 66, 38 * scale);
        // The message between neighbours widens their gap to its label plus 20.
        EXPECT_DOUBLE_EQ(layout.participants[1].frame.left(), 14 + 66 + 120);
        EXPECT_DOUBLE_EQ(layout.participants[2].frame.left(), 14 + 66 + 120 + 66 + 42);
        ASSERT_EQ(layout.arrows.size(), 4);
        const double first = top + 38 * scale + 26 * scale;
        EXPECT_DOUBLE_EQ(layout.arrows[0].y, first);
        EXPECT_TRUE(layout.arrows[1].isSelf);
        EXPECT_DOUBLE_EQ(layout.arrows[1].toX - layout.arrows[1].fromX, 26);
        EXPECT_DOUBLE_EQ(layout.arrows[1].selfHeight, 18 * scale);
        EXPECT_DOUBLE_EQ(layout.arrows[2].y, first + 34 * scale + 42 * scale);
        EXPECT_DOUBLE_EQ(layout.arrows[2].fromX, layout.arrows[2].toX);
        const double end = first + 3 * 34 * scale + 42 * scale + 8;
        EXPECT_DOUBLE_EQ(layout.participants[0].lifelineBottom, end);
        // The self message on the last participant widens the right margin instead of a gap.
        expectSize(layout.size, layout.participants[2].frame.right() + 50 + 44 + 14, end + 14);
    }
}

TEST(ZenUMLLayout, SizesAreCapped)
{
    ZenUML diagram;
    diagram.participants = {participant(u"A"_qs), participant(u"B"_qs)};
    for (int i = 0; i < 200; ++i)
        diagram.messages.append({u"A"_qs, u"B"_qs, u"m"_qs, false});
    const ZenUMLLayout layout = layoutZenUML(diagram, fakeMeasure());
    EXPECT_DOUBLE_EQ(layout.size.height(), 3999);
    EXPECT_GT(layout.participants[0].lifelineBottom, 3999);
    EXPECT_DOUBLE_EQ(zenUMLLabelLift(), 9);
    EXPECT_DOUBLE_EQ(zenUMLMetrics().boxHeight, 38);
}

} // namespace vennzenumllayout_test
