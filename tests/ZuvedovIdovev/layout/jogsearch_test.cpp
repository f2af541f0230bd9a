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
