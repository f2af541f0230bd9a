#include "ZuvedovIdovev/layout/layoutentries.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

TEST(LayoutEntries, ScaledSizesNeverShrink)
{
    for (double scale : {0.5, 1.0}) {
        DiagramTextScale::withValue(scale, [] {
            EXPECT_DOUBLE_EQ(scaledSize7(), 7);
            EXPECT_DOUBLE_EQ(scaledSize15(), 15);
            EXPECT_DOUBLE_EQ(scaledSize18(), 18);
            EXPECT_DOUBLE_EQ(scaledSize20(), 20);
            return 0;
        });
    }
    DiagramTextScale::withValue(2, [] {
        EXPECT_DOUBLE_EQ(scaledSize7(), 14);
        EXPECT_DOUBLE_EQ(scaledSize20(), 40);
        return 0;
    });
}

TEST(LayoutEntries, LineBreakPattern)
{
    const QRegularExpression *pattern = lineBreakPattern();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern, lineBreakPattern()) << "made once";
    for (const char *text : {"A<br>B", "A<BR/>B", "A<br />B", "A<Br class=\"x\">B"})
        EXPECT_TRUE(pattern->match(QString::fromUtf8(text)).hasMatch()) << text;
    EXPECT_FALSE(pattern->match(QStringLiteral("A<brother>B")).hasMatch());
}

TEST(LayoutEntries, ActivationsAndExtents)
{
    ActivationStacks stacks;
    pushActivation("a", 10, stacks);
    pushActivation("a", 20, stacks);
    pushActivation("b", 30, stacks);
    EXPECT_EQ(stacks["a"], (QList<Activation>{{10, 0}, {20, 1}}));
    EXPECT_EQ(stacks["b"], (QList<Activation>{{30, 0}}));
    EXPECT_EQ(popActivation(stacks["a"]), (Activation{20, 1}));
    EXPECT_EQ(popActivation(stacks["a"]), (Activation{10, 0}));
    EXPECT_FALSE(popActivation(stacks["a"]));
    EXPECT_TRUE(stacks["a"].isEmpty());
    const QHash<QString, std::pair<double, double>> table{{"n", {40, 20}}};
    EXPECT_DOUBLE_EQ(nodeExtent("n", true, table), 40);
    EXPECT_DOUBLE_EQ(nodeExtent("n", false, table), 20);
}

TEST(LayoutEntries, CutAtFrame)
{
    struct Case
    {
        QList<QPointF> points;
        QRectF frame;
        std::optional<QList<QPointF>> expected;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 100}}, {-10, 50, 20, 20}, QList<QPointF>{{0, 0}, {0, 50}}},
        {{{0, 0}, {100, 0}, {100, 100}}, {90, 40, 20, 20}, QList<QPointF>{{0, 0}, {100, 0}, {100, 40}}},
        {{{0, 0}, {0, 50}, {0, 100}}, {-10, 50, 20, 20}, QList<QPointF>{{0, 0}, {0, 50}}},
        {{{0, 0}, {0, 100}}, {50, 50, 20, 20}, std::nullopt},     // never meets it
        {{{0, 60}, {0, 100}}, {-10, 50, 20, 20}, std::nullopt},   // starts inside
        {{{0, 50}, {0, 100}}, {-10, 50, 20, 20}, std::nullopt},   // starts on the border
        {{{0, 0}}, {-10, 50, 20, 20}, std::nullopt},
        {{}, {-10, 50, 20, 20}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutAtFrame(c.points, c.frame), c.expected);
}
