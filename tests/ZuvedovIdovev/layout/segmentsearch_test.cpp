#include "ZuvedovIdovev/layout/crossingfinder.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

// Every crossing point of two different polylines, by trying every pair of segments; the point
// is taken on the earlier polyline's segment, as the finder does.
QList<QPointF> bruteCrossings(const QList<QList<QPointF>> &lines)
{
    QList<QPointF> out;
    for (qsizetype a = 0; a < lines.size(); ++a)
        for (qsizetype b = a + 1; b < lines.size(); ++b)
            for (qsizetype i = 0; i + 1 < lines[a].size(); ++i)
                for (qsizetype j = 0; j + 1 < lines[b].size(); ++j) {
                    const QPointF p = lines[a][i], r = lines[a][i + 1] - p;
                    const QPointF q = lines[b][j], s = lines[b][j + 1] - q;
                    if (r == QPointF() || s == QPointF())
                        continue;
                    const double den = r.x() * s.y() - r.y() * s.x();
                    if (std::abs(den) <= 1e-9)
                        continue;
                    const QPointF d = q - p;
                    const double t = (d.x() * s.y() - d.y() * s.x()) / den;
                    const double u = (d.x() * r.y() - d.y() * r.x()) / den;
                    if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999)
                        out.append(p + r * t);
                }
    return out;
}

QList<QPointF> sorted(QList<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    return points;
}

// `count` polylines of mostly axis-parallel steps; `slantedShare` in 10 steps go anywhere.
QList<QList<QPointF>> randomLines(QRandomGenerator &random, int count, int slantedShare)
{
    QList<QList<QPointF>> lines;
    for (int i = 0; i < count; ++i) {
        QList<QPointF> line{{double(random.bounded(600)), double(random.bounded(600))}};
        for (int k = 0; k < 5; ++k) {
            QPointF next = line.last();
            if (int(random.bounded(10)) < slantedShare)
                next = QPointF(random.bounded(600), random.bounded(600));
            else if (random.bounded(2) == 0)
                next.setX(random.bounded(600));
            else
                next.setY(random.bounded(600));
            line.append(next);
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

// The finder gives the same points as trying every pair, with few slanted segments (scanned)
// and with many (filed in a grid), and with crossings at shared coordinates.
TEST(SegmentSearch, CrossingsEqualEveryPairAtAnySlantedCount)
{
    QRandomGenerator random(11);
    struct Case
    {
        int lines;
        int slantedShare;
    };
    for (const Case c : {Case{40, 0}, Case{12, 2}, Case{30, 3}, Case{60, 5}, Case{80, 10}}) {
        for (int round = 0; round < 6; ++round) {
            const auto lines = randomLines(random, c.lines, c.slantedShare);
            const auto found = segmentCrossings(lines);
            EXPECT_EQ(sorted(found), sorted(bruteCrossings(lines)))
                << c.lines << " lines, share " << c.slantedShare << ", round " << round;
        }
    }
    // A grid of crossings where many verticals start and end on the same rows.
    QList<QList<QPointF>> mesh;
    for (int k = 0; k < 6; ++k) {
        mesh.append({{0, 10.0 * k + 5}, {60, 10.0 * k + 5}});
        mesh.append({{10.0 * k + 5, 0}, {10.0 * k + 5, 60}});
    }
    EXPECT_EQ(segmentCrossings(mesh).size(), 36);
    EXPECT_EQ(sorted(segmentCrossings(mesh)), sorted(bruteCrossings(mesh)));
}

// A segment with a non-finite end never hides a crossing of the others, whichever way the
// slanted segments are searched.
TEST(SegmentSearch, NonFiniteSegmentsLeaveOtherCrossings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int extra : {0, 60}) {
        QList<QList<QPointF>> lines{{{0, 0}, {100, 100}}, {{0, 100}, {100, 0}}, {{nan, 5}, {50, 60}}};
        // Far-away slanted crosses, to pass the scanning limit.
        for (int i = 0; i < extra; i += 2) {
            lines.append({{1000.0 + 20 * i, 1000}, {1010.0 + 20 * i, 1010}});
            lines.append({{1000.0 + 20 * i, 1010}, {1010.0 + 20 * i, 1000}});
        }
        QList<QPointF> finite;
        for (const QPointF &p : segmentCrossings(lines))
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                finite.append(p);
        EXPECT_TRUE(finite.contains(QPointF(50, 50))) << extra;
        EXPECT_EQ(sorted(finite), sorted(bruteCrossings(lines))) << extra;
    }
}

// Asking for any matching candidate sees the same items the candidate list holds.
TEST(SegmentSearch, AnyCandidateMatchesCandidateList)
{
    QRandomGenerator random(5);
    QList<QRectF> rects;
    for (int i = 0; i < 200; ++i)
        rects.append(QRectF(random.bounded(2000), random.bounded(2000), random.bounded(150), random.bounded(150)));
    rects.append(QRectF(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1));
    const auto grid = PlacementGrid::fromRects(rects);
    for (int q = 0; q < 300; ++q) {
        const QRectF box(random.bounded(2100) - 50.0, random.bounded(2100) - 50.0, random.bounded(300),
                         random.bounded(300));
        const auto listed = grid.candidates(box);
        for (int target : {int(random.bounded(int(rects.size()))), q % 7}) {
            QList<int> seen;
            const bool found = grid.anyCandidate(box, [&](int item) {
                seen.append(item);
                return item == target;
            });
            EXPECT_EQ(found, listed.contains(target)) << q;
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            if (!found) {
                EXPECT_EQ(seen, listed) << q;
            }
        }
    }
    EXPECT_TRUE(grid.anyCandidate(QRectF(1e12, 0, 1, 1), [](int item) { return item == 3; }));
    EXPECT_FALSE(PlacementGrid::fromRects({}).anyCandidate(QRectF(0, 0, 10, 10), [](int) { return true; }));
}

// The cell table keeps every cell's number through growth, for negative and far cells alike,
// and answers 0 for cells never filed.
TEST(SegmentSearch, CellTableKeepsNumbersThroughGrowth)
{
    QRandomGenerator random(9);
    PlacementGrid::CellTable table;
    QHash<std::pair<int, int>, int> expected;
    EXPECT_EQ(table.value({0, 0}), 0);
    for (int i = 1; i <= 3000; ++i) {
        // Clustered cells collide in the low bits; a few lie far out.
        const int x = i % 50 == 0 ? int(random.generate()) : int(random.bounded(80)) - 40;
        const int y = i % 50 == 0 ? -int(random.bounded(1 << 30)) : int(random.bounded(80)) - 40;
        int &slot = table[{x, y}];
        EXPECT_EQ(slot, expected.value({x, y}, 0));
        slot = i;
        expected[{x, y}] = i;
    }
    EXPECT_EQ(table.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(table.value({it.key().first, it.key().second}), it.value());
    int missing = 0;
    for (int x = -60; x < 60; ++x)
        for (int y = -60; y < 60; ++y)
            if (!expected.contains({x, y})) {
                ++missing;
                EXPECT_FALSE(table.contains({x, y}));
            }
    EXPECT_GT(missing, 0);
}
