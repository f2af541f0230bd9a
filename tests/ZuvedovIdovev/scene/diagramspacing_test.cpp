#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();
} // namespace

TEST(DiagramSpacing, ConstructionClampsAndTheSettersAgree)
{
    struct Case
    {
        double textScale;
        double stored;
    };
    for (const Case c : {Case{5, 3.0}, Case{0.1, 0.5}, Case{infinite, 1.0}, Case{-infinite, 1.0}, Case{notANumber, 1.0},
                         Case{1.25, 1.25}}) {
        EXPECT_EQ(DiagramSpacing(1, {}, {}, {}, {}, c.textScale).textScale(), c.stored) << c.textScale;
        DiagramSpacing assigned;
        assigned.setTextScale(c.textScale);
        EXPECT_EQ(assigned.textScale(), c.stored) << c.textScale;
    }
    EXPECT_EQ(DiagramSpacing(0.2).scale(), 0.4);
    EXPECT_EQ(DiagramSpacing(0.4).scale(), 0.4);
    EXPECT_EQ(DiagramSpacing(notANumber).scale(), 1.0);
    DiagramSpacing spacing;
    spacing.setScale(0.1);
    EXPECT_EQ(spacing.scale(), 0.4);
    EXPECT_EQ(DiagramSpacing(1, {}, {}, {}, -3).gridSnap(), std::optional<double>(0));
    EXPECT_NE(DiagramSpacing(1, {}, {}, {}, -3), DiagramSpacing());
}

TEST(DiagramSpacing, OptionalLengthsAreCleanedLikeConstruction)
{
    DiagramSpacing spacing;
    spacing.setNodeGap(-5);
    spacing.setLayerGap(infinite);
    spacing.setMargin(notANumber);
    spacing.setGridSnap(-1);
    EXPECT_EQ(spacing.nodeGap(), std::optional<double>(0));
    EXPECT_EQ(spacing.layerGap(), std::nullopt);
    EXPECT_EQ(spacing.margin(), std::nullopt);
    EXPECT_EQ(spacing.gridSnap(), std::optional<double>(0));
    EXPECT_EQ(spacing, DiagramSpacing(1, -5, infinite, notANumber, -1));
}

TEST(DiagramSpacing, CacheKeyWritesEveryField)
{
    EXPECT_EQ(DiagramSpacing::defaultSpacing().cacheKey(), u"s1.00|-|-|-|g-|t1.0"_qs);
    EXPECT_EQ(DiagramSpacing::compact().cacheKey(), u"s0.75|-|-|-|g-|t1.0"_qs);
    EXPECT_EQ(DiagramSpacing::spacious().cacheKey(), u"s1.35|-|-|-|g-|t1.0"_qs);
    EXPECT_EQ(DiagramSpacing(0.75, 30, {}, {}, 8, 1.25).cacheKey(), u"s0.75|30.0|-|-|g8.0|t1.25"_qs);
    EXPECT_EQ(DiagramSpacing(1, 0).cacheKey(), u"s1.00|0.0|-|-|g-|t1.0"_qs);
    EXPECT_NE(DiagramSpacing(1, 0), DiagramSpacing());
    EXPECT_EQ(DiagramSpacing(1, {}, {}, {}, {}, 4.0 / 3).cacheKey(), u"s1.00|-|-|-|g-|t1.3333333333333333"_qs);
}

TEST(DiagramSpacing, OneCacheKeyIsOneSpacing)
{
    // The renderer caches images by the key: spacings that print alike must lay out alike.
    const DiagramSpacing a(1.004, 30.04, 12.01, 7.96, 8.02);
    const DiagramSpacing b(1.0, 30.0, 12.0, 8.0, 8.0);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.scale(), 1.0);
    EXPECT_EQ(a.nodeGap(), std::optional<double>(30.0));
    DiagramSpacing c;
    c.setScale(0.754);
    EXPECT_EQ(c, DiagramSpacing(0.75));
    EXPECT_NE(DiagramSpacing(1.006), DiagramSpacing(1.0));
}
