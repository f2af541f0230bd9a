#include "ZuvedovIdovev/layout/overlapseparation.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

// Axis-parallel routes on a coarse lattice with sub-point jitter, so many segments share a line
// or lie on neighbouring ones, some share ends, and a few steps are slanted or zero-length.
QList<QList<QPointF>> latticeRoutes(QRandomGenerator &random, int count)
{
    QList<QList<QPointF>> routes;
    auto jitter = [&random] { return double(random.bounded(9)) * 0.25 - 1; };
    for (int r = 0; r < count; ++r) {
        QList<QPointF> route{{20.0 * random.bounded(8), 20.0 * random.bounded(8)}};
        const int steps = 1 + int(random.bounded(5));
        for (int k = 0; k < steps; ++k) {
            QPointF next = route.last();
            switch (random.bounded(6)) {
            case 0:
                next += QPointF(random.bounded(3), random.bounded(3));
                break;
            case 1:
            case 2:
                next.setX(20.0 * random.bounded(8) + jitter());
                break;
            default:
                next.setY(20.0 * random.bounded(8) + jitter());
                break;
            }
            route.append(next);
        }
        routes.append(route);
    }
    return routes;
}

} // namespace

// Pairing filed segments line by line finds the same conflicts, in the same order, as asking
// every segment for its conflicts.
TEST(ConflictSearch, PairsEqualAskingEverySegment)
{
    QRandomGenerator random(17);
    int found = 0;
    for (int round = 0; round < 40; ++round) {
        const auto routes = latticeRoutes(random, 4 + int(random.bounded(30)));
        SegmentIndex index;
        for (qsizetype e = 0; e < routes.size(); ++e)
            if (e % 7 != 3)  // some routes stay unfiled, as invisible ones do
                registerRoute(e, 0, index, routes);
        QList<std::pair<SegmentRef, SegmentRef>> expected;
        for (qsizetype e = 0; e < routes.size(); ++e) {
            if (e % 7 == 3)
                continue;
            for (qsizetype s = 0; s + 1 < routes[e].size(); ++s)
                for (const SegmentRef &other : conflictingSegments(e, s, routes, index))
                    if (e < other.edge)
                        expected.append({SegmentRef{e, s}, other});
        }
        EXPECT_EQ(conflictingPairs(routes, index), expected) << "round " << round;
        found += int(expected.size());
    }
    EXPECT_GT(found, 40) << "the lattice makes conflicts to compare";
}
