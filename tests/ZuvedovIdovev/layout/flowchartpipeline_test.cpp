#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using G = DiagramGeometry;
using Shape = Flowchart::NodeShape;

namespace flowchartpipeline_test {

// Fixed fake measure: "L40" measures 40 x 14 at 12 points; otherwise 6 points per character
// at 12 points and a line height of the size plus 2; the empty text is 0 x 0.
QSizeF fakeMeasure(const QString &text, double size)
{
    if (text.isEmpty())
        return {0, 0};
    if (text == u"L40")
        return {40 * size / 12, 14 * size / 12};
    return {double(text.size()) * size / 2, size + 2};
}

Flowchart::Edge edge(const char *from, const char *to, std::optional<QString> label = std::nullopt)
{
    Flowchart::Edge e;
    e.from = QString::fromUtf8(from);
    e.to = QString::fromUtf8(to);
    e.label = std::move(label);
    e.hasArrow = true;
    return e;
}

Flowchart::Node node(const char *id, Shape shape = Shape::rectangle)
{
    return {QString::fromUtf8(id), QString::fromUtf8(id), shape};
}

bool axisParallel(const QList<QPointF> &route)
{
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        if (std::abs(route[i].x() - route[i + 1].x()) > 0.5 && std::abs(route[i].y() - route[i + 1].y()) > 0.5)
            return false;
    return true;
}

// Random flowcharts: cycles, self-loops, long edges, diamonds, labels, invisible edges.
Flowchart randomChart(QRandomGenerator &random, int n, int m, Flowchart::Direction direction)
{
    Flowchart chart;
    chart.direction = direction;
    for (int i = 0; i < n; ++i) {
        const auto shape = Shape(random.bounded(16));
        chart.nodes.append({QStringLiteral("n%1").arg(i), QStringLiteral("node %1").arg(i), shape});
    }
    for (int i = 0; i < m; ++i) {
        Flowchart::Edge e;
        e.from = chart.nodes[random.bounded(n)].id;
        e.to = chart.nodes[random.bounded(n)].id;
        if (random.bounded(4) == 0)
            e.label = QStringLiteral("label %1").arg(i);
        e.hasArrow = random.bounded(5) != 0;
        e.backArrow = random.bounded(9) == 0;
        e.invisible = random.bounded(20) == 0;
        e.length = 1 + random.bounded(3);
        chart.edges.append(e);
    }
    return chart;
}

TEST(FlowchartNodeSizes, ShapeTable)
{
    struct Case
    {
        Shape shape;
        const char *label;
        QSizeF size;
    };
    const Case cases[] = {
        {Shape::diamond, "L40", {88.4, 48}},
        {Shape::circle, "L40", {68, 68}},
        {Shape::stateStart, "L40", {14, 14}},
        {Shape::stateEnd, "", {18, 18}},
        {Shape::rectangle, "", {56, 18}},
        {Shape::cylinder, "L40", {68, 44}},
        {Shape::hexagon, "L40", {100, 32}},
        {Shape::subroutine, "L40", {84, 32}},
        {Shape::doubleCircle, "L40", {76, 76}},
        {Shape::asymmetric, "L40", {84, 32}},
    };
    for (const auto &c : cases) {
        const auto sizes = flowchartNodeSizes({{"x", QString::fromUtf8(c.label), c.shape}}, fakeMeasure);
        EXPECT_NEAR(sizes.value("x").width(), c.size.width(), 1e-9) << int(c.shape);
        EXPECT_NEAR(sizes.value("x").height(), c.size.height(), 1e-9) << int(c.shape);
    }
}

TEST(SelfLoopPaths, NestedLoopsOnOneNode)
{
    const QList<Flowchart::Edge> edges{edge("A", "A"), edge("A", "A")};
    auto invisible = edge("A", "A");
    invisible.invisible = true;
    const auto loops = selfLoopPaths(edges + QList<Flowchart::Edge>{invisible},
                                     {{"A", QSizeF(60, 40)}}, false, fakeMeasure);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops.at(0), (SelfLoopPath{"A", 0, 24, 12, 36, false}));
    EXPECT_EQ(loops.at(1), (SelfLoopPath{"A", 1, 60, 22, 72, true}));
}

TEST(PlaceLayers, SingleNodeAndNone)
{
    const auto one = placeLayers({{"A"}}, {{"A", QSizeF(80, 40)}}, {}, false, {56}, 0, 0);
    EXPECT_EQ(one.frames.value("A"), QRectF(12, 12, 80, 40));
    EXPECT_EQ(one.mainExtent, 64);
    EXPECT_EQ(one.crossExtent, 80);
    const auto none = placeLayers({}, {}, {}, false, {56}, 3, 4);
    EXPECT_EQ(none.mainExtent, 31);
}

TEST(FlowchartLayout, LengthPlaceholdersDummiesAndGaps)
{
    auto longEdge = edge("A", "B");
    longEdge.length = 3;
    const auto layout = layoutFlowchart(Flowchart::Direction::topDown, {node("A"), node("B")},
                                        {longEdge}, {}, fakeMeasure, {});
    ASSERT_EQ(layout.nodes.size(), 2);
    const QRectF a = layout.nodes[0].frame;
    const QRectF b = layout.nodes[1].frame;
    // Three layers apart: two gaps of 56 and two 1-point dummy layers between them.
    EXPECT_EQ(G::minY(b) - G::maxY(a), 56 * 3 + 2);
    ASSERT_EQ(layout.edges.size(), 1);
    EXPECT_TRUE(axisParallel(layout.edges[0].points));

    // A labelled edge 40 tall widens the gap to 11.5 + 42 + 28.
    const auto tall = layoutFlowchart(Flowchart::Direction::topDown, {node("A"), node("B")},
                                      {edge("A", "B", QStringLiteral("T"))}, {},
                                      [](const QString &t, double s) {
                                          return t == u"T" ? QSizeF(40, 40) : fakeMeasure(t, s);
                                      },
                                      {});
    EXPECT_EQ(G::minY(tall.nodes[1].frame) - G::maxY(tall.nodes[0].frame), 81.5);
    ASSERT_TRUE(tall.edges[0].labelPoint);
}

TEST(FlowchartLayout, ReversedDirectionsMatchTheirBase)
{
    QRandomGenerator random(41);
    const auto chart = randomChart(random, 20, 40, Flowchart::Direction::topDown);
    auto flipped = chart;
    flipped.direction = Flowchart::Direction::bottomTop;
    const auto a = layoutFlowchart(chart, fakeMeasure, {});
    const auto b = layoutFlowchart(flipped, fakeMeasure, {});
    EXPECT_EQ(a.size, b.size);
    for (qsizetype i = 0; i < a.edges.size(); ++i)
        EXPECT_EQ(a.edges[i].points, b.edges[i].points);
}

TEST(FlowchartLayout, SpacingAndTextScale)
{
    DiagramSpacing spacing;
    spacing.setScale(2);
    const auto wide = layoutFlowchart(Flowchart::Direction::topDown, {node("A"), node("B")},
                                      {edge("A", "B")}, {}, fakeMeasure, spacing);
    EXPECT_EQ(G::minY(wide.nodes[1].frame) - G::maxY(wide.nodes[0].frame), 112);

    DiagramSpacing text;
    text.setTextScale(1.5);
    QList<double> sizes;
    layoutFlowchart(Flowchart::Direction::topDown, {node("A"), node("B")},
                    {edge("A", "B", QStringLiteral("x"))}, {},
                    [&sizes](const QString &t, double s) {
                        sizes.append(s);
                        return fakeMeasure(t, s);
                    },
                    text);
    EXPECT_TRUE(sizes.contains(18));
    EXPECT_TRUE(sizes.contains(15.75));
    EXPECT_FALSE(sizes.contains(12));
    EXPECT_EQ(DiagramTextScale::current(), 1.0);
}

TEST(FlowchartLayout, EmptyChartsAndUnknownEnds)
{
    const auto empty = layoutFlowchart(Flowchart{}, fakeMeasure, {});
    EXPECT_TRUE(empty.nodes.isEmpty());
    EXPECT_EQ(empty.size.height(), 24);
    const auto dangling = layoutFlowchart(Flowchart::Direction::topDown, {node("A")},
                                          {edge("A", "ghost"), edge("x", "y")}, {}, fakeMeasure, {});
    ASSERT_EQ(dangling.edges.size(), 2);
    const QPointF centre = G::center(dangling.nodes[0].frame);
    EXPECT_EQ(dangling.edges[0].points, (QList<QPointF>{centre, centre}));
    EXPECT_EQ(dangling.edges[1].points, (QList<QPointF>{{0, 0}, {0, 0}}));
}

// Opening the drawing between two layers moves what lies beyond, stretches what spans the cut
// and leaves the rest; a loop moves whole with its node or not at all.
TEST(FlowchartLayout, OpeningRoomBetweenLayers)
{
    QHash<QString, QRectF> frames{{u"a"_qs, QRectF(0, 0, 50, 30)}, {u"b"_qs, QRectF(0, 100, 50, 30)}};
    QList<FlowchartLayout::PlacedEdge> edges{
        FlowchartLayout::PlacedEdge({25, 30}, {25, 100}, QList<QPointF>{{25, 30}, {25, 100}}, u"l"_qs, false, true,
                                    false, Flowchart::Edge::Head::arrow, false, false, std::nullopt),
        FlowchartLayout::PlacedEdge({50, 110}, {50, 120}, QList<QPointF>{{50, 110}, {70, 110}, {70, 120}, {50, 120}},
                                    std::nullopt, false, true, false, Flowchart::Edge::Head::arrow, false, false,
                                    std::nullopt)};
    QList<FlowchartLayout::Container> containers{{u"c"_qs, u"C"_qs, QRectF(-5, -5, 60, 140), 0}};
    QList<std::pair<double, double>> channels{{30, 100}};
    const auto cut = labelRoomCut(edges[0], channels, false, [](const QString &, double) { return QSizeF(20, 12); });
    ASSERT_TRUE(cut);
    EXPECT_DOUBLE_EQ(cut->first, 31);
    EXPECT_DOUBLE_EQ(cut->second, 14 + 25);
    openMainAxis(cut->first, cut->second, false, frames, edges, containers, channels,
                 [](qsizetype i) { return i == 1; });
    EXPECT_EQ(frames.value(u"a"_qs), QRectF(0, 0, 50, 30));
    EXPECT_EQ(frames.value(u"b"_qs), QRectF(0, 139, 50, 30));
    EXPECT_EQ(edges[0].points, (QList<QPointF>{{25, 30}, {25, 139}}));
    EXPECT_EQ(edges[0].end, QPointF(25, 139));
    EXPECT_EQ(edges[1].points, (QList<QPointF>{{50, 149}, {70, 149}, {70, 159}, {50, 159}}));
    EXPECT_EQ(containers[0].frame, QRectF(-5, -5, 60, 179));
    EXPECT_EQ(channels[0], (std::pair<double, double>{30, 139}));
    // Room along x in a horizontal chart.
    const auto across = labelRoomCut(edges[0], channels, true, [](const QString &, double) { return QSizeF(20, 12); });
    EXPECT_FALSE(across);
}

TEST(FlowchartLayout, RandomChartInvariants)
{
    QRandomGenerator random(99);
    const Flowchart::Direction directions[] = {Flowchart::Direction::topDown, Flowchart::Direction::leftRight};
    for (int round = 0; round < 6; ++round) {
        const int n = 3 + int(random.bounded(150));
        const int m = round < 2 ? 500 : int(random.bounded(300));
        const auto chart = randomChart(random, n, m, directions[round % 2]);
        const auto layout = layoutFlowchart(chart, fakeMeasure, {});
        ASSERT_EQ(layout.nodes.size(), n);
        ASSERT_EQ(layout.edges.size(), m);
        const QRectF canvas(QPointF(0, 0), layout.size);
        for (const auto &placed : layout.nodes) {
            EXPECT_FALSE(placed.id.contains(u'§'));
            EXPECT_TRUE(G::contains(canvas, placed.frame)) << round;
        }
        const QRectF loose = canvas.adjusted(-0.5, -0.5, 0.5, 0.5);
        for (qsizetype i = 0; i < m; ++i) {
            const auto &e = layout.edges[i];
            EXPECT_TRUE(axisParallel(e.points)) << round << " edge " << i;
            for (const auto &p : e.points)
                EXPECT_TRUE(G::contains(loose, p)) << round << " edge " << i;
        }
        const auto again = layoutFlowchart(chart, fakeMeasure, {});
        for (qsizetype i = 0; i < m; ++i) {
            EXPECT_EQ(again.edges[i].points, layout.edges[i].points);
            EXPECT_EQ(again.edges[i].labelPoint, layout.edges[i].labelPoint);
        }
    }
}

} // namespace flowchartpipeline_test
