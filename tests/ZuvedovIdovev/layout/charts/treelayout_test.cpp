#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace treelayout_test {

using namespace ChartLayoutTesting;

GitGraph::Commit commit(const QString &id, const QString &branch, QList<qint64> parents = {},
                        bool explicitID = false)
{
    GitGraph::Commit c;
    c.id = id;
    c.branch = branch;
    c.parents = parents;
    c.hasExplicitID = explicitID;
    return c;
}

TEST(GitGraphLayout, LanesColumnsAndLabelGaps)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        GitGraph graph;
        graph.branches = {u"main"_qs, u"dev"_qs};
        graph.commits = {commit(u"a"_qs, u"main"_qs, {}, true), commit(u"b"_qs, u"main"_qs, {0}, true),
                         commit(u"c"_qs, u"unlisted"_qs, {1, 9})};
        const GitGraphLayout layout = layoutGitGraph(
            graph, fakeMeasure({{u"a"_qs, 80}, {u"b"_qs, 60}, {u"main"_qs, 30}, {u"dev"_qs, 20}}));
        const double x0 = 30 + 24;
        const double step = 46 * scale;
        const double top = 21 * scale + 7;
        expectPoint(layout.commits[0].center, x0 + step / 2, top);
        // Labels 80 and 60 wide keep two commits of one lane 82 apart at text scale 1.
        EXPECT_DOUBLE_EQ(layout.commits[1].center.x() - layout.commits[0].center.x(),
                         std::max(step, 82.0));
        EXPECT_EQ(layout.commits[2].colorIndex, 0);
        EXPECT_FALSE(layout.commits[2].label);
        EXPECT_FALSE(layout.commits[2].labelCenter);
        EXPECT_EQ(layout.edges.size(), 2);
        ASSERT_EQ(layout.laneLabels.size(), 2);
        expectPoint(layout.laneLabels[1].point, 14, top + step);
        EXPECT_DOUBLE_EQ(layout.size.height(), 22 * scale + step + top + 7 + 14);
        EXPECT_DOUBLE_EQ(layout.size.width(), layout.commits[2].center.x() + step / 2 + 14);
    }
}

TEST(GitGraphLayout, LinksBetweenLanesTurnOnceAndLabelsDodgeThem)
{
    GitGraph graph;
    graph.branches = {u"main"_qs, u"dev"_qs};
    graph.commits = {commit(u"m0"_qs, u"main"_qs, {}, true), commit(u"d1"_qs, u"dev"_qs, {0}),
                     commit(u"d2"_qs, u"dev"_qs, {1}), commit(u"m3"_qs, u"main"_qs, {0}),
                     commit(u"x"_qs, u"dev"_qs, {3})};
    graph.commits[3].isMerge = true;
    graph.commits[0].tag = u"v1"_qs;
    const GitGraphLayout layout = layoutGitGraph(graph, fakeMeasure());
    const QPointF m0 = layout.commits[0].center;
    const QPointF d1 = layout.commits[1].center;
    // m0 to d1: nothing on dev between them, so the link leaves m0 downwards.
    EXPECT_EQ(layout.edges[0].from, m0);
    EXPECT_EQ(layout.edges[0].to, QPointF(m0.x(), d1.y()));
    EXPECT_EQ(layout.edges[0].colorIndex, 1);
    // m3 to x: no dev commit stands between them either.
    const QPointF m3 = layout.commits[3].center;
    const QPointF x = layout.commits[4].center;
    ASSERT_EQ(layout.edges.size(), 6);
    EXPECT_EQ(layout.edges[4].to, QPointF(m3.x(), x.y()));
    EXPECT_EQ(layout.edges[5].to, x);
    // m0 has a vertical link below it and a tag: its label moves to the right.
    ASSERT_TRUE(layout.commits[0].labelCenter);
    EXPECT_DOUBLE_EQ(layout.commits[0].labelCenter->x(), m0.x() + 10 + 2 * 5.25 / 2);
    EXPECT_DOUBLE_EQ(layout.commits[0].labelCenter->y(), m0.y() + 16);
    EXPECT_TRUE(layout.commits[3].isMerge);
    const QRectF pill = gitTagFrame(u"v1"_qs, m0, fakeMeasure());
    expectRect(pill, m0.x() - 2 * 4.25 / 2 - 4, m0.y() - 21, 2 * 4.25 + 8, 13);
}

TEST(GitGraphLayout, ALinkPastACommitOnTheChildsLaneRunsAlongTheParentsLane)
{
    GitGraph graph;
    graph.branches = {u"main"_qs, u"dev"_qs};
    graph.commits = {commit(u"m0"_qs, u"main"_qs), commit(u"d1"_qs, u"dev"_qs),
                     commit(u"d2"_qs, u"dev"_qs, {0}, true)};
    const GitGraphLayout layout = layoutGitGraph(graph, fakeMeasure());
    const QPointF m0 = layout.commits[0].center;
    const QPointF d2 = layout.commits[2].center;
    ASSERT_EQ(layout.edges.size(), 2);
    EXPECT_EQ(layout.edges[0].to, QPointF(d2.x(), m0.y()));
    // A vertical link arrives from above, nothing below: the label stays below.
    EXPECT_DOUBLE_EQ(layout.commits[2].labelCenter->y(), d2.y() + 16);
}

TEST(MindmapLayout, LeavesTakeRowsAndParentsCentreOnTheirChildren)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const MindmapNode leaf{u"leaf"_qs, {}};
        const QList<MindmapNode> children{{u"first"_qs, {leaf, leaf}}, {u"second"_qs, {{u"g"_qs, {}}}},
                                          {u"third"_qs, {}}};
        const MindmapLayout layout = layoutMindmap(u"root"_qs, children, fakeMeasure());
        const double row = 26 * scale;
        ASSERT_EQ(layout.nodes.size(), 7);
        EXPECT_EQ(layout.nodes[3].label, u"leaf"_qs);
        const auto centre = [&](int i) { return layout.nodes[i].frame.center().y(); };
        EXPECT_DOUBLE_EQ(centre(2), 14 + row / 2);
        EXPECT_DOUBLE_EQ(centre(3), 14 + row + 10 + row / 2);
        EXPECT_DOUBLE_EQ(centre(1), (centre(2) + centre(3)) / 2);
        EXPECT_DOUBLE_EQ(centre(0), (centre(1) + centre(6)) / 2);
        EXPECT_EQ(layout.nodes[5].colorIndex, 1);
        EXPECT_EQ(layout.nodes[5].depth, 2);
        EXPECT_EQ(layout.edges[4].colorIndex, 1);
        // The root is drawn semibold: its box keeps its insets around the wider face.
        EXPECT_DOUBLE_EQ(layout.nodes[1].frame.left(), 14 + 54 + 34);
        ASSERT_EQ(layout.edges.size(), 6);
        expectPoint(layout.edges[0].from, layout.nodes[0].frame.right(), centre(0));
        expectPoint(layout.edges[0].to, layout.nodes[1].frame.left(), centre(1));
    }
    const MindmapLayout wide = layoutMindmap(u"w"_qs, {}, fakeMeasure({{u"w"_qs, 1000}}));
    EXPECT_DOUBLE_EQ(wide.nodes[0].frame.width(), 240);
}

// Labels wider than the widest box wrap: every line fits its box (the root's with room for its
// semibold face), the lines keep every character, a box grows a line pitch per extra line, the
// boxes of one column never overlap, and a parent still sits halfway between its first and last
// child.
struct MindmapWrapCase
{
    const char *name;
    QString root;
    QList<MindmapNode> children;
    QList<qsizetype> lines; // per node, in pre-order
};

class MindmapWrapping : public ::testing::TestWithParam<MindmapWrapCase>
{
};

TEST_P(MindmapWrapping, LinesFitTheirBoxesAndBoxesKeepApart)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const TextMeasure measure = [](const QString &text, double size) {
            return fakeMeasure()(text, size * DiagramTextScale::current());
        };
        const MindmapLayout layout = layoutMindmap(GetParam().root, GetParam().children, measure);
        EXPECT_DOUBLE_EQ(layout.linePitch, 14 * scale);
        ASSERT_EQ(layout.nodes.size(), GetParam().lines.size());
        const QRectF canvas(QPointF(0, 0), layout.size);
        for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
            const auto &node = layout.nodes[i];
            EXPECT_EQ(node.lines.size(), GetParam().lines[i]) << node.label.toStdString();
            EXPECT_EQ(singleLineLabel(node.lines.join(u' ')).remove(u' '), singleLineLabel(node.label).remove(u' '));
            const double widening = node.depth == 0 ? 1.25 : 1.0;
            for (const QString &line : node.lines)
                EXPECT_LE(widening * measure(line, 10.5).width(), node.frame.width() - 24) << line.toStdString();
            const double lines = double(std::max<qsizetype>(node.lines.size(), 1));
            EXPECT_DOUBLE_EQ(node.frame.height(), 26 * scale + (lines - 1) * 14 * scale);
            EXPECT_TRUE(canvas.contains(node.frame));
            for (qsizetype j = i + 1; j < layout.nodes.size(); ++j) {
                const auto &other = layout.nodes[j];
                if (other.depth == node.depth) {
                    EXPECT_TRUE(other.frame.top() >= node.frame.bottom() + 10 - 1e-9
                                || node.frame.top() >= other.frame.bottom() + 10 - 1e-9)
                        << i << " and " << j;
                }
            }
        }
        // Parents from their children's centres, children found as the next deeper nodes.
        for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
            QList<qsizetype> children;
            for (qsizetype j = i + 1; j < layout.nodes.size() && layout.nodes[j].depth > layout.nodes[i].depth; ++j)
                if (layout.nodes[j].depth == layout.nodes[i].depth + 1)
                    children.append(j);
            if (!children.isEmpty()) {
                EXPECT_DOUBLE_EQ(layout.nodes[i].frame.center().y(),
                                 (layout.nodes[children.first()].frame.center().y()
                                  + layout.nodes[children.last()].frame.center().y()) / 2);
            }
        }
    }
}

// The measure gives a character half the font size, at the text scale: at 10.5 a box at its cap
// of 240 holds 41 characters a line, the root 32.
INSTANTIATE_TEST_SUITE_P(
    Table, MindmapWrapping,
    ::testing::Values(
        MindmapWrapCase{"shortLabelsKeepOneLine", u"root"_qs, {{u"a"_qs, {}}, {u"b"_qs, {}}}, {1, 1, 1}},
        MindmapWrapCase{"longRootWraps", u"A very long central idea with many words in it"_qs,
                        {{u"a"_qs, {}}}, {2, 1}},
        MindmapWrapCase{"longLeafWrapsAndPushesItsNeighbour", u"r"_qs,
                        {{u"Long history of the idea told in a very long node text that should wrap"_qs, {}},
                         {u"next"_qs, {}}},
                        {1, 2, 1}},
        MindmapWrapCase{"tallParentMovesItsOnlyChildDown", u"r"_qs,
                        {{u"before"_qs, {}},
                         {u"a parent whose label needs more than one line of the widest box there is"_qs,
                          {{u"child"_qs, {}}}},
                         {u"after"_qs, {}}},
                        {1, 1, 2, 1, 1}},
        MindmapWrapCase{"breaksAndUnbreakableWords", u"r"_qs,
                        {{u"On effectiveness<br/>and features"_qs, {}}, {QString(100, u'w'), {}}},
                        {1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MindmapLayout, DeepTreesDoNotExhaustTheStack)
{
    MindmapNode node{u"bottom"_qs, {}};
    for (int i = 0; i < 2000; ++i)
        node = MindmapNode{u"n"_qs, {node}};
    const MindmapLayout layout = layoutMindmap(u"root"_qs, {node}, fakeMeasure());
    EXPECT_EQ(layout.nodes.size(), 2002);
    EXPECT_EQ(layout.nodes.last().depth, 2001);
}

TEST(TreemapLayout, SquarifiedCellsByValueWithHeaders)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const QList<TreemapNode> children{
            {u"small"_qs, 1, {}},
            {u"big"_qs, 3, {{u"x"_qs, 2, {}}, {u"y"_qs, 1, {}}}},
            {u"zero"_qs, 0, {{u"under zero"_qs, 0, {}}}},
            {u"tie"_qs, 1, {}}};
        const TreemapLayout layout = layoutTreemap(u"root"_qs, children, fakeMeasure(), 5);
        ASSERT_EQ(layout.cells.size(), 5);
        // Largest first: "big" gets colour 0 and passes it to its children.
        EXPECT_EQ(layout.cells[0].label, u"big"_qs);
        EXPECT_FALSE(layout.cells[0].isLeaf);
        EXPECT_EQ(layout.cells[1].colorIndex, 0);
        EXPECT_EQ(layout.cells[1].depth, 2);
        EXPECT_EQ(layout.cells[3].label, u"small"_qs);
        EXPECT_EQ(layout.cells[4].label, u"tie"_qs);
        EXPECT_EQ(layout.cells[4].colorIndex, 2);
        // "big" fills three fifths of the area as a column on the left.
        const double width = 540 * scale;
        const double height = 340 * scale;
        expectRect(layout.cells[0].frame, 14, 14, width * 0.6, height);
        const QRectF inner = layout.cells[0].frame.adjusted(2, 2, -2, -2);
        EXPECT_DOUBLE_EQ(layout.cells[1].frame.top(), inner.top() + 16 * scale);
        double area = 0;
        for (const TreemapLayout::Cell &cell : layout.cells) {
            if (cell.depth == 1)
                area += cell.frame.width() * cell.frame.height();
        }
        EXPECT_NEAR(area, width * height, 1e-6);
    }
}

TEST(TreemapLayout, EdgeCasesOfTheCellPass)
{
    const TreemapLayout alone = layoutTreemap(u"root"_qs, {}, fakeMeasure(), 7);
    ASSERT_EQ(alone.cells.size(), 1);
    EXPECT_EQ(alone.cells[0].depth, 0);
    EXPECT_TRUE(alone.cells[0].isLeaf);
    expectRect(alone.cells[0].frame, 14, 14, 540, 340);
    EXPECT_TRUE(layoutTreemap(u"r"_qs, {{u"a"_qs, 0, {}}, {u"b"_qs, 0, {}}}, fakeMeasure(), 0)
                    .cells.isEmpty());
    // Negative values take no area; the positive sibling fills the whole area.
    const TreemapLayout negative = layoutTreemap(u"r"_qs, {{u"minus"_qs, -5, {}}, {u"plus"_qs, 2, {}}},
                                                 fakeMeasure(), -3);
    ASSERT_EQ(negative.cells.size(), 1);
    EXPECT_EQ(negative.cells[0].label, u"plus"_qs);
    expectRect(negative.cells[0].frame, 14, 14, 540, 340);

    EXPECT_FALSE(treemapHeaderFits(u"a"_qs, fakeMeasure(), QRectF(0, 0, 100, 44)));
    EXPECT_TRUE(treemapHeaderFits(u"a"_qs, fakeMeasure(), QRectF(0, 0, 100, 45)));
    EXPECT_FALSE(treemapHeaderFits(u"a"_qs, fakeMeasure(), QRectF(0, 0, 40, 45)));
    EXPECT_FALSE(treemapHeaderFits(u"wide"_qs, fakeMeasure({{u"wide"_qs, 89}}), QRectF(0, 0, 100, 45)));
    EXPECT_TRUE(treemapHeaderFits(u"wide"_qs, fakeMeasure({{u"wide"_qs, 88}}), QRectF(0, 0, 100, 45)));
    EXPECT_EQ(treemapMetrics().headerMinimumHeight, 44);
}

TEST(TreeViewLayout, RowsIndentAndConnectorsFollowSubtrees)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        TreeViewDiagram diagram;
        TreeViewNode leaf{u"file"_qs, std::nullopt, false, {}};
        TreeViewNode inner{u"src"_qs, u"code"_qs, true, {leaf, leaf}};
        diagram.roots = {TreeViewNode{u"root"_qs, std::nullopt, true, {inner}}, leaf};
        const TreeViewLayout layout = layoutTreeView(diagram, fakeMeasure());
        const double row = 22 * scale;
        ASSERT_EQ(layout.rows.size(), 5);
        EXPECT_EQ(layout.rows[2].depth, 2);
        expectRect(layout.rows[2].glyphFrame, 54, 14 + 2.5 * row - 6.5, 13, 13);
        expectPoint(layout.rows[2].textOrigin, 73, 14 + 2.5 * row);
        ASSERT_TRUE(layout.rows[1].descriptionOrigin);
        expectPoint(*layout.rows[1].descriptionOrigin, 34 + 13 + 6 + 18 + 8, 14 + 1.5 * row);
        EXPECT_DOUBLE_EQ(layout.rows[1].frame.right(), 34 + 13 + 6 + 18 + 21 + 8);
        EXPECT_TRUE(layout.rows[1].isDirectory);
        // The inner node's three connectors come before the root's two.
        ASSERT_EQ(layout.connectors.size(), 5);
        EXPECT_EQ(layout.connectors[0],
                  (QList<QPointF>{{40.5, 14 + 1.5 * row + 6.5 + 1}, {40.5, 14 + 3.5 * row}}));
        EXPECT_EQ(layout.connectors[2],
                  (QList<QPointF>{{40.5, 14 + 3.5 * row}, {40.5 + 11.5, 14 + 3.5 * row}}));
        EXPECT_EQ(layout.connectors[3].first(), QPointF(20.5, 14 + 0.5 * row + 6.5 + 1));
        expectSize(layout.size, 34 + 13 + 6 + 18 + 21 + 8 + 14, 5 * row + 28);
    }
}

} // namespace treelayout_test
