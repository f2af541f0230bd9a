#include "ZuvedovIdovev/layout/channeljogs.h"
#include "ZuvedovIdovev/layout/overlapseparation.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using Routes = QList<QList<QPointF>>;
using K = SegmentMove::Kind;

namespace {

Jog jog(double main, double lo, double hi, bool bend = false)
{
    Jog j;
    j.main = main;
    j.lo = lo;
    j.hi = hi;
    j.isBend = bend;
    return j;
}

bool axisParallel(const QList<QPointF> &route)
{
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        if (std::abs(route[i].x() - route[i + 1].x()) > 0.5 && std::abs(route[i].y() - route[i + 1].y()) > 0.5)
            return false;
    return true;
}

} // namespace

TEST(ChannelJogs, SwappingTwoCrossingJogsTakesEachOthersTracks)
{
    // Edge 0 steps right from x 0 to 50 at y 140, edge 1 from 20 to 100 at y 160: two crossings;
    // edge 1 jogging first crosses nothing.
    Routes routes{{{0, 0}, {0, 140}, {50, 140}, {50, 300}}, {{20, 0}, {20, 160}, {100, 160}, {100, 300}}};
    const auto found = findChannelJogs(routes, {{100, 200}}, false, {}, {}, {});
    ASSERT_EQ(found.size(), 1);
    ASSERT_EQ(found[0].size(), 2);
    const auto m = jogCrossingMatrix(found[0]);
    EXPECT_EQ(m[0][1], 2);
    EXPECT_EQ(m[1][0], 0);
    EXPECT_EQ(jogCrossingCost({0, 1}, m), 2);
    EXPECT_EQ(jogCrossingCost({1, 0}, m), 0);
    orderChannelJogs(routes, {{100, 200}}, false, {}, {}, {}, 10, 8, 19.5, {});
    EXPECT_EQ(routes[0], (QList<QPointF>{{0, 0}, {0, 160}, {50, 160}, {50, 300}}));
    EXPECT_EQ(routes[1], (QList<QPointF>{{20, 0}, {20, 140}, {100, 140}, {100, 300}}));
    // Pinned edges keep their jogs; skipped edges are neither read nor moved.
    Routes pinned{{{0, 0}, {0, 140}, {50, 140}, {50, 300}}, {{20, 0}, {20, 160}, {100, 160}, {100, 300}}};
    const Routes before = pinned;
    orderChannelJogs(pinned, {{100, 200}}, false, {}, {0, 1}, {}, 10, 8, 19.5, {});
    EXPECT_EQ(pinned, before);
    orderChannelJogs(pinned, {{100, 200}}, false, {}, {}, {1}, 10, 8, 19.5, {});
    EXPECT_EQ(pinned, before);
}

TEST(ChannelJogs, FindingAndPinning)
{
    // Short routes and jogs outside every channel are no jogs.
    const Routes routes{{{0, 0}, {0, 10}, {5, 10}},
                        {{0, 0}, {0, 150}, {30, 150}, {30, 300}},
                        {{0, 0}, {0, 150}, {60, 150}, {60, 300}},
                        {{0, 0}, {0, 250}, {60, 250}, {60, 300}}};
    auto found = findChannelJogs(routes, {{100, 200}}, false, {}, {}, {});
    ASSERT_EQ(found[0].size(), 2);
    EXPECT_EQ(found[0][0].edge, 1);
    EXPECT_DOUBLE_EQ(found[0][0].top, 0);
    EXPECT_DOUBLE_EQ(found[0][0].bottom, 30);
    EXPECT_DOUBLE_EQ(found[0][0].upper, 0);
    EXPECT_DOUBLE_EQ(found[0][0].lower, 300);
    // A bend hint: lead first, then home, only when inside the channel and not the current line.
    found = findChannelJogs({routes[1]}, {{100, 200}}, false, {{0, {120, 19.5}}}, {}, {});
    EXPECT_TRUE(found[0][0].isBend);
    EXPECT_EQ(found[0][0].options, (QList<double>{120}));  // 0 + 19.5 lies outside
    found = findChannelJogs({routes[1]}, {{100, 200}}, false, {{0, {150, std::nullopt}}}, {}, {});
    EXPECT_TRUE(found[0][0].options.isEmpty());
    // Two edges sharing a top arm: pinned, so nothing moves.
    // Unpinned, swapping them would save a crossing.
    Routes shared{{{0, 0}, {0, 160}, {80, 160}, {80, 300}}, {{0, 0}, {0, 140}, {40, 140}, {40, 300}}};
    const Routes before = shared;
    orderChannelJogs(shared, {{100, 200}}, false, {}, {}, {}, 10, 8, 19.5, {});
    EXPECT_EQ(shared, before);
}

TEST(ChannelJogs, TrackAssignment)
{
    const QList<Jog> apart{jog(120, 0, 10), jog(130, 20, 30), jog(140, 40, 50)};
    const QList<double> tracks{100, 110};
    auto kept = assignJogTracks({0, 1, 2}, {}, true, apart, tracks, 10);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, (JogAssignment{{0, 120}, {1, 130}, {2, 140}}));
    auto first = assignJogTracks({0, 1, 2}, {}, false, apart, tracks, 10);
    EXPECT_EQ(*first, (JogAssignment{{0, 100}, {1, 100}, {2, 100}}));
    const QList<Jog> stacked{jog(120, 0, 50), jog(130, 20, 60), jog(140, 40, 70)};
    EXPECT_EQ(*assignJogTracks({0, 1}, {}, false, stacked, tracks, 10), (JogAssignment{{0, 100}, {1, 110}}));
    EXPECT_FALSE(assignJogTracks({0, 1, 2}, {}, false, stacked, tracks, 10));
    // A fixed coordinate must lie strictly above the floor, and half a gap past earlier bends.
    EXPECT_FALSE(assignJogTracks({0, 1}, {{0, 100}, {1, 100.5}}, false, stacked, tracks, 10));
    const QList<Jog> bend{jog(100, 0, 50, true), jog(130, 20, 60)};
    EXPECT_FALSE(assignJogTracks({0, 1}, {{0, 100}, {1, 104}}, false, bend, tracks, 10));
    EXPECT_TRUE(assignJogTracks({0, 1}, {{0, 100}, {1, 105}}, false, bend, tracks, 10));
}

TEST(ChannelJogs, MoveChecks)
{
    // Edge 0's jog at y 150 moves to 120: its lower arm (x 30, from the jog down to 300) then
    // runs beside edge 1's segment x 36 from 100 to 140 over 20 points.
    Jog j = jog(150, 0, 30);
    j.edge = 0;
    j.at = 1;
    j.top = 0;
    j.bottom = 30;
    j.upper = 0;
    j.lower = 300;
    const Routes routes{{{0, 0}, {0, 150}, {30, 150}, {30, 300}}, {{36, 100}, {36, 140}}};
    EXPECT_TRUE(jogMoveAddsParallelRuns({{0, 120}}, {j}, routes, {}, false, 8));
    const Routes eight{{{0, 0}, {0, 150}, {30, 150}, {30, 300}}, {{36, 134}, {36, 142}}};
    EXPECT_FALSE(jogMoveAddsParallelRuns({{0, 120}}, {j}, eight, {}, false, 8));
    EXPECT_FALSE(jogMoveAddsParallelRuns({{0, 120}}, {j}, routes, {1}, false, 8));
    // Towards the route's first point and within 19.5 of it: rejected unless inside a diamond.
    EXPECT_TRUE(jogMoveCrowdsEndpoint({{0, 10}}, {j}, routes, false, {}, 19.5));
    EXPECT_FALSE(jogMoveCrowdsEndpoint({{0, 10}}, {j}, routes, false, {QRectF(-5, -20, 10, 20)}, 19.5));
    EXPECT_FALSE(jogMoveCrowdsEndpoint({{0, 200}}, {j}, routes, false, {}, 19.5));
}

namespace {

// Every insertion position tried in turn, as the improvement is described.
QList<int> denseImprovement(QList<int> current, const std::function<bool(int)> &fixed, const JogMatrix &m)
{
    for (int pass = 0; pass < 4; ++pass) {
        const QList<int> visiting = current;
        bool improved = false;
        for (int v : visiting) {
            if (fixed(v))
                continue;
            const qsizetype present = current.indexOf(v);
            current.remove(present);
            auto cost = [&](qsizetype p) {
                long long c = 0;
                for (qsizetype i = 0; i < current.size(); ++i)
                    c += i < p ? m[current[i]][v] : m[v][current[i]];
                return c;
            };
            qsizetype bestAt = 0;
            for (qsizetype p = 1; p <= current.size(); ++p)
                if (cost(p) < cost(bestAt))
                    bestAt = p;
            if (cost(bestAt) < cost(present)) {
                current.insert(bestAt, v);
                improved = true;
            } else {
                current.insert(present, v);
            }
        }
        if (!improved)
            break;
    }
    return current;
}

} // namespace

TEST(ChannelJogs, ImprovedOrdersNeverCostMore)
{
    QRandomGenerator random(211);
    for (int round = 0; round < 30; ++round) {
        const int n = 2 + int(random.bounded(12));
        JogMatrix m(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j && random.bounded(3) == 0)
                    m[i][j] = int(random.bounded(4));
        QList<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        const auto improved = improveJogOrder(order, [](int j) { return j < 2; }, m);
        EXPECT_LE(jogCrossingCost(improved, m), jogCrossingCost(order, m));
        auto sorted = improved;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, order) << "a permutation";
        EXPECT_LT(improved.indexOf(0), improved.indexOf(1)) << "fixed jogs keep their order";
        EXPECT_EQ(improved, denseImprovement(order, [](int j) { return j < 2; }, m));
    }
}

TEST(OverlapSeparation, LinesAndTolerances)
{
    EXPECT_EQ(segmentLine({0, 100.7}, {50, 100.9}), (Line{true, 100}));
    EXPECT_EQ(segmentLine({3.2, 0}, {3.2, 50}), (Line{false, 3}));
    EXPECT_FALSE(segmentLine({0, 0}, {10, 10}));
    EXPECT_FALSE(segmentLine({0, 0}, {0.2, 0.2}));
    EXPECT_DOUBLE_EQ(parallelOverlap({0, 100}, {50, 100}, {49, 100.6}, {80, 100.6}), 1);
    EXPECT_DOUBLE_EQ(parallelOverlap({0, 100}, {50, 100}, {0, 101.2}, {80, 101.2}), 0);
    // Shared ends tolerate 8 points of running together.
    const QList<QPointF> a{{0, 0}, {0, 9}, {50, 9}};
    const QList<QPointF> b{{0, 0}, {0, 9}, {-50, 9}};
    const QList<QPointF> c{{0, 0}, {0, 6}, {-50, 6}};
    EXPECT_DOUBLE_EQ(overlapTolerance(a, b), 8);
    EXPECT_DOUBLE_EQ(overlapTolerance(a, {{5, 5}, {9, 9}}), 0.5);
    EXPECT_DOUBLE_EQ(overlapTolerance(a, {}), 8);
    Routes routes{a, b, c};
    SegmentIndex index;
    for (qsizetype e = 0; e < routes.size(); ++e)
        registerRoute(e, 0, index, routes);
    EXPECT_EQ(conflictingSegments(0, 0, routes, index), (QList<SegmentRef>{{1, 0}}));
    EXPECT_TRUE(conflictingSegments(2, 0, routes, index).isEmpty());
    // Unrelated segments 0.6 apart overlapping by 1 conflict; 1.2 apart never.
    Routes near{{{0, 100}, {50, 100}}, {{49, 100.6}, {80, 100.6}}, {{0, 101.2}, {80, 101.2}}};
    SegmentIndex nearIndex;
    for (qsizetype e = 0; e < near.size(); ++e)
        registerRoute(e, 0, nearIndex, near);
    EXPECT_EQ(conflictingSegments(0, 0, near, nearIndex), (QList<SegmentRef>{{1, 0}}));
    // 1.2 from edge 0: never; 0.6 from edge 1: yes.
    EXPECT_EQ(conflictingSegments(2, 0, near, nearIndex), (QList<SegmentRef>{{1, 0}}));
    // Re-filing follows a moved route.
    near[1] = {{49, 200}, {80, 200}};
    registerRoute(1, 2, nearIndex, near);
    EXPECT_TRUE(conflictingSegments(0, 0, near, nearIndex).isEmpty());
    EXPECT_EQ(nearIndex.lines.value(Line{true, 200}), (QList<SegmentRef>{{1, 0}}));
}

TEST(OverlapSeparation, SegmentMoves)
{
    const QList<QRectF> frames{QRectF(0, 100, 100, 40)};
    // The last segment runs along the node's top side: lifting away keeps the end and adds a
    // connector; lifting into the node is blocked that way.
    const Routes along{{{50, 0}, {50, 100}, {20, 100}}};
    auto lifted = liftEndSegment(0, 1, along, {}, frames, -10);
    ASSERT_EQ(lifted.kind, K::moved);
    EXPECT_EQ(lifted.route, (QList<QPointF>{{50, 0}, {50, 90}, {20, 90}, {20, 100}}));
    EXPECT_EQ(lifted.moved, 1);
    EXPECT_EQ(liftEndSegment(0, 1, along, {}, frames, 10).kind, K::blockedThisWay);
    EXPECT_EQ(liftEndSegment(0, 1, along, {0}, frames, -10).kind, K::notApplicable);
    // A four-point route entering the node's left side slides along it within the margins.
    const Routes entering{{{-100, 0}, {-50, 0}, {-50, 110}, {0, 110}}};
    auto slid = slidePort(0, 2, entering, {}, frames, {}, 10, 10, {});
    ASSERT_EQ(slid.kind, K::moved);
    EXPECT_EQ(slid.route, (QList<QPointF>{{-100, 0}, {-50, 0}, {-50, 120}, {0, 120}}));
    EXPECT_EQ(slidePort(0, 2, entering, {}, frames, {}, -10, 10, {}).kind, K::blockedThisWay); // 100 < 108
    EXPECT_EQ(slidePort(0, 2, entering, {}, frames, {}, 20, 10, {}).kind, K::blockedThisWay);  // beyond the step
    EXPECT_EQ(slidePort(0, 2, entering, {}, {QRectF(0, 100, 100, 20)}, {}, 6, 10, {}).kind,
              K::blockedThisWay); // 116 > 120 - 5
    EXPECT_EQ(slidePort(0, 2, entering, {}, frames, {QRectF(-5, 100, 20, 20)}, 10, 10, {}).kind,
              K::blockedBothWays);
    // Another edge's end on the way blocks the slide; one more than 0.5 beyond does not.
    Routes crowded = entering;
    crowded.append({{0, 115}, {-30, 115}});
    EXPECT_EQ(slidePort(0, 2, crowded, {}, frames, {}, 10, 10, {}).kind, K::blockedThisWay);
    crowded[1] = {{0, 121}, {-30, 121}};
    EXPECT_EQ(slidePort(0, 2, crowded, {}, frames, {}, 10, 10, {}).kind, K::moved);
    EXPECT_EQ(slidePort(0, 2, crowded, {}, frames, {}, 10, 10, {1}).kind, K::moved);
    // A Z whose slide levels its second point with the third becomes straight.
    const Routes z{{{-100, 120}, {-50, 120}, {-50, 110}, {0, 110}}};
    auto straight = slidePort(0, 2, z, {}, frames, {}, 10, 10, {});
    ASSERT_EQ(straight.kind, K::moved);
    EXPECT_EQ(straight.route, (QList<QPointF>{{-100, 120}, {0, 120}}));
    // Interior shifts keep neighbours at least 2 long and the first run at least the stub.
    const Routes steps{{{0, 0}, {0, 30}, {50, 30}, {50, 100}}};
    auto down = shiftInteriorSegment(0, 1, steps, {}, {}, 10, 19.5);
    ASSERT_EQ(down.kind, K::moved);
    EXPECT_EQ(down.route, (QList<QPointF>{{0, 0}, {0, 40}, {50, 40}, {50, 100}}));
    EXPECT_EQ(shiftInteriorSegment(0, 1, steps, {}, {}, -15, 19.5).kind, K::blockedThisWay);
    EXPECT_EQ(shiftInteriorSegment(0, 1, steps, {}, {QRectF(-10, -10, 20, 20)}, -15, 19.5).kind, K::moved);
    EXPECT_EQ(shiftInteriorSegment(0, 1, steps, {}, {}, 69, 19.5).kind, K::blockedThisWay);
    EXPECT_EQ(shiftInteriorSegment(0, 0, steps, {}, {}, 10, 19.5).kind, K::blockedBothWays);
    EXPECT_EQ(shiftInteriorSegment(0, 1, steps, {0}, {}, 10, 19.5).kind, K::blockedBothWays);
}

TEST(OverlapSeparation, PassSeparatesAndRespectsAnchoredAndInvisible)
{
    const QList<QPointF> first{{0, 0}, {0, 50}, {100, 50}, {100, 100}};
    const QList<QPointF> second{{20, 0}, {20, 50}, {80, 50}, {80, 100}};
    Routes routes{first, second};
    separateOverlappingSegments(routes, {}, {}, {}, {}, 10, 19.5);
    EXPECT_NE(routes[0][1].y(), routes[1][1].y());
    EXPECT_EQ(routes[0], first) << "the later edge moves first";
    routes = {first, second};
    separateOverlappingSegments(routes, {1}, {}, {}, {}, 10, 19.5);
    EXPECT_EQ(routes[1], second);
    EXPECT_NE(routes[0], first);
    routes = {first, second};
    separateOverlappingSegments(routes, {}, {1}, {}, {}, 10, 19.5);
    EXPECT_EQ(routes, (Routes{first, second}));
}

TEST(OverlapSeparation, SeededRoutesStayOrthogonal)
{
    QRandomGenerator random(213);
    for (int round = 0; round < 20; ++round) {
        Routes routes;
        QList<QRectF> frames;
        for (int f = 0; f < 6; ++f)
            frames.append(QRectF(random.bounded(300), random.bounded(300), 40, 30));
        for (int r = 0; r < 12; ++r) {
            QList<QPointF> route{{double(random.bounded(30)) * 10, double(random.bounded(30)) * 10}};
            for (int p = 0; p < 4; ++p) {
                QPointF next = route.last();
                if (p % 2 == 0)
                    next.setY(double(random.bounded(30)) * 10);
                else
                    next.setX(double(random.bounded(30)) * 10);
                route.append(next);
            }
            routes.append(route);
        }
        const Routes before = routes;
        separateOverlappingSegments(routes, {0}, {1}, frames, {}, 10, 19.5);
        EXPECT_EQ(routes[0], before[0]);
        EXPECT_EQ(routes[1], before[1]);
        for (const auto &route : routes)
            EXPECT_TRUE(axisParallel(route));
        Routes again = before;
        separateOverlappingSegments(again, {0}, {1}, frames, {}, 10, 19.5);
        EXPECT_EQ(again, routes) << "deterministic";
    }
}
