#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ZuvedovIdovev::DiagramGeometry;

TEST(DiagramGeometry, IntersectionCountsTouchingAndZeroThicknessBoxes)
{
    struct Case
    {
        QRectF a;
        QRectF b;
        bool intersects;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},    // touching on the right edge
        {{0, 0, 10, 10}, {0, 10, 5, 5}, true},    // touching on the bottom edge
        {{0, 0, 10, 10}, {10, 10, 1, 1}, true},   // corner only
        {{0, 0, 10, 10}, {5, 2, 0, 4}, true},     // zero width inside
        {{0, 0, 10, 10}, {-5, 5, 30, 0}, true},   // zero height across
        {{0, 0, 10, 10}, {10.01, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {10, -3, -4, 2}, false}, // negative extents are standardized
        {{0, 0, 10, 10}, {12, 2, -4, 2}, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DiagramGeometry::intersects(c.a, c.b), c.intersects) << c.a.x() << "," << c.b.x();
        EXPECT_EQ(DiagramGeometry::intersects(c.b, c.a), c.intersects);
        EXPECT_EQ(DiagramGeometry::intersection(c.a, c.b).has_value(), c.intersects);
    }
    // QRectF disagrees on the first case; the shared rules are the ones drawers rely on.
    EXPECT_FALSE(QRectF(0, 0, 10, 10).intersects(QRectF(10, 0, 5, 5)));
    const auto touching = DiagramGeometry::intersection({0, 0, 10, 10}, {10, 2, 5, 5});
    ASSERT_TRUE(touching);
    EXPECT_EQ(*touching, QRectF(10, 2, 0, 5));
}

TEST(DiagramGeometry, ContainsLeavesOutRightAndBottomEdges)
{
    const QRectF r(0, 0, 10, 20);
    EXPECT_TRUE(DiagramGeometry::contains(r, QPointF(0, 0)));
    EXPECT_TRUE(DiagramGeometry::contains(r, QPointF(9.999, 19.999)));
    EXPECT_FALSE(DiagramGeometry::contains(r, QPointF(10, 5)));
    EXPECT_FALSE(DiagramGeometry::contains(r, QPointF(5, 20)));
    EXPECT_FALSE(DiagramGeometry::contains(QRectF(3, 3, 0, 0), QPointF(3, 3)));
    EXPECT_TRUE(QRectF(0, 0, 10, 20).contains(QPointF(10, 5))); // the Qt rule differs
    EXPECT_TRUE(DiagramGeometry::contains(r, QRectF(0, 0, 10, 20)));
    EXPECT_FALSE(DiagramGeometry::contains(r, QRectF(1, 1, 10, 2)));
}

TEST(DiagramGeometry, InsetUnionAndOffset)
{
    EXPECT_EQ(DiagramGeometry::inset({0, 0, 10, 10}, 2, 3), QRectF(2, 3, 6, 4));
    EXPECT_FALSE(DiagramGeometry::inset({0, 0, 5, 40}, 3, 3)); // Qt would give width -1
    EXPECT_EQ(DiagramGeometry::insetClamped({0, 0, 5, 40}, 3, 3), QRectF(2.5, 3, 0, 34));
    EXPECT_EQ(DiagramGeometry::united({0, 0, 1, 1}, {5, 5, 0, 0}), QRectF(0, 0, 5, 5));
    EXPECT_FALSE(DiagramGeometry::united(QList<QRectF>{}));
    EXPECT_EQ(*DiagramGeometry::united(QList<QRectF>{{2, 2, 1, 1}, {-1, 4, 1, 1}}),
              QRectF(-1, 2, 4, 3));
    EXPECT_EQ(DiagramGeometry::rectAround({5, 5}, {4, 2}), QRectF(3, 4, 4, 2));
}

TEST(DiagramGeometry, PolylinePointAtFraction)
{
    const QList<QPointF> line{{0, 0}, {10, 0}, {10, 10}};
    struct Case
    {
        QList<QPointF> points;
        double t;
        QPointF expected;
    };
    const Case cases[] = {
        {{}, 0.5, {0, 0}},
        {{{3, 4}}, 0.5, {3, 4}},
        {{{3, 4}, {3, 4}}, 0.7, {3, 4}},
        {line, 0.5, {10, 0}},
        {line, 0.25, {5, 0}},
        {line, 0.75, {10, 5}},
        {line, -2, {0, 0}},
        {line, 7, {10, 10}},
        {line, std::numeric_limits<double>::quiet_NaN(), {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiagramGeometry::polylinePointAtFraction(c.points, c.t), c.expected) << c.t;
}

TEST(DiagramGeometry, ClippedSegmentLength)
{
    const QRectF r(0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(DiagramGeometry::clippedSegmentLength({-5, 5}, {15, 5}, r), 10);
    EXPECT_DOUBLE_EQ(DiagramGeometry::clippedSegmentLength({2, 2}, {4, 2}, r), 2);
    EXPECT_DOUBLE_EQ(DiagramGeometry::clippedSegmentLength({-5, -5}, {-1, 20}, r), 0);
    EXPECT_NEAR(DiagramGeometry::clippedSegmentLength({-5, -5}, {15, 15}, r), std::sqrt(200.0), 1e-9);
    EXPECT_DOUBLE_EQ(DiagramGeometry::clippedSegmentLength({3, -5}, {3, -1}, r), 0);
}
