#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace swimlanelayout_test {

using namespace ChartLayoutTesting;

using Shape = Flowchart::NodeShape;

SwimlaneDiagram::Node node(const QString &id, const QString &lane, Shape shape = Shape::rectangle)
{
    return {id, id, shape, lane};
}

TEST(SwimlaneLayout, LanesWithoutNodesAndNodesWithoutLanes)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const SwimlaneLayout empty = layoutSwimlane({{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}}, {}, {},
                                                    fakeMeasure());
        ASSERT_EQ(empty.lanes.size(), 2);
        const double lane = 32 + 32 * scale;
        expectRect(empty.lanes[1].band, 14, 14 + lane + 4, 30 * scale + 64, lane);
        expectSize(empty.size, 14 + 30 * scale + 64 + 14, 14 + 2 * lane + 4 + 14);

        const SwimlaneLayout laneless = layoutSwimlane(
            {}, {node(u"x"_qs, u"nowhere"_qs)}, {}, fakeMeasure({{u"x"_qs, 100}}));
        EXPECT_TRUE(laneless.nodes.isEmpty());
        expectSize(laneless.size, 14 + 30 * scale + 122 + 14, 24);
    }
}

TEST(SwimlaneLayout, ColumnsAreSharedAndRowsStackWithinALane)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const QList<SwimlaneDiagram::Lane> lanes{{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}};
        const QList<SwimlaneDiagram::Node> nodes{node(u"s"_qs, u"a"_qs), node(u"t"_qs, u"a"_qs),
                                                 node(u"u"_qs, u"b"_qs, Shape::diamond),
                                                 node(u"v"_qs, u"b"_qs)};
        const QList<SwimlaneDiagram::Edge> edges{{u"s"_qs, u"v"_qs, u"go"_qs, false},
                                                 {u"u"_qs, u"v"_qs, std::nullopt, true}};
        const SwimlaneLayout layout = layoutSwimlane(
            lanes, nodes, edges, fakeMeasure({{u"s"_qs, 100}, {u"u"_qs, 10}}));
        ASSERT_EQ(layout.nodes.size(), 4);
        const double gutter = 14 + 30 * scale;
        const double row = 32 * scale;
        // s and t share lane a and layer 0: two rows, model order.
        expectRect(layout.nodes[0].frame, gutter, 14 + 16, 122, row);
        EXPECT_EQ(layout.nodes[1].id, u"t"_qs);
        EXPECT_DOUBLE_EQ(layout.nodes[1].frame.top(), 14 + 16 + 14 * scale + row);
        // u is in the same column in lane b, narrower and centred.
        EXPECT_EQ(layout.nodes[2].id, u"u"_qs);
        EXPECT_DOUBLE_EQ(layout.nodes[2].frame.width(), 44);
        EXPECT_DOUBLE_EQ(layout.nodes[2].frame.center().x(), gutter + 61);
        const double laneA = 32 + 2 * row + 14 * scale;
        EXPECT_DOUBLE_EQ(layout.lanes[1].band.top(), 14 + laneA + 4);
        // v follows in layer 1, one column gap on, centred in its 64-wide column.
        EXPECT_DOUBLE_EQ(layout.nodes[3].frame.left(), gutter + 122 + 46 * scale + 18);
        // s to v: forward between different rows, elbow in the middle of the column gap.
        const SwimlaneLayout::Edge &elbow = layout.edges[0];
        ASSERT_EQ(elbow.points.size(), 4);
        EXPECT_DOUBLE_EQ(elbow.points[1].x(), gutter + 122 + 23 * scale);
        ASSERT_TRUE(elbow.labelCenter);
        expectPoint(*elbow.labelCenter, elbow.points[1].x(), (elbow.points[1].y() + elbow.points[2].y()) / 2);
        // u to v: same row centres, a straight line; no label, so no label centre.
        EXPECT_EQ(layout.edges[1].points.size(), 2);
        EXPECT_FALSE(layout.edges[1].labelCenter);
        EXPECT_TRUE(layout.edges[1].dashed);
    }
}

TEST(SwimlaneLayout, CyclesAndSelfLoopsRunBelowTheBoxes)
{
    DiagramTextScale::Binding binding(2);
    const QList<SwimlaneDiagram::Node> nodes{node(u"a"_qs, u"l"_qs), node(u"b"_qs, u"l"_qs)};
    const QList<SwimlaneDiagram::Edge> edges{{u"a"_qs, u"b"_qs, QString(), false},
                                             {u"b"_qs, u"a"_qs, std::nullopt, false},
                                             {u"a"_qs, u"a"_qs, std::nullopt, false},
                                             {u"a"_qs, u"ghost"_qs, std::nullopt, false}};
    const SwimlaneLayout layout = layoutSwimlane({{u"l"_qs, u"Lane"_qs}}, nodes, edges, fakeMeasure());
    ASSERT_EQ(layout.edges.size(), 3);
    const QRectF a = layout.nodes[0].frame;
    const QRectF b = layout.nodes[1].frame;
    EXPECT_LT(a.right(), b.left());
    // An empty label still counts: the straight edge's label sits 9 above its middle.
    ASSERT_TRUE(layout.edges[0].labelCenter);
    expectPoint(*layout.edges[0].labelCenter, (a.right() + b.left()) / 2, a.center().y() - 9);
    const double below = b.bottom() + 8;
    EXPECT_EQ(layout.edges[1].points,
              (QList<QPointF>{{b.center().x(), b.bottom()}, {b.center().x(), below},
                              {a.center().x(), below}, {a.center().x(), a.bottom()}}));
    EXPECT_EQ(layout.edges[2].points,
              (QList<QPointF>{{a.center().x(), a.bottom()}, {a.center().x(), a.bottom() + 8},
                              {a.center().x(), a.bottom() + 8}, {a.center().x(), a.bottom()}}));
}

// Edges over a column, back to another row or lane, and out of a narrow box in a wide column
// never run through a box: they keep to column gaps and the channels between rows.
TEST(SwimlaneLayout, RoutesGoAroundEveryBox)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const QList<SwimlaneDiagram::Lane> lanes{{u"a"_qs, u"A"_qs}, {u"b"_qs, u"B"_qs}};
        const QList<SwimlaneDiagram::Node> nodes{node(u"n5"_qs, u"a"_qs),    node(u"n2"_qs, u"a"_qs),
                                                 node(u"n4"_qs, u"a"_qs),    node(u"n1"_qs, u"a"_qs),
                                                 node(u"n7"_qs, u"a"_qs),    node(u"wide"_qs, u"b"_qs),
                                                 node(u"x"_qs, u"b"_qs),     node(u"y"_qs, u"b"_qs)};
        const QList<SwimlaneDiagram::Edge> edges{
            {u"n5"_qs, u"n4"_qs, std::nullopt, false}, {u"n2"_qs, u"n1"_qs, std::nullopt, false},
            {u"n2"_qs, u"n7"_qs, u"skip"_qs, false},   {u"n1"_qs, u"n7"_qs, std::nullopt, false},
            {u"wide"_qs, u"y"_qs, std::nullopt, false}, {u"x"_qs, u"y"_qs, std::nullopt, false},
            {u"n7"_qs, u"n5"_qs, u"back"_qs, false},   {u"y"_qs, u"x"_qs, std::nullopt, false}};
        const SwimlaneLayout layout =
            layoutSwimlane(lanes, nodes, edges, fakeMeasure({{u"wide"_qs, 300}}));
        ASSERT_EQ(layout.edges.size(), edges.size());
        for (qsizetype e = 0; e < layout.edges.size(); ++e) {
            const QList<QPointF> &p = layout.edges[e].points;
            for (const SwimlaneLayout::Node &box : layout.nodes) {
                double inside = 0;
                for (qsizetype k = 0; k + 1 < p.size(); ++k)
                    inside += DiagramLayoutLinter::clippedLength(p[k], p[k + 1], box.frame.adjusted(1, 1, -1, -1));
                EXPECT_EQ(inside, 0) << "edge " << e << " runs through " << box.id.toStdString() << " at scale "
                                     << scale;
            }
        }
        for (const auto &v : DiagramLayoutLinter::lint(DiagramScene::fromSwimlaneLayout(layout, fakeMeasure())))
            EXPECT_NE(v.severity, LayoutViolation::Severity::error) << v.kind.toStdString() << ": " << v.detail.toStdString();
    }
}

} // namespace swimlanelayout_test
