#include "scenedescribe.h"
#include "scenefixtures.h"
#include "renderscenetables.h"

#include "ZuvedovIdovev/scene/diagramscene.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace ZuvedovIdovev;
using SceneDescribe::describe;

namespace renderscenebuilders_test {

// Widths of 6 points per character at font size 10 (scaled with the size), heights 1.2 times
// the size: simple enough to check the tables by hand.
QSizeF measure(const QString &text, double fontSize)
{
    return QSizeF(0.6 * fontSize * double(text.size()), 1.2 * fontSize);
}

// SCENE_TABLES_PRINT=1 prints the actual lines in table form, for reviewing a change.
void print(const char *name, double scale, const QStringList &lines)
{
    std::printf("    // %s at text scale %g\n", name, scale);
    for (const QString &line : lines)
        std::printf("    u\"%s\"_qs,\n", line.toUtf8().replace("\"", "\\\"").constData());
}

TEST(RenderSceneBuilders, EveryBuilderDrawsItsTable)
{
    const bool printing = std::getenv("SCENE_TABLES_PRINT") != nullptr;
    const RenderTheme theme = SceneDescribe::testTheme();
    for (const RenderSceneTables::Table &table : RenderSceneTables::tables()) {
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(table.name) + " at " + std::to_string(scale));
            DiagramTextScale::Binding binding(scale);
            const RenderScene scene = table.build(theme, measure);
            EXPECT_EQ(scene.background, theme.canvas);
            const QStringList lines = describe(scene);
            if (printing)
                print(table.name, scale, lines);
            else
                EXPECT_EQ(lines, scale == 1.0 ? table.atScale1 : table.atScale2);
        }
    }
}

TEST(RenderSceneBuilders, EmptyLayoutsDrawNothing)
{
    const RenderTheme theme = SceneDescribe::testTheme();
    FlowchartLayout flowchart;
    flowchart.size = {10, 20};
    EXPECT_TRUE(buildFlowchartScene(flowchart, theme, measure).elements.isEmpty());
    EXPECT_EQ(buildFlowchartScene(flowchart, theme, measure).size, QSizeF(10, 20));
    EXPECT_TRUE(buildSequenceScene({}, theme, measure).elements.isEmpty());
    EXPECT_TRUE(buildStateScene({}, theme, measure).elements.isEmpty());
    EXPECT_TRUE(buildPieScene({}, theme, measure).elements.isEmpty());
    EXPECT_TRUE(buildGanttScene({}, theme, measure).elements.isEmpty());
    EXPECT_EQ(buildWardleyScene({}, theme, measure).elements.size(), 2); // frame and caption
}

TEST(RenderSceneBuilders, CubicAsQuadsFollowsTheCurve)
{
    const auto straight = cubicAsQuads({0, 0}, {10, 0}, {20, 0}, {30, 0});
    ASSERT_EQ(straight.size(), 4);
    const auto last = std::get<RenderScene::Quad>(straight[3]);
    EXPECT_EQ(last.to, QPointF(30, 0));
    EXPECT_EQ(last.control, QPointF(26.25, 0));
    const auto curve = cubicAsQuads({0, 0}, {50, 0}, {50, 100}, {100, 100});
    EXPECT_EQ(std::get<RenderScene::Quad>(curve[1]).to, QPointF(50, 50));
}

TEST(RenderSceneBuilders, TreemapValueTexts)
{
    EXPECT_EQ(treemapValueText(42), u"42"_qs);
    EXPECT_EQ(treemapValueText(2.5), u"2.5"_qs);
    EXPECT_EQ(treemapValueText(3.14159), u"3.1"_qs);
    EXPECT_EQ(treemapValueText(-7), u"-7"_qs);
    EXPECT_EQ(treemapValueText(-0.0), u"0"_qs);
    EXPECT_EQ(treemapValueText(1e15), u"1000000000000000.0"_qs);
    EXPECT_EQ(treemapValueText(std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(treemapValueText(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST(RenderSceneBuilders, NonFiniteSliceKeepsItsLegendWithoutPercentage)
{
    PieLayout layout = SceneFixtures::pie();
    layout.slices[0].endAngle = std::numeric_limits<double>::infinity();
    layout.slices[0].fraction = std::numeric_limits<double>::quiet_NaN();
    const QStringList lines = describe(buildPieScene(layout, SceneDescribe::testTheme(), measure));
    EXPECT_EQ(lines.filter(u"path"_qs).size(), 1);
    EXPECT_TRUE(lines.contains(u"text 'Cats' 328.6,59 10.5 regular secondary"_qs)) << lines.join(u'\n').toStdString();
}

TEST(RenderSceneBuilders, FlowchartHeadsAndShapesMatchTheirGeometry)
{
    using Head = Flowchart::Edge::Head;
    const RenderTheme theme = SceneDescribe::testTheme();
    auto edgeScene = [&](QList<QPointF> points, Head head, bool back = false) {
        FlowchartLayout layout;
        layout.size = {100, 100};
        layout.edges = {FlowchartLayout::PlacedEdge(points.first(), points.last(), points, std::nullopt, false, true, back,
                                                    head, false, false, std::nullopt)};
        return describe(buildFlowchartScene(layout, theme, measure));
    };
    EXPECT_EQ(edgeScene({{0, 0}, {0, 20}, {30, 20}}, Head::arrow), QStringList{u"line 0,0 0,20 27,20 ink@0.35/1 >"_qs});
    EXPECT_EQ(edgeScene({{0, 0}, {0, 20}, {30, 20}}, Head::circle),
              (QStringList{u"line 0,0 0,20 19,20 ink@0.35/1"_qs, u"ellipse 19,16 8x8 fill canvas"_qs,
                           u"ellipse 19,16 8x8 fill ink@0.35"_qs}));
    EXPECT_EQ(edgeScene({{0, 0}, {0, 10}}, Head::cross),
              (QStringList{u"line 0,0 0,5 ink@0.35/1"_qs,
                           u"path M 2.8284,2.1716 L -2.8284,7.8284 M -2.8284,2.1716 L 2.8284,7.8284 stroke ink@0.35/1.5"_qs}));
    EXPECT_EQ(edgeScene({{0, 0}, {0, 20}, {30, 20}}, Head::arrow, true), QStringList{u"line 0,0 0,20 27,20 ink@0.35/1 < >"_qs});
    EXPECT_EQ(edgeScene({{5, 5}}, Head::arrow), QStringList{u"line 5,5 ink@0.35/1 >"_qs});

    FlowchartLayout nodes;
    nodes.size = {300, 100};
    nodes.nodes = {{u"c"_qs, u"db"_qs, Flowchart::NodeShape::cylinder, {0, 0, 100, 40}},
                   {u"a"_qs, u"flag"_qs, Flowchart::NodeShape::asymmetric, {0, 50, 100, 40}},
                   {u"s"_qs, u"no text"_qs, Flowchart::NodeShape::stateStart, {200, 0, 14, 14}},
                   {u"e"_qs, u"x"_qs, Flowchart::NodeShape::stateEnd, {200, 50, 8, 8}}};
    EXPECT_EQ(describe(buildFlowchartScene(nodes, theme, measure)),
              (QStringList{u"path M 0,5.6 L 0,34.4 Q 100,34.4 c 50,45.6 L 100,5.6 Q 0,5.6 c 50,-5.6 Z fill accent@0.06 stroke ink@0.35/1"_qs,
                           u"path M 0,5.6 Q 100,5.6 c 50,16.8 stroke ink@0.35/1"_qs,
                           u"text 'db' 50,22.8 12 medium ink"_qs,
                           u"polygon 0,50 100,50 100,90 0,90 20,70 fill accent@0.06 stroke ink@0.35/1"_qs,
                           u"text 'flag' 60,70 12 medium ink"_qs,
                           u"ellipse 200,0 14x14 fill ink@0.75"_qs,
                           // Too small for its dot: the ring alone, no flipped rectangle.
                           u"ellipse 201,51 6x6 stroke ink@0.75/1"_qs}));
}

TEST(RenderSceneBuilders, FlowchartLabelSitsWhereTheLinterLooks)
{
    // Without a label point the label sits halfway along the laid-out route, and the diagram
    // scene puts its frame at the same place, so the linter checks what is drawn.
    FlowchartLayout layout;
    layout.size = {200, 200};
    layout.edges = {FlowchartLayout::PlacedEdge({0, 0}, {100, 40}, QList<QPointF>{{0, 0}, {0, 100}, {100, 100}, {100, 40}},
                                                u"yes"_qs, false, true, false, Flowchart::Edge::Head::arrow, false, false,
                                                std::nullopt)};
    const RenderScene render = buildFlowchartScene(layout, SceneDescribe::testTheme(), measure);
    const auto &text = std::get<RenderScene::Text>(render.elements.last());
    EXPECT_EQ(text.center, QPointF(30, 100));
    const DiagramScene scene = DiagramScene::fromFlowchartLayout(layout, measure);
    ASSERT_EQ(scene.labels.size(), 1);
    EXPECT_EQ(scene.labels.first().frame.center(), text.center);
}

} // namespace renderscenebuilders_test
