#include "ZuvedovIdovev/layout/channeljogs.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev::DiagramLayoutEngine;

// Every jog's links are the others it has a cost with either way, ascending, on sparse, dense
// and one-sided matrices.
TEST(JogSearch, LinksAreEveryCostlyPartnerAscending)
{
    QRandomGenerator random(21);
    for (int share : {0, 5, 30, 100}) {
        for (int n : {1, 2, 7, 40}) {
            JogMatrix m(n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (i != j && int(random.bounded(100)) < share)
                        m[i][j] = 1 + int(random.bounded(3));
            const auto links = m.linked();
            ASSERT_EQ(links.size(), size_t(n));
            for (int i = 0; i < n; ++i) {
                std::vector<int> expected;
                for (int j = 0; j < n; ++j)
                    if (j != i && (m[i][j] != 0 || m[j][i] != 0))
                        expected.push_back(j);
                EXPECT_EQ(links[size_t(i)], expected) << "share " << share << ", n " << n << ", jog " << i;
            }
        }
    }
}

// The crossing matrix holds, for every ordered pair of jogs of different edges, a large cost
// when the first's bottom arm meets the second's top arm and one for each arm ending inside the
// other's extent; jogs of one edge and a jog with itself cost nothing.
TEST(JogSearch, CrossingMatrixCostsEveryOrderedPair)
{
    QRandomGenerator random(5);
    for (int round = 0; round < 20; ++round) {
        const int n = 1 + int(random.bounded(25));
        QList<Jog> jogs;
        for (int j = 0; j < n; ++j) {
            Jog jog;
            jog.edge = random.bounded(6);
            jog.lo = 10.0 * random.bounded(10);
            jog.hi = jog.lo + 10.0 * (1 + random.bounded(5));
            const bool down = random.bounded(2) == 0;
            jog.top = down ? jog.lo : jog.hi;
            jog.bottom = down ? jog.hi : jog.lo;
            jogs.append(jog);
        }
        const JogMatrix m = jogCrossingMatrix(jogs);
        const int collinear = 2 * n * n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                int expected = 0;
                if (i != j && jogs[i].edge != jogs[j].edge) {
                    if (std::abs(jogs[i].bottom - jogs[j].top) < 0.5)
                        expected += collinear;
                    if (jogs[j].lo + 0.5 < jogs[i].bottom && jogs[i].bottom < jogs[j].hi - 0.5)
                        ++expected;
                    if (jogs[i].lo + 0.5 < jogs[j].top && jogs[j].top < jogs[i].hi - 0.5)
                        ++expected;
                }
                EXPECT_EQ(m[i][j], expected) << "round " << round << ", " << i << " before " << j;
            }
    }
}
