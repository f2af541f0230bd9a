#include "ZuvedovIdovev/layout/channeltracks.h"
#include "ZuvedovIdovev/layout/sharedrunrepair.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace sharedrunrepair_test {

using Routes = QList<QList<QPointF>>;

bool orthogonal(const QList<QPointF> &route)
{
    for (qsizetype k = 0; k + 1 < route.size(); ++k)
        if (std::abs(route[k].x() - route[k + 1].x()) > 1e-9 && std::abs(route[k].y() - route[k + 1].y()) > 1e-9)
            return false;
    return true;
}

// A and B above C and D, as the flowchart routes `A & B --> C & D` before the repair: the two
// crossing edges jog on one line and each one's arm lies on the other's.
struct Crossing
{
    QList<QRectF> frames{{12, 12, 56, 32.4}, {94, 12, 56, 32.4}, {12, 103.4, 56, 32.4}, {94, 103.4, 56, 32.4}};
    Routes routes{{{40, 44.4}, {40, 103.4}},
                  {{55.68, 44.4}, {55.68, 73.9}, {106.32, 73.9}, {106.32, 103.4}},
                  {{106.32, 44.4}, {106.32, 73.9}, {55.68, 73.9}, {55.68, 103.4}},
                  {{122, 44.4}, {122, 103.4}}};
};

TEST(SharedRuns, FindsRunsOnOneLineAndTipsOnOnePoint)
{
    const Crossing crossing;
    const auto found = sharedRuns(crossing.routes, {}, {});
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first().first, 1);
    EXPECT_EQ(found.first().second, 2);
    // Routes that share a start may run together up to 8 points; a ninth is one too many.
    EXPECT_TRUE(sharedRuns({{{0, 0}, {0, 8}, {50, 8}}, {{0, 0}, {0, 8}, {-50, 8}}}, {}, {}).isEmpty());
    EXPECT_EQ(sharedRuns({{{0, 0}, {0, 9}, {50, 9}}, {{0, 0}, {0, 9}, {-50, 9}}}, {}, {}).size(), 1);
    // Two arrow tips on one point are one arrowhead; two starts on one point are not.
    EXPECT_EQ(sharedRuns({{{0, 0}, {0, 50}}, {{40, 0}, {40, 20}, {0, 20}, {0, 50}}}, {}, {}).size(), 2);
    EXPECT_TRUE(sharedRuns({{{0, 0}, {0, 5}, {-40, 5}}, {{0, 0}, {0, 5}, {40, 5}}}, {}, {}).isEmpty());
    // Ends on a diamond's vertex may meet; ignored routes count for nothing.
    EXPECT_TRUE(sharedRuns({{{50, 0}, {0, 0}}, {{50, 40}, {0, 0}}}, {}, {QRectF(-10, -10, 20, 20)}).isEmpty());
    EXPECT_TRUE(sharedRuns(crossing.routes, {1}, {}).isEmpty());
}

TEST(SharedRuns, RepairGivesCrossingEdgesTheirOwnLines)
{
    Crossing crossing;
    repairSharedRuns(crossing.routes, {}, {}, crossing.frames, {});
    EXPECT_TRUE(sharedRuns(crossing.routes, {}, {}).isEmpty());
    const Crossing before;
    for (qsizetype i = 0; i < crossing.routes.size(); ++i) {
        const auto &route = crossing.routes[i];
        EXPECT_TRUE(orthogonal(route)) << i;
        // Each end stays on the side of its node.
        EXPECT_DOUBLE_EQ(route.first().y(), before.routes[i].first().y());
        EXPECT_DOUBLE_EQ(route.last().y(), before.routes[i].last().y());
        // First and last runs keep at least their length or the 19.5 the checks ask for.
        EXPECT_GE(std::abs(route[1].y() - route[0].y()), std::min(19.5, std::abs(before.routes[i][1].y() - before.routes[i][0].y())));
    }
    // The two crossing edges' runs between the layers lie apart.
    EXPECT_GE(std::abs(crossing.routes[1][1].y() - crossing.routes[2][1].y()), 6);
}

TEST(SharedRuns, FixedRoutesStayAndStraightDuplicatesSplit)
{
    const QList<QRectF> frames{{100, 0, 80, 30}, {60, 100, 80, 30}};
    // Two straight edges on one line between boxes that overlap by too little to slide both.
    Routes routes{{{130, 30}, {130, 100}}, {{130, 30}, {130, 100}}};
    const Routes before = routes;
    repairSharedRuns(routes, {0}, {}, frames, {});
    EXPECT_EQ(routes[0], before[0]);
    EXPECT_TRUE(sharedRuns(routes, {}, {}).isEmpty());
    EXPECT_TRUE(orthogonal(routes[1]));
    EXPECT_DOUBLE_EQ(routes[1].first().y(), 30);
    EXPECT_DOUBLE_EQ(routes[1].last().y(), 100);
    // Nothing to do: nothing moves.
    Routes apart{{{110, 30}, {110, 100}}, {{130, 30}, {130, 100}}};
    const Routes same = apart;
    repairSharedRuns(apart, {}, {}, frames, {});
    EXPECT_EQ(apart, same);
}

TEST(ChannelTracks, OrderKeepsArmsOffEachOtherAndCrossingsFew)
{
    // Two runs in a row, the first one's lower arm where the second one's upper arm is: with the
    // first above, both arms would share the stretch between the two tracks.
    const QList<ChannelRun> chained{{0, 50, {0}, {50}}, {50, 100, {50}, {100}}};
    EXPECT_EQ(orderChannelTracks(chained), (QList<int>{1, 0}));
    // Nested runs going right: the one leaving further right runs nearer the upper side.
    const QList<ChannelRun> nested{{0, 100, {0}, {100}}, {50, 150, {50}, {150}}};
    EXPECT_EQ(orderChannelTracks(nested), (QList<int>{1, 0}));
    EXPECT_EQ(spreadTracks(3, 0, 40), (QList<double>{10, 20, 30}));
    EXPECT_EQ(spreadPorts(3, 50, 20, 0, 100), (QList<double>{30, 50, 70}));
    // Too little room: closer together, still within the side.
    EXPECT_EQ(spreadPorts(3, 50, 20, 40, 60), (QList<double>{40, 50, 60}));
    EXPECT_EQ(spreadPorts(2, 5, 20, 0, 100), (QList<double>{0, 20}));
}

} // namespace sharedrunrepair_test
