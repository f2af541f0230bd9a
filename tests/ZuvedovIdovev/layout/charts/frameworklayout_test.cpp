#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace frameworklayout_test {

using namespace ChartLayoutTesting;

using Domain = CynefinDiagram::Domain;

void expectPointAt(const QPointF &actual, const QPointF &expected)
{
    expectPoint(actual, expected.x(), expected.y());
}

TEST(CynefinLayout, QuadrantsGrowWithTheLongestList)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        QMap<Domain, QList<QString>> items;
        items[Domain::clear] = {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs};
        items[Domain::confusion] = {u"a"_qs, u"b"_qs, u"c"_qs};
        const CynefinLayout layout = layoutCynefin(std::nullopt, items, {});
        const double w = 250 * scale;
        const double h = 183 * scale;
        ASSERT_EQ(layout.quadrants.size(), 4);
        expectRect(layout.quadrants[3].frame, 14 + w + 4, 14 + h + 4, w, h);
        EXPECT_EQ(layout.quadrants[3].domain, u"clear"_qs);
        EXPECT_EQ(layout.quadrants[3].heuristic, u"sense · categorize · respond"_qs);
        EXPECT_EQ(layout.quadrants[2].name, u"Chaotic"_qs);
        EXPECT_EQ(layout.quadrants[2].colorIndex, 2);
        expectPoint(layout.quadrants[3].items[6].center, layout.quadrants[3].frame.center().x(),
                    layout.quadrants[3].frame.top() + 154 * scale);
        ASSERT_TRUE(layout.center);
        EXPECT_EQ(layout.center->items.size(), 2);
        EXPECT_EQ(layout.center->colorIndex, 4);
        expectRect(layout.center->frame, 14 + w + 2 - 52 * scale, 14 + h + 2 - 52 * scale,
                   104 * scale, 104 * scale);
        expectSize(layout.size, 2 * w + 32, 14 + 2 * h + 18);
    }
}

TEST(CynefinLayout, TransitionsKeepToTheBandsFreeOfText)
{
    const QList<CynefinDiagram::Transition> transitions{
        {Domain::complex, Domain::complicated, u"up"_qs},
        {Domain::confusion, Domain::clear, std::nullopt},
        {Domain::chaotic, Domain::chaotic, std::nullopt},
        {Domain::complex, Domain::clear, std::nullopt},
        {Domain::complicated, Domain::clear, std::nullopt},
        {Domain::clear, Domain::chaotic, std::nullopt}};
    const CynefinLayout layout = layoutCynefin(u""_qs, {}, transitions);
    EXPECT_FALSE(layout.center);
    const double top = 40;
    const double middle = top + 152; // the gap between the rows
    const double upperBand = middle - 2 - 14, lowerStrip = middle + 2 + 7, lowerBand = top + 304 - 14;
    // Across the side of two upper quadrants: the middle 40 % of the way, in their bottom band.
    const CynefinLayout::Transition &up = layout.transitions[0];
    expectPoint(up.from, 139 + 0.3 * 254, upperBand);
    expectPoint(up.to, 139 + 0.7 * 254, upperBand);
    expectPoint(up.labelCenter, (up.from.x() + up.to.x()) / 2, upperBand - 10);
    EXPECT_EQ(up.label, u"up"_qs);
    // From the centre into the top strip of a lower quadrant.
    expectPointAt(layout.transitions[1].from, QPointF(266, middle) + 0.3 * QPointF(393 - 266, lowerStrip - middle));
    // A domain to itself: both ends on one point.
    EXPECT_EQ(layout.transitions[2].from, layout.transitions[2].to);
    expectPoint(layout.transitions[2].from, 139, lowerBand);
    // A diagonal crosses the middle between the bands.
    expectPointAt((layout.transitions[3].from + layout.transitions[3].to) / 2,
                  QPointF(266, (upperBand + lowerStrip) / 2));
    // Straight down a column: the whole way from the band to the strip.
    expectPoint(layout.transitions[4].from, 393, upperBand);
    expectPoint(layout.transitions[4].to, 393, lowerStrip);
    // Between the two lower quadrants: in their bottom band.
    expectPoint(layout.transitions[5].from, 393 - 0.3 * 254, lowerBand);
}

// With long lists in every domain and transitions between every pair, no arrow runs over a text.
TEST(CynefinLayout, TransitionsNeverCrossTexts)
{
    const Domain domains[] = {Domain::complex, Domain::complicated, Domain::chaotic, Domain::clear, Domain::confusion};
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        QMap<Domain, QList<QString>> items;
        QList<CynefinDiagram::Transition> transitions;
        for (int i = 0; i < 5; ++i) {
            for (int k = 0; k <= i + 2; ++k)
                items[domains[i]].append(u"a rather long item text %1"_qs.arg(k));
            for (int j = 0; j < 5; ++j)
                transitions.append({domains[i], domains[j], u"move"_qs});
        }
        const CynefinLayout layout = layoutCynefin(u"Map"_qs, items, transitions);
        for (const auto &v : DiagramLayoutLinter::lint(DiagramScene::fromCynefinLayout(layout, fakeMeasure())))
            EXPECT_NE(v.severity, LayoutViolation::Severity::error)
                << "scale " << scale << ": " << v.kind.toStdString() << ": " << v.detail.toStdString();
    }
}

TEST(EventModelingLayout, LanesColumnsAndConnectors)
{
    using Kind = EventModelingDiagram::Kind;
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const QList<EventModelingDiagram::Frame> frames{{5, Kind::command, u"Do"_qs},
                                                        {5, Kind::readmodel, u"View"_qs},
                                                        {1, Kind::event, u"wide"_qs},
                                                        {3, Kind::event, u"Ev"_qs}};
        const EventModelingLayout layout = layoutEventModeling(frames, fakeMeasure({{u"wide"_qs, 100}}));
        ASSERT_EQ(layout.lanes.size(), 2);
        EXPECT_EQ(layout.lanes[0].name, u"Commands / Read Models"_qs);
        const double lane = 28 + 34 * scale;
        expectRect(layout.lanes[1].band, 14, 14 + lane, layout.size.width() - 28, lane);
        // The caption column is as wide as the longest lane name (115.5 at 10.5) and 12 more.
        const double x1 = std::max(86 * scale, 115.5 + 12) + 14;
        // Time frames 1, 3, 5, 5: the first 120 wide, the others at least 64. The command and the
        // read model of frame 5 share a lane, so the second takes a column of its own.
        expectRect(layout.frames[2].frame, x1, 14 + lane + 14, 120, 34 * scale);
        expectRect(layout.frames[3].frame, x1 + 142, 14 + lane + 14, 64, 34 * scale);
        expectRect(layout.frames[0].frame, x1 + 228, 28, 64, 34 * scale);
        expectRect(layout.frames[1].frame, x1 + 314, 28, 64, 34 * scale);
        EXPECT_EQ(layout.frames[0].colorIndex, 5);
        EXPECT_EQ(layout.frames[1].kind, u"readmodel"_qs);
        // Connectors follow time order (wide, Ev, Do, View), each an elbow to the right that turns
        // in the gap between two columns.
        ASSERT_EQ(layout.connectors.size(), 3);
        const QRectF *route[] = {&layout.frames[2].frame, &layout.frames[3].frame, &layout.frames[0].frame,
                                 &layout.frames[1].frame};
        for (int c = 0; c < 3; ++c) {
            const QList<QPointF> &elbow = layout.connectors[c];
            ASSERT_EQ(elbow.size(), 4);
            expectPoint(elbow[0], route[c]->right(), route[c]->center().y());
            expectPoint(elbow[3], route[c + 1]->left(), route[c + 1]->center().y());
            EXPECT_DOUBLE_EQ(elbow[1].x(), route[c]->right() + 11);
        }
        expectSize(layout.size, x1 + 120 + 22 + 64 + 22 + 64 + 22 + 64 + 14, 2 * lane + 28);
    }
}

// Frames of one time frame share a column: connectors run straight between facing sides, up or
// down; a frame whose lane is taken, or lies across a connector already in the column, moves on.
TEST(EventModelingLayout, SharedColumnsKeepConnectorsOffFrames)
{
    using Kind = EventModelingDiagram::Kind;
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const QList<EventModelingDiagram::Frame> frames{
            {1, Kind::ui, u"A"_qs}, {1, Kind::event, u"B"_qs},  {1, Kind::command, u"C"_qs},
            {2, Kind::event, u"D"_qs}, {2, Kind::ui, u"E"_qs}, {2, Kind::event, u"F"_qs}};
        const EventModelingLayout layout = layoutEventModeling(frames, fakeMeasure());
        const auto &f = layout.frames;
        EXPECT_EQ(f[0].frame.x(), f[1].frame.x());
        EXPECT_GT(f[2].frame.x(), f[1].frame.x()) << "C lies across the connector from A down to B";
        EXPECT_GT(f[3].frame.x(), f[2].frame.x());
        EXPECT_EQ(f[4].frame.x(), f[3].frame.x());
        EXPECT_GT(f[5].frame.x(), f[4].frame.x()) << "F's lane is taken by D";
        ASSERT_EQ(layout.connectors.size(), 5);
        EXPECT_EQ(layout.connectors[0], (QList<QPointF>{{f[0].frame.center().x(), f[0].frame.bottom()},
                                                        {f[1].frame.center().x(), f[1].frame.top()}}));
        EXPECT_EQ(layout.connectors[3], (QList<QPointF>{{f[3].frame.center().x(), f[3].frame.top()},
                                                        {f[4].frame.center().x(), f[4].frame.bottom()}}));
        for (const auto &v : DiagramLayoutLinter::lint(DiagramScene::fromEventModelingLayout(layout, fakeMeasure())))
            EXPECT_NE(v.severity, LayoutViolation::Severity::error) << v.kind.toStdString() << ": " << v.detail.toStdString();
    }
}

TEST(IshikawaLayout, RibsAlternateAndTwigsSpreadAlongThem)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        IshikawaDiagram diagram;
        diagram.problem = u"P"_qs;
        diagram.causes = {{u"c0"_qs, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
                          {u"c1"_qs, {}},
                          {u"c2"_qs, {u"x"_qs}}};
        const IshikawaLayout layout = layoutIshikawa(diagram, fakeMeasure({{u"a"_qs, 200}}));
        const double length = 150 * scale;
        const double run = 0.58 * length;
        const double column = std::max(run / 2 + 200 + 42, 150.0);
        const double spine = length + 18 * scale + 16;
        expectPoint(layout.spineStart, 20, spine);
        expectPoint(layout.spineEnd, 20 + 2 * column + 40, spine);
        ASSERT_EQ(layout.ribs.size(), 3);
        EXPECT_EQ(layout.ribs[1].label, u"c2"_qs);
        EXPECT_EQ(layout.ribs[1].colorIndex, 2);
        expectPoint(layout.ribs[1].from, 60 + column, spine);
        const IshikawaLayout::Rib &below = layout.ribs[2];
        EXPECT_FALSE(below.above);
        expectPoint(below.from, 60 + column / 2, spine);
        expectPoint(below.to, 60 + column / 2 + run, spine + length);
        EXPECT_TRUE(below.twigs.isEmpty());
        const IshikawaLayout::Rib &first = layout.ribs[0];
        ASSERT_EQ(first.twigs.size(), 4);
        expectPoint(first.twigs[0].from, first.to.x() - 0.2 * run, first.to.y() + 0.2 * length);
        expectPoint(first.twigs[0].labelCenter, first.twigs[0].from.x() + 16 + 4 + 100,
                    first.twigs[0].from.y());
        expectRect(layout.headFrame, layout.spineEnd.x() + 2, spine - 17 * scale, 6 + 22, 34 * scale);
        EXPECT_DOUBLE_EQ(layout.size.height(), 18 * scale + length + spine + 16);
    }
}

TEST(WardleyLayout, PositionsLinksAndEvolves)
{
    WardleyMap map;
    map.components = {{u"a"_qs, 1, 0, true, false, WardleyMap::Decorator::buy},
                      {u"b"_qs, 0, 1, false, true, std::nullopt},
                      {u"a"_qs, 0.5, 0.5, false, false, std::nullopt}};
    map.links = {{u"a"_qs, u"b"_qs, true}, {u"a"_qs, u"ghost"_qs, false}};
    map.evolves = {{u"b"_qs, 0.25}, {u"ghost"_qs, 1}};
    map.notes = {{u"a note that is very long"_qs, 0.5, 0}};
    const WardleyLayout layout = layoutWardley(map, fakeMeasure());
    const QRectF plot(38, 14, 560, 400);
    EXPECT_EQ(layout.plotFrame, plot);
    ASSERT_EQ(layout.bands.size(), 4);
    EXPECT_EQ(layout.bands[2], std::pair(38.0 + 280, u"Product (+rental)"_qs));
    ASSERT_EQ(layout.nodes.size(), 3);
    // Both "a" nodes stand at the later one's point.
    EXPECT_EQ(layout.nodes[0].center, QPointF(318, 214));
    EXPECT_EQ(layout.nodes[2].center, QPointF(318, 214));
    EXPECT_EQ(layout.nodes[0].decorator, u"buy"_qs);
    EXPECT_EQ(layout.nodes[1].center, QPointF(598, 414));
    ASSERT_EQ(layout.links.size(), 1);
    EXPECT_TRUE(layout.links[0].isFlow);
    ASSERT_EQ(layout.evolves.size(), 1);
    EXPECT_EQ(layout.evolves[0].to, QPointF(38 + 140, 414));
    // The note is moved right so that its text starts 2 from the left edge.
    EXPECT_DOUBLE_EQ(layout.notes[0].center.x(), 24 * 5.25 / 2 + 2);
    expectSize(layout.size, 612, 448);
}

TEST(WardleyLayout, LabelsAvoidEarlierLabelsAndStayOnTheCanvas)
{
    WardleyMap map;
    for (int i = 0; i < 3; ++i)
        map.components.append({u"same"_qs + QString::number(i), 0.5, 0.5, false, false, std::nullopt});
    map.components.append({u"edge"_qs, 1, 1, false, false, std::nullopt});
    const WardleyLayout layout = layoutWardley(map, fakeMeasure());
    // The first label takes the first candidate, above right of its point.
    const double w = 5 * 5.25;
    const double h = 10.5 * 1.25;
    expectRect(layout.nodes[0].labelFrame, 318 + 7, 214 - h - 4, w, h);
    for (int i = 1; i < 3; ++i) {
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(DiagramGeometry::intersects(layout.nodes[i].labelFrame.adjusted(-2, -2, 2, 2),
                                                     layout.nodes[j].labelFrame));
    }
    // Near the corner, the label is clamped onto the canvas.
    EXPECT_GE(layout.nodes[3].labelFrame.top(), 1);
    EXPECT_LE(layout.nodes[3].labelFrame.right(), 598 + 14);
}

} // namespace frameworklayout_test
