#include "ZuvedovIdovev/layout/crossingfinder.h"
#include "ZuvedovIdovev/layout/labelplacement.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

TEST(PlacementGrid, FilingAndQueries)
{
    const auto empty = PlacementGrid::fromRects({});
    EXPECT_TRUE(empty.cells.isEmpty());
    EXPECT_TRUE(empty.candidates(QRectF(0, 0, 1000, 1000)).isEmpty());

    const auto square = PlacementGrid::fromRects({QRectF(0, 0, 64, 64)});
    EXPECT_EQ(square.cells.size(), 4);
    EXPECT_TRUE(square.cells.contains({1, 1}));

    const auto big = PlacementGrid::fromRects({QRectF(0, 0, 64 * 63 + 1, 64 * 63 + 1),
                                               QRectF(0, 0, 64 * 64 + 1, 64 * 63 + 1),
                                               QRectF(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1)});
    EXPECT_EQ(big.everywhere, (QList<int>{1, 2}));
    EXPECT_EQ(big.candidates(QRectF(5000, 5000, 1, 1)), (QList<int>{1, 2}));
    EXPECT_EQ(big.candidates(QRectF(10, 10, 1, 1)), (QList<int>{0, 1, 2}));

    const QList<QPointF> points{{-1, -1}, {64, 0}, {8, 8}, {7.9, 7.9}};
    const auto grid = PlacementGrid::fromPoints(points);
    EXPECT_EQ(grid.itemsIn({-1, -1}), QList<int>{0});
    EXPECT_EQ(grid.itemsIn({1, 1}), (QList<int>{2}));
    EXPECT_EQ(square.itemsIn({0, 1}), QList<int>{0});
    const auto pair = PlacementGrid::fromRects({QRectF(1, 1, 2, 2), QRectF(3, 3, 2, 2), QRectF(70, 1, 2, 2)});
    EXPECT_EQ(pair.itemsIn({0, 0}), (QList<int>{0, 1}));
    EXPECT_EQ(pair.candidates(QRectF(0, 0, 1, 1)), (QList<int>{0, 1}));
    EXPECT_EQ(pair.candidates(QRectF(0, 0, 100, 10)), (QList<int>{0, 1, 2}));
    EXPECT_EQ(grid.countPoints(QRectF(0, 0, 8, 8), points), 1); // (8, 8) lies on the max edges
    EXPECT_EQ(grid.countPoints(QRectF(-1, -1, 100, 100), points), 4);
}

TEST(SegmentCrossings, CountsProperCrossingsOnly)
{
    EXPECT_EQ(segmentCrossings({{{0, 5}, {10, 5}}, {{5, 0}, {5, 10}}}), (QList<QPointF>{{5, 5}}));
    EXPECT_TRUE(segmentCrossings({{{0, 5}, {10, 5}, {10, -5}, {5, -5}, {5, 10}}}).isEmpty());
    EXPECT_TRUE(segmentCrossings({{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}).isEmpty());
    EXPECT_TRUE(segmentCrossings({{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}}).isEmpty());
    EXPECT_EQ(segmentCrossings({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}}).size(), 1);
}

// Brute force over all pairs of segments agrees with the grid-based finder.
TEST(SegmentCrossings, AgreesWithBruteForce)
{
    QRandomGenerator random(3);
    for (int round = 0; round < 20; ++round) {
        QList<QList<QPointF>> lines;
        for (int i = 0; i < 30; ++i) {
            QList<QPointF> line{{double(random.bounded(400)), double(random.bounded(400))}};
            for (int k = 0; k < 4; ++k) {
                QPointF next = line.last();
                const int pick = int(random.bounded(3));
                if (pick == 0)
                    next.setX(random.bounded(400));
                else if (pick == 1)
                    next.setY(random.bounded(400));
                else
                    next = QPointF(random.bounded(400), random.bounded(400));
                line.append(next);
            }
            lines.append(line);
        }
        int brute = 0;
        for (qsizetype a = 0; a < lines.size(); ++a)
            for (qsizetype b = a + 1; b < lines.size(); ++b)
                for (qsizetype i = 0; i + 1 < lines[a].size(); ++i)
                    for (qsizetype j = 0; j + 1 < lines[b].size(); ++j) {
                        const QPointF p = lines[a][i], r = lines[a][i + 1] - p;
                        const QPointF q = lines[b][j], s = lines[b][j + 1] - q;
                        if (r == QPointF() || s == QPointF())
                            continue;
                        const bool ah = r.y() == 0, av = r.x() == 0, bh = s.y() == 0, bv = s.x() == 0;
                        if ((ah && bh) || (av && bv))
                            continue;
                        const double den = r.x() * s.y() - r.y() * s.x();
                        if (std::abs(den) <= 1e-9)
                            continue;
                        const QPointF d = q - p;
                        const double t = (d.x() * s.y() - d.y() * s.x()) / den;
                        const double u = (d.x() * r.y() - d.y() * r.x()) / den;
                        if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999)
                            ++brute;
                    }
        EXPECT_EQ(segmentCrossings(lines).size(), brute) << round;
    }
}

TEST(Measures, DistanceAndOverlap)
{
    EXPECT_EQ(pointRectDistance({5, 5}, QRectF(0, 0, 10, 10)), 0);
    EXPECT_EQ(pointRectDistance({13, 14}, QRectF(0, 0, 10, 10)), 5);
    EXPECT_EQ(overlapArea(QRectF(0, 0, 10, 10), QRectF(5, 5, 10, 10)), 25);
    EXPECT_EQ(overlapArea(QRectF(0, 0, 10, 10), QRectF(20, 5, 10, 10)), 0);
}

TEST(PlaceEdgeLabels, Examples)
{
    // Nothing to place.
    EXPECT_EQ(placeEdgeLabels({{{0, 0}, {10, 0}}, {{1, 1}}}, {std::nullopt, QSizeF(5, 5)}, {}),
              (QList<std::optional<QPointF>>{std::nullopt, std::nullopt}));
    // A long edge far from everything: centred on the line.
    const auto middle = placeEdgeLabels({{{100, 200}, {400, 200}}}, {QSizeF(54, 10)}, {});
    EXPECT_EQ(middle[0], QPointF(250, 200));
    // Missing preferred segment: the midpoint of the ends.
    const auto fallback = placeEdgeLabels({{{100, 100}, {100, 300}, {300, 300}}}, {QSizeF(10, 10)},
                                          {}, {}, {}, {qsizetype(5)});
    EXPECT_EQ(fallback[0], QPointF(200, 200));
    // Two labels on one shared segment do not overlap.
    const auto pair = placeEdgeLabels({{{100, 200}, {500, 200}}, {{100, 200}, {500, 200}}},
                                      {QSizeF(54, 10), QSizeF(54, 10)}, {});
    ASSERT_TRUE(pair[0] && pair[1]);
    EXPECT_GE(std::abs(pair[0]->x() - pair[1]->x()) + std::abs(pair[0]->y() - pair[1]->y()), 12);
    // A node on the line pushes the label aside.
    const auto avoided = placeEdgeLabels({{{100, 200}, {400, 200}}}, {QSizeF(54, 10)},
                                         {QRectF(200, 180, 100, 40)});
    ASSERT_TRUE(avoided[0]);
    EXPECT_FALSE(QRectF(197, 177, 106, 46).intersects(
        QRectF(avoided[0]->x() - 30, avoided[0]->y() - 6, 60, 12)));
}

// A label stays on its line even where a spot beside the line would be free, and reports a
// spot the layout checks would find fault with; a loop's label, held to one run, may sit beside.
TEST(PlaceEdgeLabels, LabelsStayOnTheirLinesAndReportFaults)
{
    // A vertical edge with another edge's bend in the middle of its run: no spot beside it.
    QList<int> faults;
    const auto onLine = placeEdgeLabels({{{100, 0}, {100, 200}}, {{60, 0}, {60, 100}, {130, 100}, {130, 200}}},
                                        {QSizeF(40, 12), std::nullopt}, {}, {}, {}, {}, &faults);
    ASSERT_TRUE(onLine[0]);
    EXPECT_DOUBLE_EQ(onLine[0]->x(), 100);
    EXPECT_EQ(faults, (QList<int>{0, 0}));
    // Clear of the bend at (130, 100) with the checks' margin.
    EXPECT_FALSE(QRectF(*onLine[0] - QPointF(21, 8), QSizeF(42, 16)).contains(QPointF(130, 100)));
    // A run too short for the label on it: the spot has a fault.
    placeEdgeLabels({{{0, 50}, {30, 50}}}, {QSizeF(60, 12)}, {}, {}, {}, {}, &faults);
    EXPECT_EQ(faults.size(), 1);
    EXPECT_GT(faults[0], 0);
    // A loop too short for its label on its outer run: beside the run, off the loop and its node.
    const QList<QPointF> loop{{100, 90}, {124, 90}, {124, 110}, {100, 110}};
    const auto beside = placeEdgeLabels({loop}, {QSizeF(30, 12)}, {QRectF(20, 85, 80, 30)}, {}, {}, {qsizetype(1)}, &faults);
    ASSERT_TRUE(beside[0]);
    EXPECT_GT(beside[0]->x() - 15, 124);
    EXPECT_EQ(faults, QList<int>{0});
}
