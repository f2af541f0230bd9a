#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/channeljogs.h"
#include "ZuvedovIdovev/layout/flowchartrouting.h"
#include "ZuvedovIdovev/layout/overlapseparation.h"

#include <QtCore/QRandomGenerator>

#include "ZuvedovIdovev/layout/flowchartfixtures.h"
#include <gtest/gtest.h>

#include <cmath>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using G = DiagramGeometry;
using Shape = Flowchart::NodeShape;
using Routes = QList<QList<QPointF>>;

namespace flowchartrouting_test {

using flowchartfixtures::edge;

Flowchart::Node node(const QString &id, Shape shape = Shape::rectangle) { return {id, id, shape}; }

void expectPoint(const QPointF &actual, const QPointF &expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

bool axisParallel(const QList<QPointF> &route)
{
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        if (std::abs(route[i].x() - route[i + 1].x()) > 0.5 && std::abs(route[i].y() - route[i + 1].y()) > 0.5)
            return false;
    return true;
}

TEST(NodePorts, SpreadingASide)
{
    const QRectF side(0, 0, 100, 40);
    // Twenty ends aimed at one point: packed 2.8 apart and shifted to end at the span's end.
    QList<SideMember> many;
    for (int i = 0; i < 20; ++i)
        many.append({i, true, 50});
    const auto packed = spreadSide(many, side, false);
    ASSERT_EQ(packed.size(), 20);
    EXPECT_NEAR(packed.first(), 78 - 19 * 2.8, 1e-9);
    EXPECT_NEAR(packed.last(), 78, 1e-9);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(many[i].edge, i) << "equal coordinates keep registration order";
    // A lone end keeps its clamped coordinate: never nearer than 22% of the side to a corner.
    QList<SideMember> lone{{0, true, -300}};
    EXPECT_DOUBLE_EQ(spreadSide(lone, side, false).first(), 22);
    QList<SideMember> straight{{0, true, 40}};
    EXPECT_DOUBLE_EQ(spreadSide(straight, side, false).first(), 40);
    // A self loop's ends sort after every ordinary end.
    QList<SideMember> withLoop{{5, true, 1000000}, {3, true, 30}};
    const auto loopLast = spreadSide(withLoop, side, false);
    EXPECT_EQ(withLoop.last().edge, 5);
    EXPECT_DOUBLE_EQ(loopLast.last(), 78);
}

TEST(NodePorts, BoundaryPointsByShape)
{
    const QHash<QString, QRectF> frames{{"c", {0, 0, 40, 40}}, {"h", {0, 0, 100, 40}}, {"p", {0, 0, 100, 40}},
                                        {"b", {0, 0, 100, 40}}};
    const ShapeMap shapes{{"c", Shape::circle}, {"h", Shape::hexagon}, {"p", Shape::parallelogram}};
    struct Case
    {
        const char *id;
        bool forward;
        bool horizontal;
        double cross;
        QPointF expected;
    };
    const Case cases[] = {
        {"c", false, true, 20, {0, 20}},                                   // circle met at its leftmost point
        {"c", true, true, 20, {40, 20}},
        {"c", false, true, 30, {20 - 20 * std::sqrt(1 - 0.5 * 0.5), 30}},  // clamped into [8.8, 31.2]
        {"c", true, false, 20, {20, 40}},
        {"h", true, true, 20, {100, 20}},
        {"h", true, true, 30, {90, 30}},                                   // k 0.5 of slant 20
        {"p", true, true, 20, {90, 20}},                                   // on the slanted right edge
        {"p", false, true, 20, {10, 20}},
        {"b", true, false, 500, {78, 40}},                                 // box: clamped, flat side
        {"b", false, false, -5, {22, 0}},
    };
    for (const auto &c : cases)
        expectPoint(boundaryPort(QString::fromUtf8(c.id), c.forward, frames, shapes, c.horizontal, c.cross),
                    c.expected, c.id);
}

TEST(NodePorts, SlantedOutlinesAndClip)
{
    const QRectF f(0, 0, 100, 40); // slant min(20, 22) = 20
    EXPECT_EQ(*slantedOutline(Shape::parallelogram, f), (QList<QPointF>{{20, 0}, {100, 0}, {80, 40}, {0, 40}}));
    EXPECT_EQ(*slantedOutline(Shape::trapezoidAlt, f), (QList<QPointF>{{0, 0}, {100, 0}, {80, 40}, {20, 40}}));
    EXPECT_EQ(*slantedOutline(Shape::asymmetric, f),
              (QList<QPointF>{{0, 0}, {100, 0}, {100, 40}, {0, 40}, {20, 20}}));
    EXPECT_FALSE(slantedOutline(Shape::rectangle, f));
    expectPoint(clipToFrame(f, G::center(f)), {100, 20}, "own centre gives the right side's middle");
    expectPoint(clipToFrame(f, {250, 20}), {100, 20}, "towards the right");
}

TEST(NodePorts, DiamondPorts)
{
    const QRectF d(0, 0, 100, 60);
    // Far to the left in a vertical chart: the left vertex, then straight out to the target's x.
    auto far = diamondPort(true, 0, 0, 1, false, d, {-50, 100});
    EXPECT_FALSE(far.single);
    expectPoint(far.first, {0, 30}, "left vertex");
    expectPoint(far.second, {-50, 30}, "run out");
    EXPECT_TRUE(diamondPort(true, 0, 0, 1, false, d, {-0.5, 100}).single);
    // Below: the bottom vertex; entries use the near vertex.
    expectPoint(diamondPort(true, 0, 0, 1, false, d, {50, 200}).first, {50, 60}, "bottom");
    expectPoint(diamondPort(false, 0, 0, 1, false, d, {50, -200}).first, {50, 0}, "top entry");
    expectPoint(diamondPort(false, 0, 0, 1, true, d, {500, 0}).first, {100, 30}, "right entry");
    // A looped diamond fans edges towards its loop side onto its lower-right edge.
    expectPoint(diamondPort(true, 1, 0, 1, false, d, {200, 100}).first, {62.5, 52.5}, "fan of one");
    expectPoint(diamondPort(true, 1, 1, 2, false, d, {200, 100}).first, {50 + 50.0 / 3, 60 - 10}, "second of two");
    EXPECT_DOUBLE_EQ(diamondPortCoordinate(true, 0, 0, 1, false, d, {-50, 100}), -50);
    EXPECT_DOUBLE_EQ(diamondPortCoordinate(false, 0, 0, 1, false, d, {-50, 100}), 22);
}

TEST(BendLanes, LaneOffsetsExamples)
{
    // Two edges leaving a node down to the right, 50 and 100 points off: one group, F 2, S 5.
    QHash<QString, QRectF> frames{{"a", {0, 0, 100, 40}}, {"b", {100, 200, 100, 40}}, {"c", {50, 200, 100, 40}}};
    QList<Flowchart::Edge> edges{edge("a", "b"), edge("a", "c")};
    QList<QList<QString>> chains{{"a", "b"}, {"a", "c"}};
    auto [source, target] = laneOffsets(edges, chains, {}, frames, false);
    EXPECT_EQ(source, (QList<double>{-5, 5}));  // farther bends before the middle, nearer after
    EXPECT_EQ(target, (QList<double>{0, 0}));
    // Left, straight below and right: three groups of one sharing F 3, S 10.
    frames = {{"a", {100, 0, 100, 40}}, {"l", {0, 200, 60, 40}}, {"m", {120, 200, 60, 40}}, {"r", {300, 200, 60, 40}}};
    edges = {edge("a", "l"), edge("a", "m"), edge("a", "r")};
    chains = {{"a", "l"}, {"a", "m"}, {"a", "r"}};
    std::tie(source, target) = laneOffsets(edges, chains, {}, frames, false);
    EXPECT_EQ(source, (QList<double>{-10, -10, -10}));
    // A single edge bends exactly halfway.
    std::tie(source, target) = laneOffsets({edge("a", "m")}, {{"a", "m"}}, {}, frames, false);
    EXPECT_EQ(source, QList<double>{0});
    EXPECT_EQ(target, QList<double>{0});
}

TEST(BendLanes, SmoothJogs)
{
    auto smoothed = [](QList<QPointF> route, QList<QRectF> obstacles = {}) {
        Routes routes{route};
        smoothJogs(routes, false, obstacles, 8, 19.5);
        return routes.first();
    };
    EXPECT_EQ(smoothed({{0, 0}, {0, 50}, {8, 50}, {8, 100}, {50, 100}, {50, 150}}),
              (QList<QPointF>{{0, 0}, {0, 100}, {50, 100}, {50, 150}}));
    const QList<QPointF> wide{{0, 0}, {0, 50}, {8.5, 50}, {8.5, 100}, {50, 100}, {50, 150}};
    EXPECT_EQ(smoothed(wide), wide);
    const QList<QPointF> three{{0, 0}, {0, 0}, {5, 0}};
    EXPECT_EQ(smoothed(three), three);
    // Coincident and straight-run points go even without a jog.
    EXPECT_EQ(smoothed({{0, 0}, {0, 10}, {0, 10}, {0, 30}, {40, 30}}), (QList<QPointF>{{0, 0}, {0, 30}, {40, 30}}));
    // The preferred fix would leave the last run shorter than 19.5 and shorter than before.
    const QList<QPointF> crowded{{0, 0}, {0, 50}, {5, 50}, {5, 100}, {2, 100}};
    EXPECT_EQ(smoothed(crowded), crowded);
    EXPECT_EQ(smoothed(crowded, {QRectF(-10, 99, 20, 20)}), (QList<QPointF>{{0, 0}, {0, 100}, {2, 100}}));
}

TEST(FlowchartRouting, LabelJogAndStraightEdges)
{
    const QList<Flowchart::Node> nodes{node("a"), node("b"), node("c")};
    const QHash<QString, QRectF> frames{{"a", {0, 0, 100, 40}}, {"b", {150, 200, 100, 40}}, {"c", {0, 200, 100, 40}}};
    const QList<Flowchart::Edge> edges{edge("a", "b", QStringLiteral("yes")), edge("a", "c")};
    const auto routed = routeFlowchartEdges(nodes, edges, {{"a", "b"}, {"a", "c"}}, frames, 250, false, {}, {},
                                            {{40, 200}}, {{0, 34}});
    ASSERT_EQ(routed.edges.size(), 2);
    const auto &jogged = routed.edges[0].points;
    ASSERT_EQ(jogged.size(), 4);
    EXPECT_DOUBLE_EQ(jogged[1].y(), 200 - 19.5); // the cross run sits next to the target
    EXPECT_DOUBLE_EQ(jogged[2].y(), 200 - 19.5);
    EXPECT_DOUBLE_EQ(jogged.first().y(), 40);
    EXPECT_DOUBLE_EQ(jogged.last().y(), 200);
    // The other edge's ports line up: a straight two-point line.
    EXPECT_EQ(routed.edges[1].points.size(), 2);
    EXPECT_GE(routed.routeExtent, 262);
}

TEST(FlowchartRouting, EmptyAndFallbackRoutes)
{
    const QList<Flowchart::Node> nodes{node("a"), node("b")};
    const QHash<QString, QRectF> frames{{"a", {0, 0, 100, 40}}, {"b", {0, 200, 100, 40}}};
    const auto none = routeFlowchartEdges(nodes, {}, {}, frames, 10, false, {}, {});
    EXPECT_TRUE(none.edges.isEmpty());
    EXPECT_DOUBLE_EQ(none.routeExtent, 100);
    const auto fallback = routeFlowchartEdges(nodes, {edge("a", "b"), edge("x", "y")}, {}, frames, 300, false, {}, {});
    ASSERT_EQ(fallback.edges.size(), 2);
    EXPECT_EQ(fallback.edges[0].points, (QList<QPointF>{{50, 40}, {50, 200}}));
    EXPECT_EQ(fallback.edges[1].points, (QList<QPointF>{{0, 0}, {0, 0}}));
    EXPECT_DOUBLE_EQ(fallback.routeExtent, 312);
}

TEST(SelfLoops, NestedLoopsCirclesAndDiamonds)
{
    auto loops = [](Shape shape, bool horizontal) {
        const QList<Flowchart::Node> nodes{node("a", shape)};
        const QHash<QString, QRectF> frames{{"a", {100, 100, 100, 40}}};
        const QList<Flowchart::Edge> edges{edge("a", "a"), edge("a", "a")};
        const auto paths = selfLoopPaths(edges, {{"a", QSizeF(100, 40)}}, horizontal,
                                         [](const QString &, double) { return QSizeF(); });
        return routeFlowchartEdges(nodes, edges, {{"a", "a"}, {"a", "a"}}, frames, 100, horizontal, {}, paths).edges;
    };
    const auto box = loops(Shape::rectangle, false);
    ASSERT_EQ(box[0].points.size(), 6);
    ASSERT_EQ(box[1].points.size(), 6);
    // Nest 0 takes the ports nearest the right corner; nest 1 surrounds it.
    EXPECT_DOUBLE_EQ(box[0].points.first().x(), 178);
    EXPECT_DOUBLE_EQ(box[1].points.first().x(), 158);
    EXPECT_DOUBLE_EQ(box[0].points.first().y(), 140);
    EXPECT_DOUBLE_EQ(box[0].points.last().y(), 100);
    EXPECT_GT(box[1].points[2].x(), box[0].points[2].x());
    EXPECT_GT(box[1].points[1].y(), box[0].points[1].y());
    for (const auto &e : box) {
        EXPECT_TRUE(axisParallel(e.points));
        for (qsizetype i = 1; i + 1 < e.points.size(); ++i)
            EXPECT_FALSE(G::contains(QRectF(100, 100, 100, 40), e.points[i]));
    }
    const auto circle = loops(Shape::circle, false);
    EXPECT_GT(circle[0].points.first().y(), 120); // lower half of the ellipse, not the box
    EXPECT_LT(circle[0].points.first().y(), 140);
    EXPECT_LT(circle[0].points.last().y(), 120);
    const auto diamond = loops(Shape::diamond, true);
    // Horizontal: out through the lower-right edge, back through the lower-left edge.
    expectPoint(diamond[0].points.first(), {200 - 50 * 0.5, 120 + 20 * 0.5}, "lower right");
    expectPoint(diamond[0].points.last(), {100 + 50 * 0.5, 120 + 20 * 0.5}, "lower left");
}

TEST(BackEdges, DetoursAroundTheDrawing)
{
    const QList<Flowchart::Node> nodes{node("a"), node("b"), node("c")};
    const QList<Flowchart::Edge> edges{edge("b", "a")};
    const QList<QPointF> winding{{150, 200}, {150, 180}, {300, 180}, {300, 60}, {150, 60}, {150, 40}};
    QHash<QString, QRectF> frames{{"a", {100, 0, 100, 40}}, {"b", {100, 200, 100, 40}}, {"c", {100, 400, 10, 10}}};
    Routes routes{winding};
    rerouteBackEdges(routes, {0}, nodes, edges, frames, false, {});
    // Far and near tie on distance: the far detour stays.
    EXPECT_EQ(routes[0], (QList<QPointF>{{200, 220}, {220, 220}, {220, 20}, {200, 20}}));
    // A node in the far line's way (more than 6 points in) leaves the near side.
    frames.insert("c", {220, 200, 40, 40});
    routes = {winding};
    rerouteBackEdges(routes, {0}, nodes, edges, frames, false, {});
    EXPECT_EQ(routes[0], (QList<QPointF>{{100, 220}, {80, 220}, {80, 20}, {100, 20}}));
    // Grazing within the 2-point margin is allowed.
    EXPECT_TRUE(detourIsClear({{200, 20}, {220, 20}}, {"a", "b"}, {{"c", {219, 0, 40, 40}}}, {"c"}, {}));
    EXPECT_FALSE(detourIsClear({{200, 20}, {230, 20}}, {"a", "b"}, {{"c", {219, 0, 40, 40}}}, {"c"}, {}));
    // Three points or fewer: never detoured. Near line below 12: far side only.
    routes = {{{150, 200}, {150, 120}, {150, 40}}};
    rerouteBackEdges(routes, {0}, nodes, edges, frames, false, {});
    EXPECT_EQ(routes[0].size(), 3);
    frames = {{"a", {20, 0, 100, 40}}, {"b", {20, 200, 100, 40}}, {"c", {130, 200, 40, 40}}};
    routes = {{{70, 200}, {70, 180}, {300, 180}, {300, 60}, {70, 60}, {70, 40}}};
    rerouteBackEdges(routes, {0}, nodes, edges, frames, false, {});
    EXPECT_EQ(routes[0].size(), 6) << "far side blocked, near side not tried";
}

TEST(BackEdges, CrossingsAndOverlapsAgreeWithBruteForce)
{
    // Proper crossings only: touching ends and T-junctions do not count.
    const Routes others{{{0, 50}, {100, 50}}, {{50, 0}, {50, 10}}, {{100, 0}, {100, 100}}};
    EXPECT_EQ(crossingCount({{50, 0}, {50, 100}}, -1, others), 1);
    EXPECT_EQ(crossingCount({{50, 10}, {50, 100}}, 1, others), 1);
    EXPECT_EQ(crossingCount({{0, 0}, {0, 100}}, -1, others), 0);
    EXPECT_TRUE(overlapsOtherRoutes({{60, 50}, {70, 50}}, -1, others));
    EXPECT_FALSE(overlapsOtherRoutes({{99, 50}, {120, 50}}, -1, others)); // overlap of exactly 1
    QRandomGenerator random(44);
    for (int round = 0; round < 20; ++round) {
        Routes routes;
        for (int r = 0; r < 6; ++r) {
            QList<QPointF> route;
            for (int p = 0; p < 4; ++p)
                route.append({double(random.bounded(100)), double(random.bounded(100))});
            routes.append(route);
        }
        int brute = 0;
        for (qsizetype s = 0; s + 1 < routes[0].size(); ++s)
            for (qsizetype r = 1; r < routes.size(); ++r)
                for (qsizetype t = 0; t + 1 < routes[r].size(); ++t) {
                    const QPointF a = routes[0][s], b = routes[0][s + 1], c = routes[r][t], d = routes[r][t + 1];
                    auto side = [](QPointF p, QPointF q, QPointF x) {
                        return (q.x() - p.x()) * (x.y() - p.y()) - (q.y() - p.y()) * (x.x() - p.x());
                    };
                    if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                        ++brute;
                }
        EXPECT_EQ(crossingCount(routes[0], 0, routes), brute);
    }
}

TEST(FlowchartRouting, InvisibleEdgesTakeNoPortAndHorizontalChartsMirror)
{
    const QList<Flowchart::Node> nodes{node("a"), node("b"), node("c")};
    const QHash<QString, QRectF> frames{{"a", {100, 0, 100, 40}}, {"b", {0, 200, 100, 40}}, {"c", {200, 200, 100, 40}}};
    Flowchart::Edge hidden = edge("a", "c");
    hidden.invisible = true;
    const auto alone = routeFlowchartEdges(nodes, {edge("a", "b")}, {{"a", "b"}}, frames, 300, false, {}, {},
                                           {{40, 200}});
    const auto both = routeFlowchartEdges(nodes, {edge("a", "b"), hidden}, {{"a", "b"}, {"a", "c"}}, frames, 300,
                                          false, {}, {}, {{40, 200}});
    ASSERT_EQ(both.edges.size(), 2);
    EXPECT_EQ(both.edges[0].points, alone.edges[0].points) << "visible edges leave no room for invisible ones";
    EXPECT_TRUE(both.edges[1].invisible);
    EXPECT_GE(both.edges[1].points.size(), 2);
    EXPECT_TRUE(axisParallel(both.edges[1].points));
    // The same drawing turned on its side routes the same, with x and y exchanged.
    QHash<QString, QRectF> turned;
    for (auto it = frames.constBegin(); it != frames.constEnd(); ++it)
        turned.insert(it.key(), QRectF(it->y(), it->x(), it->height(), it->width()));
    const auto side = routeFlowchartEdges(nodes, {edge("a", "b")}, {{"a", "b"}}, turned, 300, true, {}, {},
                                          {{40, 200}});
    QList<QPointF> swapped;
    for (const auto &p : side.edges[0].points)
        swapped.append({p.y(), p.x()});
    EXPECT_EQ(swapped, alone.edges[0].points);
}

} // namespace flowchartrouting_test
