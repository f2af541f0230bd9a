#include "ZuvedovIdovev/lint/lintdelta.h"
#include "ZuvedovIdovev/lint/scenedelta.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;

namespace {

DiagramScene twoBoxes()
{
    DiagramScene scene;
    scene.name = u"class"_qs;
    scene.size = {400, 300};
    scene.nodes = {{u"A"_qs, {0, 0, 40, 40}, false, false}, {u"B"_qs, {100, 0, 40, 40}, false, false}};
    scene.edges = {{{{40, 20}, {100, 20}}, std::nullopt}};
    return scene;
}

} // namespace

TEST(SceneDelta, IdenticalScenesHaveNoChange)
{
    const auto delta = SceneDelta::between(twoBoxes(), twoBoxes(), 0.5);
    EXPECT_TRUE(delta.isEmpty());
    EXPECT_EQ(delta.summary(), u"no scene change"_qs);
    EXPECT_EQ(LintDelta::between(twoBoxes(), twoBoxes()).summary(), u"= no error change (0 errors)"_qs);
}

TEST(SceneDelta, SummarisesEveryKindOfChange)
{
    DiagramScene before = twoBoxes();
    DiagramScene after = twoBoxes();
    after.nodes[0].id = u"A2"_qs;              // renamed: removed and added, not moved
    after.nodes[1].frame.translate(40.7, 0);   // moved
    after.nodes.append({u"C"_qs, {0, 100, 10, 10}, false, false});
    after.edges[0].polyline.append({100, 20}); // same places, one point more
    after.edges.append({{{0, 0}, {1, 1}}, std::nullopt});
    after.size = {420, 300};
    const auto delta = SceneDelta::between(before, after, 0.5);
    EXPECT_EQ(delta.addedNodes.size(), 2);
    EXPECT_EQ(delta.removedNodes, QList<QString>{u"A"_qs});
    ASSERT_EQ(delta.movedNodes.size(), 1);
    EXPECT_EQ(delta.movedNodes.first().delta, QPointF(40.7, 0));
    EXPECT_EQ(delta.reroutedEdges, 1);
    EXPECT_EQ(delta.summary(), u"+2 nodes \u00b7 -1 nodes \u00b7 1 nodes moved (max 40pt) \u00b7 1 edges rerouted \u00b7 canvas 400\u00d7300\u2192420\u00d7300"_qs);
}

TEST(SceneDelta, ToleranceIsAStrictBoundAndNeverNegative)
{
    DiagramScene after = twoBoxes();
    after.nodes[0].frame.translate(0.5, 0);
    EXPECT_TRUE(SceneDelta::between(twoBoxes(), after, 0.5).movedNodes.isEmpty());
    after.nodes[0].frame.translate(0.01, 0);
    EXPECT_EQ(SceneDelta::between(twoBoxes(), after, 0.5).movedNodes.size(), 1);
    // A negative or NaN tolerance counts as 0: an unchanged scene is still unchanged.
    for (const double tolerance : {-1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(SceneDelta::between(twoBoxes(), twoBoxes(), tolerance).isEmpty());
    DiagramScene grown = twoBoxes();
    grown.nodes[0].frame = {-5, -5, 50, 50}; // same centre
    EXPECT_TRUE(SceneDelta::between(twoBoxes(), grown, 0).movedNodes.isEmpty());
    DiagramScene nan = twoBoxes();
    nan.edges[0].polyline[1].setX(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(SceneDelta::between(twoBoxes(), nan, 1).reroutedEdges, 1);
}

TEST(SceneDelta, RepeatedIdsAreMatchedByOccurrence)
{
    DiagramScene before = twoBoxes();
    before.nodes[1].id = u"A"_qs;
    DiagramScene after = before;
    after.nodes[1].frame.translate(0, 30); // the second "A" moves
    const auto delta = SceneDelta::between(before, after, 0.5);
    ASSERT_EQ(delta.movedNodes.size(), 1);
    EXPECT_EQ(delta.movedNodes.first().id, u"A#2"_qs);
    EXPECT_EQ(delta.movedNodes.first().delta, QPointF(0, 30));
    after.nodes.removeLast();
    EXPECT_EQ(SceneDelta::between(before, after, 0.5).removedNodes, QList<QString>{u"A#2"_qs});
}

TEST(SceneDelta, CanvasGrowthInHeightAlone)
{
    DiagramScene after = twoBoxes();
    after.size = {400, 320};
    EXPECT_EQ(SceneDelta::between(twoBoxes(), after, 0.5).summary(), u"canvas 400\u00d7300\u2192400\u00d7320"_qs);
    after.size = {std::numeric_limits<double>::infinity(), 320};
    EXPECT_EQ(SceneDelta::between(twoBoxes(), after, 0.5).summary(), u"canvas 400\u00d7300\u2192?\u00d7320"_qs);
}

TEST(LintDelta, VerdictsFollowTheErrors)
{
    // Each pair of boxes overlaps by 10 x 10: one error per pair.
    auto overlapping = [](int count) {
        DiagramScene scene;
        scene.name = u"class"_qs;
        scene.size = {1000, 300};
        for (int i = 0; i < count; ++i) {
            scene.nodes.append({u"P%1"_qs.arg(i), {double(i) * 100, 0, 40, 40}, false, false});
            scene.nodes.append({u"Q%1"_qs.arg(i), {double(i) * 100 + 30, 30, 40, 40}, false, false});
        }
        return scene;
    };
    EXPECT_EQ(LintDelta::between(overlapping(2), overlapping(0)).summary(), u"\u2713 fixed (2 \u2192 0 errors)"_qs);
    EXPECT_EQ(LintDelta::between(overlapping(2), overlapping(1)).summary(), u"\u2193 improved (2 \u2192 1 errors)"_qs);
    EXPECT_EQ(LintDelta::between(overlapping(1), overlapping(2)).summary(), u"\u2717 regressed (+1 errors)"_qs);
    DiagramScene swapped = overlapping(1);
    swapped.nodes.last().id = u"R0"_qs;
    const auto delta = LintDelta::between(overlapping(1), swapped);
    EXPECT_EQ(delta.cleared.size(), 1);
    EXPECT_EQ(delta.introduced.size(), 1);
    EXPECT_EQ(delta.summary(), u"\u2717 regressed (+1 errors)"_qs);
}
