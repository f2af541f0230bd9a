#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;
using Severity = LayoutViolation::Severity;

namespace {

DiagramScene sceneOf(const QString &name, QSizeF size = {400, 300})
{
    DiagramScene scene;
    scene.name = name;
    scene.size = size;
    return scene;
}

DiagramScene::Node box(const QString &id, QRectF frame, bool container = false, bool decision = false)
{
    return {id, frame, container, decision};
}

QStringList lines(const QList<LayoutViolation> &violations)
{
    QStringList out;
    for (const auto &v : violations)
        out.append(LayoutViolation::severityText(v.severity) + u' ' + v.kind + u": " + v.detail);
    return out;
}

QStringList findings(const DiagramScene &scene, const QString &kind)
{
    QStringList out;
    for (const auto &v : DiagramLayoutLinter::lint(scene))
        if (v.kind == kind)
            out.append(v.detail);
    return out;
}

} // namespace

// One scene that trips each rule and one that does not, with the exact detail texts.
struct RuleCase
{
    const char *name;
    const char *kind;
    std::function<DiagramScene()> scene;
    QStringList details;
};

class LinterRules : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(LinterRules, ReportsExactlyTheseDetails)
{
    EXPECT_EQ(findings(GetParam().scene(), QString::fromLatin1(GetParam().kind)), GetParam().details);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinterRules,
    ::testing::Values(
        RuleCase{"occludes", "edge-occludes-node",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.nodes = {box(u"A"_qs, {100, 100, 200, 100})};
                     s.edges = {{{{200, 50}, {200, 250}}, u"yes"_qs}};
                     return s;
                 },
                 {u"edge #0 (\"yes\") passes through node \"A\" (94pt inside)"_qs}},
        RuleCase{"stopsOnBorder", "edge-occludes-node",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.nodes = {box(u"A"_qs, {100, 100, 200, 100})};
                     s.edges = {{{{200, 20}, {200, 100}}, std::nullopt}};
                     return s;
                 },
                 {}},
        RuleCase{"thinBoxNeverOccluded", "edge-occludes-node",
                 [] {
                     auto s = sceneOf(u"class"_qs);
                     s.nodes = {box(u"T"_qs, {100, 100, 5, 40})};
                     s.edges = {{{{50, 120}, {300, 120}}, std::nullopt}};
                     return s;
                 },
                 {}},
        RuleCase{"detachedAndDegenerate", "edge-endpoint-detached",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.nodes = {box(u"A"_qs, {100, 100, 50, 30})};
                     s.edges = {{{{94, 115}, {50, 115}}, std::nullopt},
                                {{{156, 115}, {200, 115}}, u"x"_qs},
                                {{}, std::nullopt},
                                {{{10, 10}, {10.9, 10}}, std::nullopt}};
                     return s;
                 },
                 {u"edge #0 end detached from every node"_qs,
                  u"edge #1 (\"x\") start detached from every node"_qs,
                  u"edge #1 (\"x\") end detached from every node"_qs, u"edge #2 has no polyline"_qs,
                  u"edge #3 is degenerate (zero-length stub)"_qs}},
        RuleCase{"detachedOnlyInConnectorScenes", "edge-endpoint-detached",
                 [] {
                     auto s = sceneOf(u"Flowchart"_qs);
                     s.edges = {{{{0, 0}, {50, 0}}, std::nullopt}};
                     return s;
                 },
                 {}},
        RuleCase{"doubled", "edges-doubled",
                 [] {
                     auto s = sceneOf(u"state"_qs);
                     s.edges = {{{{0, 0}, {0, 100}}, std::nullopt},   // shares its start with #1
                                {{{0.5, 0}, {0.5, 8}}, std::nullopt}, // 8 together: allowed
                                {{{0, 0}, {0, 8.5}}, std::nullopt},   // 8.5 together: doubled
                                {{{200, 0}, {200, 50}}, std::nullopt},
                                {{{200.5, 30}, {200.5, 90}}, std::nullopt}};
                     return s;
                 },
                 {u"edges #0 and #2 run doubled on a shared line (overlapping connectors)"_qs,
                  u"edges #3 and #4 run doubled on a shared line (overlapping connectors)"_qs}},
        RuleCase{"hooked", "edge-end-hooked",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.nodes = {box(u"A"_qs, {0, 0, 40, 40}), box(u"B"_qs, {200, 0, 40, 40}),
                                box(u"D"_qs, {0, 200, 40, 40}, false, true)};
                     s.edges = {{{{40, 20}, {59.4, 20}, {59.4, 100}, {200, 100}, {200, 20}}, std::nullopt},
                                {{{40, 20}, {59.5, 20}, {59.5, 30}, {200, 30}}, std::nullopt},
                                {{{40, 220}, {45, 220}, {45, 20}, {200, 20}}, std::nullopt},
                                {{{40, 10}, {41, 10}, {41, 30}, {40, 30}}, std::nullopt}};
                     return s;
                 },
                 {u"edge #0 leaves its node on a 19pt run before bending (min 20)"_qs}},
        // Runs written as 19.49 and 19.48 whose differences come out just below what they
        // say (59.69 - 40.2 is 19.489999999999995): the first is the threshold, not below it.
        RuleCase{"hookedThreshold", "edge-end-hooked",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.nodes = {box(u"A"_qs, {0, 0, 40.2, 40}), box(u"B"_qs, {200, 0, 40, 40})};
                     s.edges = {{{{40.2, 10}, {59.69, 10}, {59.69, 100}, {220, 100}, {220, 40}}, std::nullopt},
                                {{{40.2, 30}, {59.68, 30}, {59.68, 90}, {210, 90}, {210, 40}}, std::nullopt},
                                {{{40.7, 20}, {60.19, 20}, {60.19, 95}, {230, 95}, {230, 40}}, std::nullopt}};
                     return s;
                 },
                 {u"edge #1 leaves its node on a 19pt run before bending (min 20)"_qs}},
        RuleCase{"overlap", "nodes-overlap",
                 [] {
                     auto s = sceneOf(u"er"_qs);
                     s.nodes = {box(u"A"_qs, {0, 0, 50, 50}), box(u"B"_qs, {47.5, 47, 20, 20}),
                                box(u"C"_qs, {50, 0, 30, 30}), box(u"D"_qs, {10, 10, 5, 5}),
                                box(u"G"_qs, {0, 0, 300, 300}, true)};
                     return s;
                 },
                 {u"\"A\" and \"B\" overlap by 2×3pt"_qs}},
        RuleCase{"offCanvas", "off-canvas",
                 [] {
                     auto s = sceneOf(u"block"_qs, {100, 100});
                     s.nodes = {box(u"in"_qs, {0, 0, 101, 50}), box(u"out"_qs, {0, 0, 101.5, 50}),
                                box(u"G"_qs, {-2, 0, 50, 50}, true)};
                     s.labels = {{u"far"_qs, {90, 90, 20, 14}, std::nullopt, false}};
                     return s;
                 },
                 {u"node \"out\" extends outside the canvas"_qs, u"node \"G\" extends outside the canvas"_qs,
                  u"label \"far\" extends outside the canvas"_qs}},
        RuleCase{"labelsOverlap", "labels-overlap",
                 [] {
                     auto s = sceneOf(u"pie"_qs);
                     s.labels = {{u"a"_qs, {0, 0, 10, 10}, std::nullopt, false},
                                 {u"b"_qs, {8, 8, 10, 10}, std::nullopt, false},
                                 {u"c"_qs, {100, 0, 10, 10}, std::nullopt, false},
                                 {u"d"_qs, {107.75, 8, 10, 10}, std::nullopt, false}};
                     return s;
                 },
                 {u"labels \"c\" and \"d\" overlap"_qs}},
        RuleCase{"labelOverNode", "label-over-node",
                 [] {
                     auto s = sceneOf(u"gantt"_qs);
                     s.nodes = {box(u"bar"_qs, {0, 0, 100, 20})};
                     s.labels = {{u"on"_qs, {70, 0, 40, 14}, std::nullopt, false},
                                 {u"half"_qs, {80, 0, 40, 14}, std::nullopt, false}};
                     return s;
                 },
                 {u"label \"on\" sits on node \"bar\""_qs}},
        RuleCase{"edgeUnderBackedLabel", "edge-under-label",
                 [] {
                     auto s = sceneOf(u"class"_qs);
                     s.edges = {{{{50, 0}, {50, 100}}, std::nullopt}, {{{0, 13}, {200, 13}}, std::nullopt}};
                     s.labels = {{u"L"_qs, {40, 4, 40, 14}, 1, true}, {u"own"_qs, {0, 6, 40, 14}, 1, true}};
                     return s;
                 },
                 {u"edge #0 passes under backed label \"L\" (10pt)"_qs}},
        RuleCase{"edgeCutsLabel", "edge-cuts-label",
                 [] {
                     auto s = sceneOf(u"class"_qs);
                     s.edges = {{{{50, 0}, {50, 9}}, std::nullopt}};
                     s.labels = {{u"L"_qs, {40, 0, 40, 14}, std::nullopt, false},
                                 {u"tiny"_qs, {48, 0, 4, 14}, std::nullopt, false}};
                     return s;
                 },
                 {u"edge #0 cuts through label \"L\" (7pt inside)"_qs}},
        RuleCase{"labelOnFixtures", "label-on-fixture",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs, {500, 500});
                     s.edges = {{{{0, 50}, {100, 50}, {100, 150}}, u"bend"_qs},
                                {{{200, 0}, {200, 100}}, std::nullopt},
                                {{{150, 50}, {250, 50}}, std::nullopt},
                                {{{300, 300}, {400, 300}}, std::nullopt}};
                     s.labels = {{u"bend"_qs, {90, 40, 20, 20}, 0, true},
                                 {u"cross"_qs, {190, 44, 20, 12}, 1, true},
                                 {u"tip"_qs, {405, 295, 10, 10}, 1, true}};
                     return s;
                 },
                 {u"label \"bend\" sits on a bend of edge #0 at (100,50)"_qs,
                  u"label \"cross\" sits on an edge crossing at (200,50)"_qs,
                  u"label \"tip\" crowds the arrowhead of edge #3 at (400,300)"_qs}},
        RuleCase{"cutByOwnEdge", "label-cut-by-own-edge",
                 [] {
                     auto s = sceneOf(u"state"_qs, {500, 500});
                     s.edges = {{{{0, 100}, {200, 100}, {200, 0}, {100, 0}, {100, 200}}, u"x"_qs}};
                     s.labels = {{u"x"_qs, {80, 85, 40, 30}, 0, true}};
                     return s;
                 },
                 {u"label \"x\" is cut by its own edge's segment 3, off the run it rides"_qs}},
        RuleCase{"crowdsEdgeInFlowchart", "label-crowds-edge",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.edges = {{{{100, 100}, {150, 100}}, u"go"_qs}};
                     s.labels = {{u"go"_qs, {110, 93, 30, 14}, 0, true}};
                     return s;
                 },
                 {u"label \"go\" leaves a 0pt stub (min 10) on edge #0"_qs}},
        // Only ends that draw an arrowhead take its room from the run: a plain link keeps its
        // whole run, a back arrow takes it at the start, a two-headed link at both ends.
        RuleCase{"crowdsEdgeOnlyAtArrowheads", "label-crowds-edge",
                 [] {
                     auto s = sceneOf(u"flowchart"_qs);
                     s.edges = {{{{100, 50}, {150, 50}}, u"plain"_qs, false, false},
                                {{{100, 100}, {150, 100}}, u"back"_qs, true, false},
                                {{{100, 150}, {180, 150}}, u"both"_qs, true, true},
                                {{{150, 200}, {100, 200}}, u"left"_qs, false, false}};
                     s.labels = {{u"plain"_qs, {110, 43, 30, 14}, 0, true},
                                 {u"back"_qs, {118, 93, 30, 14}, 1, true},
                                 {u"both"_qs, {115, 143, 30, 14}, 2, true},
                                 {u"left"_qs, {110, 193, 30, 14}, 3, true}};
                     return s;
                 },
                 {u"label \"back\" leaves a 2pt stub (min 10) on edge #1"_qs,
                  u"label \"both\" leaves a 3pt stub (min 10) on edge #2"_qs}},
        RuleCase{"crowdsEdgeNotInState", "label-crowds-edge",
                 [] {
                     auto s = sceneOf(u"state"_qs);
                     s.edges = {{{{100, 100}, {150, 100}}, u"go"_qs}};
                     s.labels = {{u"go"_qs, {110, 93, 30, 14}, 0, true}};
                     return s;
                 },
                 {}},
        RuleCase{"escapesPlot", "mark-escapes-plot",
                 [] {
                     auto s = sceneOf(u"xychart"_qs, {100, 100});
                     s.nodes = {box(u"plot"_qs, {10, 10, 80, 80}, true), box(u"dot"_qs, {20, 20, 5, 5})};
                     s.edges = {{{{20, 20}, {50, 7.5}, {60, 5}}, std::nullopt}, {{{20, 20}, {91.9, 91.9}}, std::nullopt}};
                     return s;
                 },
                 {u"edge #0 runs outside the plot area"_qs}},
        RuleCase{"plotNeedsExactlyOne", "mark-escapes-plot",
                 [] {
                     auto s = sceneOf(u"xychart"_qs, {100, 100});
                     s.nodes = {box(u"plot"_qs, {10, 10, 80, 80}, true), box(u"bar"_qs, {10, 10, 80, 80}, true)};
                     s.edges = {{{{20, 20}, {60, 1}}, std::nullopt}};
                     return s;
                 },
                 {}},
        RuleCase{"crossings", "edge-crossings",
                 [] {
                     auto s = sceneOf(u"class"_qs);
                     s.edges = {{{{0, 50}, {100, 50}}, std::nullopt},   {{{10, 0}, {10, 100}}, std::nullopt},
                                {{{20, 0}, {20, 100}}, std::nullopt},   {{{30, 0}, {30, 100}}, std::nullopt},
                                {{{200, 0}, {210, 0}}, std::nullopt}};
                     return s;
                 },
                 {u"3 edge crossings (budget 2)"_qs}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LinterRules, SubgraphDetourIsNoPlotEscape)
{
    // A flowchart container that happens to hold every box is a subgraph, not a plot: a back
    // edge routed around it is correct.
    auto s = sceneOf(u"flowchart"_qs, {300, 300});
    s.nodes = {box(u"group"_qs, {20, 20, 200, 200}, true), box(u"A"_qs, {60, 40, 60, 30}),
               box(u"B"_qs, {60, 160, 60, 30})};
    s.edges = {{{{90, 190}, {90, 240}, {250, 240}, {250, 10}, {90, 10}, {90, 40}}, std::nullopt}};
    EXPECT_EQ(findings(s, u"mark-escapes-plot"_qs), QStringList());
}

TEST(LinterRules, CrossingBudgetGrowsWithEdges)
{
    for (const auto &[edges, crossing, expected] :
         {std::tuple{6, 2, 0}, std::tuple{9, 3, 0}, std::tuple{9, 4, 1}, std::tuple{12, 5, 1}}) {
        auto s = sceneOf(u"class"_qs, {2000, 2000});
        for (int i = 0; i < edges; ++i)
            s.edges.append({{{1000.0 + 30 * i, 1000}, {1000.0 + 30 * i, 1010}}, std::nullopt});
        for (int i = 0; i < crossing; ++i)
            s.edges[i].polyline = {{double(i * 40), 50}, {double(i * 40) + 30, 50}};
        for (int i = 0; i < crossing; ++i)
            s.edges[crossing + i].polyline = {{double(i * 40) + 15, 0}, {double(i * 40) + 15, 100}};
        const QStringList found = findings(s, u"edge-crossings"_qs);
        EXPECT_EQ(found.size(), expected) << edges << " edges, " << crossing << " crossings";
    }
}

TEST(LinterReport, CleanScenePrintsCountsAndGrid)
{
    auto s = sceneOf(u"flowchart"_qs);
    s.nodes = {box(u"A"_qs, {8, 20, 100, 40}), box(u"B"_qs, {8, 120, 100, 40}), box(u"C"_qs, {200, 120, 100, 40})};
    s.edges = {{{{58, 60}, {58, 120}}, std::nullopt}, {{{108, 140}, {200, 140}}, std::nullopt}};
    s.labels = {{u"t"_qs, {300, 250, 20, 14}, std::nullopt, false}};
    EXPECT_EQ(DiagramLayoutLinter::report(s),
              u"flowchart: 3 nodes, 2 edges, 1 labels\n  \u2713 clean\n  grid: 100% of node coords on the 4px grid (3/3 boxes fully aligned)"_qs);
}

TEST(LinterReport, FindingsAreListedOnceWithSigns)
{
    auto s = sceneOf(u"sequence"_qs);
    s.nodes = {box(u"A"_qs, {0, 0, 50, 50}), box(u"B"_qs, {38, 42, 30, 30})};
    s.labels = {{u"a"_qs, {300, 0, 10, 10}, std::nullopt, false}, {u"a"_qs, {300, 0, 10, 10}, std::nullopt, false},
                {u"a"_qs, {303, 0, 10, 10}, std::nullopt, false}};
    EXPECT_EQ(DiagramLayoutLinter::report(s),
              u"sequence: 2 nodes, 0 edges, 3 labels  (1 errors, 1 warnings)\n"
              "  \u2717 [nodes-overlap] \"A\" and \"B\" overlap by 12×8pt\n"
              "  \u26a0 [labels-overlap] labels \"a\" and \"a\" overlap"_qs);
}

TEST(LinterReport, EmptySceneIsCleanWithoutGridLine)
{
    EXPECT_EQ(DiagramLayoutLinter::report(sceneOf(u"state"_qs)), u"state: 0 nodes, 0 edges, 0 labels\n  \u2713 clean"_qs);
}

TEST(LinterGrid, MeasuresValuesWithinHalfAPoint)
{
    auto s = sceneOf(u"class"_qs);
    s.nodes = {box(u"A"_qs, {8, 20, 100, 40}), box(u"B"_qs, {12.4, 20, 100, 40}), box(u"C"_qs, {12.5, 20, 100, 40})};
    const auto grid = DiagramLayoutLinter::gridAlignment(s);
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, (DiagramLayoutLinter::GridAlignment{4, 3, 2, 11, 12}));
    EXPECT_EQ(grid->summary(), u"92% of node coords on the 4px grid (2/3 boxes fully aligned)"_qs);
    s.nodes = {box(u"A"_qs, {10, -2, 100, 40})};
    EXPECT_EQ(DiagramLayoutLinter::gridAlignment(s)->coordsOnGrid, 2);
    EXPECT_EQ(DiagramLayoutLinter::gridAlignment(s, 4.5)->summary().contains(u"on the 4px grid"), true);
    EXPECT_FALSE(DiagramLayoutLinter::gridAlignment(s, 0));
    EXPECT_FALSE(DiagramLayoutLinter::gridAlignment(s, std::numeric_limits<double>::quiet_NaN()));
    s.name = u"sequence"_qs;
    EXPECT_FALSE(DiagramLayoutLinter::gridAlignment(s));
}

TEST(LinterSafety, NonFiniteItemsAreReportedOnceAndSkipped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto s = sceneOf(u"flowchart"_qs);
    s.nodes = {box(u"bad"_qs, {nan, 0, 10, 10}), box(u"A"_qs, {0, 0, 40, 40})};
    s.edges = {{{{inf, 0}, {40, 20}}, std::nullopt}};
    s.labels = {{u"huge"_qs, {0, 0, 1e300, inf}, std::nullopt, false}};
    const QStringList found = lines(DiagramLayoutLinter::lint(s));
    EXPECT_EQ(found, (QStringList{u"error non-finite-geometry: node \"bad\" has a frame that is not finite (skipped)"_qs,
                                  u"error non-finite-geometry: edge #0 has a point that is not finite (skipped)"_qs,
                                  u"error non-finite-geometry: label \"huge\" has a frame that is not finite (skipped)"_qs}));
    // Huge but finite values still print as text rather than overflowing a conversion.
    auto big = sceneOf(u"class"_qs);
    big.nodes = {box(u"A"_qs, {0, 0, 1e300, 1e300}), box(u"B"_qs, {1e299, 1, 1e300, 1e300})};
    const auto overlap = findings(big, u"nodes-overlap"_qs);
    ASSERT_EQ(overlap.size(), 1);
    EXPECT_TRUE(overlap.first().endsWith(u"overlap by ?×?pt"_qs)) << overlap.first().toStdString();
}

TEST(LinterSafety, WorkBudgetTruncatesHugeScenes)
{
    auto s = sceneOf(u"class"_qs, {100000, 100});
    for (int i = 0; i < 2000; ++i)
        s.nodes.append(box(u"n%1"_qs.arg(i), {double(i) * 3, 0, 20, 20}));
    const auto found = DiagramLayoutLinter::lint(s, 5000);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.last().kind, u"lint-truncated"_qs);
    EXPECT_EQ(found.last().severity, Severity::warning);
    EXPECT_TRUE(found.last().detail.startsWith(u"lint truncated after "_qs));
    // With the default budget the same scene is checked in full.
    const auto full = DiagramLayoutLinter::lint(s);
    EXPECT_NE(full.last().kind, u"lint-truncated"_qs);
    // Each box overlaps its next five neighbours by more than 2 points; the grid finds every pair.
    EXPECT_EQ(full.size(), 5 * 1995 + 4 + 3 + 2 + 1);
}

// The flowchart scene says which ends of a link draw an arrowhead, and a label centred on a link
// without one (as entity-relationship style graphs draw them) is not crowded by a head it lacks.
struct ArrowEndsCase
{
    const char *name;
    const char *source;
    bool atStart;
    bool atEnd;
};

class FlowchartArrowEnds : public ::testing::TestWithParam<ArrowEndsCase>
{
};

TEST_P(FlowchartArrowEnds, SceneCarriesThemAndLabelsKeepTheirRoom)
{
    const auto diagram = MermaidParser::parse(QString::fromUtf8(GetParam().source));
    ASSERT_TRUE(diagram);
    for (const double scale : {1.0, 2.0}) {
        DiagramSpacing spacing;
        spacing.setTextScale(scale);
        const DiagramScene scene = DiagramScene::build(*diagram, spacing, [](const QString &text, double size) {
            return QSizeF(0.6 * size * double(text.size()), 1.2 * size);
        });
        ASSERT_FALSE(scene.edges.isEmpty());
        for (const auto &edge : scene.edges) {
            EXPECT_EQ(edge.arrowAtStart, GetParam().atStart);
            EXPECT_EQ(edge.arrowAtEnd, GetParam().atEnd);
        }
        EXPECT_EQ(findings(scene, u"label-crowds-edge"_qs), QStringList()) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlowchartArrowEnds,
    ::testing::Values(ArrowEndsCase{"plainLeftRight", "flowchart LR\n  A ---|has many| B\n", false, false},
                      ArrowEndsCase{"plainTopDown", "flowchart TD\n  A ---|x| B\n", false, false},
                      ArrowEndsCase{"entityStyle",
                                    "flowchart LR\n  Customer ---|places| Order\n  Order ---|contains| Item\n",
                                    false, false},
                      ArrowEndsCase{"arrow", "flowchart LR\n  A -->|has many| B\n", false, true},
                      ArrowEndsCase{"bothEnds", "flowchart LR\n  A <-->|has many| B\n", true, true}),
    [](const auto &info) { return std::string(info.param.name); });
