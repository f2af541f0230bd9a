#include "ZuvedovIdovev/layout/clusterlayout.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/layout/scopereduction.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRandomGenerator>

#include "ZuvedovIdovev/layout/flowchartfixtures.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using Dir = Flowchart::Direction;

namespace clusterlayout_test {

using flowchartfixtures::fakeMeasure;
using flowchartfixtures::edge;

Flowchart::Node node(const QString &id) { return {id, id, Flowchart::NodeShape::rectangle}; }

Flowchart::Subgraph sub(const QString &id, QList<QString> nodes, QList<QString> children = {},
                        std::optional<Dir> direction = std::nullopt)
{
    return {id, QStringLiteral("Title ") + id, std::move(nodes), std::move(children), direction};
}

Flowchart chart(QList<QString> nodeIDs, QList<Flowchart::Edge> edges, QList<Flowchart::Subgraph> subs,
                Dir direction = Dir::topDown)
{
    Flowchart c;
    c.direction = direction;
    for (const auto &id : nodeIDs)
        c.nodes.append(node(id));
    c.edges = std::move(edges);
    c.subgraphs = std::move(subs);
    return c;
}

ClusterContext contextOf(const Flowchart &c)
{
    return buildClusterContext(c.direction, c.nodes, c.edges, c.subgraphs);
}

QList<QString> nodeIds(const QList<Flowchart::Node> &nodes)
{
    QList<QString> out;
    for (const auto &n : nodes)
        out.append(n.id);
    return out;
}

QList<std::pair<QString, QString>> edgeEnds(const QList<Flowchart::Edge> &edges)
{
    QList<std::pair<QString, QString>> out;
    for (const auto &e : edges)
        out.append({e.from, e.to});
    return out;
}

const FlowchartLayout::Container *containerNamed(const FlowchartLayout &layout, const QString &id)
{
    for (const auto &c : layout.containers)
        if (c.id == id)
            return &c;
    return nullptr;
}

QRectF frameOf(const FlowchartLayout &layout, const QString &id)
{
    for (const auto &n : layout.nodes)
        if (n.id == id)
            return n.frame;
    return {};
}

bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.01 && inner.right() <= outer.right() + 0.01
           && inner.top() >= outer.top() - 0.01 && inner.bottom() <= outer.bottom() + 0.01;
}

bool overlapping(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() - 0.01 && b.left() < a.right() - 0.01 && a.top() < b.bottom() - 0.01
           && b.top() < a.bottom() - 0.01;
}

// What every clustered drawing keeps: each chart node placed once, inside every container of its
// enclosing subgraphs and clear of every other container's frame unless the container lies
// inside one of them; containers of unrelated subgraphs apart; no made-up ids; everything within
// the size; the same drawing on a second run.
void expectSoundClusters(const Flowchart &c, const char *what)
{
    SCOPED_TRACE(what);
    const auto layout = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    QHash<QString, int> placed;
    for (const auto &n : layout.nodes) {
        EXPECT_FALSE(n.id.contains(u'§')) << n.id.toStdString();
        ++placed[n.id];
        EXPECT_TRUE(within(n.frame, QRectF(QPointF(0, 0), layout.size))) << n.id.toStdString();
    }
    QSet<QString> distinct;
    for (const auto &n : c.nodes)
        distinct.insert(n.id);
    for (const auto &id : distinct)
        EXPECT_EQ(placed.value(id), 1) << id.toStdString();
    for (const auto &container : layout.containers) {
        EXPECT_FALSE(container.id.contains(u'§'));
        EXPECT_TRUE(within(container.frame, QRectF(QPointF(0, 0), layout.size))) << container.id.toStdString();
    }
    const auto context = contextOf(c);
    for (const auto &n : layout.nodes) {
        const QList<QString> around = context.ancestors.value(n.id);
        for (const auto &container : layout.containers) {
            if (around.contains(container.id)) {
                EXPECT_TRUE(within(n.frame, container.frame)) << n.id.toStdString() << " in " << container.id.toStdString();
            } else {
                EXPECT_FALSE(overlapping(n.frame, container.frame)) << n.id.toStdString() << " on " << container.id.toStdString();
            }
        }
    }
    for (qsizetype i = 0; i < layout.containers.size(); ++i)
        for (qsizetype j = i + 1; j < layout.containers.size(); ++j) {
            const auto &a = layout.containers[i];
            const auto &b = layout.containers[j];
            const bool related = a.id == b.id || context.ancestors.value(a.id).contains(b.id)
                                 || context.ancestors.value(b.id).contains(a.id);
            if (!related) {
                EXPECT_FALSE(overlapping(a.frame, b.frame)) << a.id.toStdString() << " / " << b.id.toStdString();
            } else if (context.ancestors.value(a.id).contains(b.id)) {
                EXPECT_TRUE(within(a.frame, b.frame));
            } else if (context.ancestors.value(b.id).contains(a.id)) {
                EXPECT_TRUE(within(b.frame, a.frame));
            }
        }
    for (const auto &e : layout.edges)
        for (const auto &p : e.points) {
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
            EXPECT_GE(p.x(), -0.01);
            EXPECT_GE(p.y(), -0.01);
        }
    const auto again = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    ASSERT_EQ(again.nodes.size(), layout.nodes.size());
    for (qsizetype i = 0; i < layout.nodes.size(); ++i)
        EXPECT_EQ(again.nodes[i].frame, layout.nodes[i].frame);
    ASSERT_EQ(again.edges.size(), layout.edges.size());
    for (qsizetype i = 0; i < layout.edges.size(); ++i)
        EXPECT_EQ(again.edges[i].points, layout.edges[i].points);
}

TEST(ScopeReduction, TopLevelBoxesEdgesAndMerging)
{
    // x1, x2 in X; X nested in nothing; n at the top; Y holds y.
    const auto c = chart({"n", "x1", "x2", "y"},
                         {edge("x1", "n"), edge("x1", "x2"), edge("n", "y"), edge("n", "y"), edge("n", "y", "l"),
                          edge("X", "x1"), edge("x2", "y")},
                         {sub("X", {"x1", "x2"}), sub("Y", {"y"})});
    const auto context = contextOf(c);
    ASSERT_TRUE(context.unfolded.isEmpty());
    const auto top = reduceScope(context, std::nullopt, Dir::topDown);
    EXPECT_EQ(nodeIds(top.chart.nodes), (QList<QString>{"n", "X", "Y"}));
    EXPECT_EQ(top.boxes, (QList<QString>{"X", "Y"}));
    EXPECT_TRUE(top.chart.subgraphs.isEmpty());
    // x1 -> x2 lives inside X; X -> x1 joins a closed subgraph with its member and collapses;
    // the two equal n -> y edges merge, the labelled one stays apart.
    EXPECT_EQ(edgeEnds(top.chart.edges),
              (QList<std::pair<QString, QString>>{{"X", "n"}, {"n", "Y"}, {"n", "Y"}, {"X", "Y"}}));
    EXPECT_EQ(top.origins, (QList<QList<qsizetype>>{{0}, {2, 3}, {4}, {6}}));
    const auto inner = reduceScope(context, QStringLiteral("X"), Dir::leftRight);
    EXPECT_EQ(inner.chart.direction, Dir::leftRight);
    EXPECT_EQ(nodeIds(inner.chart.nodes), (QList<QString>{"x1", "x2"}));
    EXPECT_EQ(edgeEnds(inner.chart.edges), (QList<std::pair<QString, QString>>{{"x1", "x2"}}));
}

TEST(ScopeReduction, BlocksGetPlaceholdersClipsAndLoops)
{
    auto c = chart({"n", "b1", "b2"},
                   {edge("B", "n"), edge("n", "B"), edge("B", "B"), edge("B", "b1"), edge("b1", "b2")},
                   {sub("B", {"b1", "b2"})});
    auto context = contextOf(c);
    context.unfolded = {QStringLiteral("B")};
    const auto top = reduceScope(context, std::nullopt, Dir::topDown);
    ASSERT_EQ(top.blocks.size(), 1);
    EXPECT_EQ(top.blocks[0].id, QStringLiteral("B"));
    EXPECT_EQ(top.blocks[0].label, QStringLiteral("Title B"));
    // The placeholder joins the block's items once, however many edges use it.
    EXPECT_EQ(top.blocks[0].items, (QList<QString>{"b1", "b2", standInID("B")}));
    EXPECT_EQ(top.standIns, (QSet<QString>{standInID("B")}));
    EXPECT_EQ(edgeEnds(top.chart.edges), (QList<std::pair<QString, QString>>{
                                             {standInID("B"), "n"}, {"n", standInID("B")}, {"b1", "b2"}}));
    EXPECT_EQ(top.clips.value(0), (BlockClip{0, std::nullopt}));
    EXPECT_EQ(top.clips.value(1), (BlockClip{std::nullopt, 0}));
    EXPECT_FALSE(top.clips.contains(2));
    ASSERT_EQ(top.loops.size(), 1);
    EXPECT_EQ(top.loops[0].first, 0);
    EXPECT_EQ(top.nesting.value("B"), 0);
}

// In a scope where a subgraph is folded, an edge from one of its nodes to the subgraph itself
// vanishes, while the subgraph's own self-loop stays, as does a plain node's.
TEST(ScopeReduction, FoldingDropsEdgesIntoTheBoxButKeepsSelfLoops)
{
    const auto c = chart({"a", "b", "n"},
                         {edge("n", "n"), edge("a", "S"), edge("S", "S"), edge("b", "n")},
                         {sub("S", {"a", "b"})});
    const auto context = contextOf(c);
    const auto top = reduceScope(context, std::nullopt, Dir::topDown);
    EXPECT_EQ(nodeIds(top.chart.nodes), (QList<QString>{"n", "S"}));
    EXPECT_EQ(edgeEnds(top.chart.edges),
              (QList<std::pair<QString, QString>>{{"n", "n"}, {"S", "S"}, {"S", "n"}}));
    EXPECT_TRUE(top.loops.isEmpty());
}

TEST(ScopeReduction, NestedBlocksAndBoxesCountTheirNesting)
{
    const auto c = chart({"a", "b", "c"}, {}, {sub("O", {"a"}, {"M"}), sub("M", {"b"}, {"I"}), sub("I", {"c"})});
    auto context = contextOf(c);
    context.unfolded = {QStringLiteral("O"), QStringLiteral("M")};
    const auto top = reduceScope(context, std::nullopt, Dir::topDown);
    ASSERT_EQ(top.blocks.size(), 2);
    EXPECT_EQ(top.blocks[0].parent, std::nullopt);
    EXPECT_EQ(top.blocks[1].parent, 0);
    EXPECT_EQ(top.blocks[0].items, (QList<QString>{"a"}));
    EXPECT_EQ(top.blocks[1].items, (QList<QString>{"b", "I"}));
    EXPECT_EQ(top.boxes, (QList<QString>{"I"}));
    EXPECT_EQ(top.nesting.value("I"), 2);
    EXPECT_EQ(nodeIds(top.chart.nodes), (QList<QString>{"a", "b", "I"}));
    EXPECT_EQ(representativeInScope("c", std::nullopt, context), QStringLiteral("I"));
    EXPECT_EQ(representativeInScope("b", std::nullopt, context), QStringLiteral("b"));
    EXPECT_TRUE(isWithinSubgraph("c", "O", context));
    EXPECT_FALSE(isWithinSubgraph("a", "M", context));
}

TEST(UnfoldingDecision, OpensOnlyBoxesOnCyclesTheChartDoesNotHave)
{
    struct Case
    {
        const char *name;
        Flowchart chart;
        QSet<QString> opened;
    };
    const QList<Case> cases{
        {"no cycle", chart({"A", "x1", "x2"}, {edge("A", "x1"), edge("x1", "x2")}, {sub("X", {"x1", "x2"})}), {}},
        {"false cycle through a box",
         chart({"A", "x1", "x2"}, {edge("A", "x1"), edge("x2", "A")}, {sub("X", {"x1", "x2"})}), {"X"}},
        {"real cycle through a box",
         chart({"A", "x1", "x2"}, {edge("A", "x1"), edge("x1", "x2"), edge("x2", "A")}, {sub("X", {"x1", "x2"})}),
         {}},
        {"self-loop on a box", chart({"x1"}, {edge("X", "X")}, {sub("X", {"x1"})}), {}},
        {"box without nodes", chart({"A"}, {edge("A", "E"), edge("E", "A"), edge("A", "F")}, {sub("E", {}), sub("F", {})}),
         {}},
        {"nested box opened after its parent",
         chart({"A", "y1", "y2"}, {edge("A", "y1"), edge("y2", "A")}, {sub("X", {}, {"Y"}), sub("Y", {"y1", "y2"})}),
         {"X", "Y"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(contextOf(test.chart).unfolded, test.opened);
    }
}

TEST(UnfoldingDecision, ComponentsAndShortestPaths)
{
    const auto components = stronglyConnectedComponents(5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 3}});
    ASSERT_EQ(components.size(), 5);
    EXPECT_EQ(components[0], components[1]);
    EXPECT_EQ(components[1], components[2]);
    EXPECT_NE(components[2], components[3]);
    EXPECT_NE(components[3], components[4]);
    EXPECT_NE(components[0], components[4]);
    // A long chain needs no recursion.
    QList<std::pair<int, int>> chain;
    for (int i = 0; i + 1 < 200000; ++i)
        chain.append({i, i + 1});
    chain.append({199999, 0});
    const auto big = stronglyConnectedComponents(200000, chain);
    EXPECT_EQ(big.first(), big.last());

    const QList<Flowchart::Edge> edges{edge("a", "b"), edge("b", "c"), edge("a", "d"), edge("d", "c"), edge("c", "e")};
    EXPECT_EQ(shortestPath("a", "e", edges), (QList<QString>{"a", "b", "c", "e"}));
    EXPECT_EQ(shortestPath("a", "a", edges), (QList<QString>{"a"}));
    EXPECT_EQ(shortestPath("e", "a", edges), std::nullopt);
}

// The numbered search returns the path the search by id returns, parallel edges and loops included.
TEST(ClusterUnfolding, NumberedShortestPathMatchesPathById)
{
    QRandomGenerator random(29);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(random.bounded(12));
        QList<Flowchart::Edge> edges;
        std::vector<int> from, to;
        const int m = int(random.bounded(3 * n));
        for (int k = 0; k < m; ++k) {
            const int a = int(random.bounded(n));
            const int b = int(random.bounded(n));
            edges.append(edge(QString::number(a), QString::number(b)));
            from.push_back(a);
            to.push_back(b);
        }
        const int start = int(random.bounded(n));
        const int target = int(random.bounded(n));
        const auto byId = shortestPath(QString::number(start), QString::number(target), edges);
        const auto numbered = shortestPath(start, target, n, from, to);
        ASSERT_EQ(byId.has_value(), numbered.has_value()) << round;
        if (!byId)
            continue;
        QList<QString> names;
        for (int v : *numbered)
            names.append(QString::number(v));
        EXPECT_EQ(names, *byId) << round;
    }
    EXPECT_EQ(shortestPath(0, 5, 3, {0}, {1}), std::nullopt);
}

TEST(ClusterScopes, BoxSizeTitleAndContentOffset)
{
    // "Title X" is 7 characters: 42 wide at 12 points, so the nested width decides.
    const auto c = chart({"x1", "x2", "n"}, {edge("x1", "x2"), edge("x2", "n")}, {sub("X", {"x1", "x2"})});
    const auto context = contextOf(c);
    ASSERT_TRUE(context.unfolded.isEmpty());
    const auto inner = layoutClusterScope(context, QStringLiteral("X"), Dir::topDown, 1, fakeMeasure, DiagramSpacing());
    const auto top = layoutClusterScope(context, std::nullopt, Dir::topDown, 0, fakeMeasure, DiagramSpacing());
    ASSERT_EQ(top.containers.size(), 1);
    const auto &box = top.containers[0];
    EXPECT_EQ(box.id, QStringLiteral("X"));
    EXPECT_EQ(box.label, QStringLiteral("Title X"));
    EXPECT_EQ(box.depth, 0);
    EXPECT_DOUBLE_EQ(box.frame.width(), inner.size.width() + 24);
    EXPECT_DOUBLE_EQ(box.frame.height(), inner.size.height() + 22 + 12);
    for (const auto &n : inner.nodes) {
        const auto placed = std::find_if(top.nodes.cbegin(), top.nodes.cend(), [&](const auto &p) { return p.id == n.id; });
        ASSERT_NE(placed, top.nodes.cend());
        EXPECT_DOUBLE_EQ(placed->frame.left(), n.frame.left() + box.frame.left() + 12);
        EXPECT_DOUBLE_EQ(placed->frame.top(), n.frame.top() + box.frame.top() + 22);
    }
    // A wide title widens the box; twice the text scale doubles the band.
    auto wide = c;
    wide.subgraphs[0].label = QString(60, u'w');
    const auto wideTop = layoutClusterScope(contextOf(wide), std::nullopt, Dir::topDown, 0, fakeMeasure, DiagramSpacing());
    EXPECT_DOUBLE_EQ(wideTop.containers[0].frame.width(), 60 * 6 + 16);
    const auto scaled = DiagramTextScale::withValue(2.0, [&] {
        return layoutClusterScope(context, std::nullopt, Dir::topDown, 0, fakeMeasure, DiagramSpacing());
    });
    const auto scaledInner = DiagramTextScale::withValue(2.0, [&] {
        return layoutClusterScope(context, QStringLiteral("X"), Dir::topDown, 1, fakeMeasure, DiagramSpacing());
    });
    EXPECT_DOUBLE_EQ(scaled.containers[0].frame.height(), scaledInner.size.height() + 44 + 12);
}

TEST(ClusterScopes, DirectionsAndDepths)
{
    // Box X (left to right) holds a block-free box Y inheriting left to right.
    const auto c = chart({"a", "x1", "x2", "y1", "y2"}, {edge("x1", "x2"), edge("y1", "y2"), edge("a", "x1")},
                         {sub("X", {"x1", "x2"}, {"Y"}, Dir::leftRight), sub("Y", {"y1", "y2"})});
    const auto layout = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    const auto *x = containerNamed(layout, "X");
    const auto *y = containerNamed(layout, "Y");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->depth, 0);
    EXPECT_EQ(y->depth, 1);
    EXPECT_LT(frameOf(layout, "x1").right(), frameOf(layout, "x2").left());
    EXPECT_LT(frameOf(layout, "y1").right(), frameOf(layout, "y2").left());
    EXPECT_LT(frameOf(layout, "a").bottom(), x->frame.top());
    expectSoundClusters(c, "directions");
}

TEST(ClusterScopes, OpenSubgraphFramesItsMembersAndCutsItsEdges)
{
    // A -> x1 and x2 -> A put box X on a cycle the chart does not have: X opens.
    const auto c = chart({"A", "x1", "x2", "B"},
                         {edge("A", "x1"), edge("x2", "A"), edge("X", "B"), edge("X", "X", "again")},
                         {sub("X", {"x1", "x2"})});
    ASSERT_EQ(contextOf(c).unfolded, QSet<QString>{"X"});
    const auto layout = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    const auto *x = containerNamed(layout, "X");
    ASSERT_TRUE(x);
    EXPECT_TRUE(within(frameOf(layout, "x1"), x->frame));
    EXPECT_TRUE(within(frameOf(layout, "x2"), x->frame));
    EXPECT_FALSE(overlapping(frameOf(layout, "A"), x->frame));
    EXPECT_FALSE(overlapping(frameOf(layout, "B"), x->frame));
    // The edge from X leaves from X's frame, not from the placeholder inside it.
    const auto fromX = std::find_if(layout.edges.cbegin(), layout.edges.cend(), [&](const auto &e) {
        return frameOf(layout, "B").adjusted(-1, -1, 1, 1).contains(e.end);
    });
    ASSERT_NE(fromX, layout.edges.cend());
    const QRectF border = x->frame.adjusted(-0.5, -0.5, 0.5, 0.5);
    EXPECT_TRUE(border.contains(fromX->start));
    EXPECT_FALSE(x->frame.adjusted(0.5, 0.5, -0.5, -0.5).contains(fromX->start));
    // The loop of X on itself is a U beside its right side.
    const auto loop = std::find_if(layout.edges.cbegin(), layout.edges.cend(),
                                   [](const auto &e) { return e.label == QStringLiteral("again"); });
    ASSERT_NE(loop, layout.edges.cend());
    ASSERT_EQ(loop->points.size(), 4);
    EXPECT_DOUBLE_EQ(loop->points[0].x(), x->frame.right());
    EXPECT_DOUBLE_EQ(loop->points[3].x(), x->frame.right());
    EXPECT_GT(loop->points[1].x(), x->frame.right());
    EXPECT_DOUBLE_EQ(loop->points[0].y(), x->frame.top() + 4);
    ASSERT_TRUE(loop->labelPoint);
    EXPECT_GT(loop->labelPoint->x(), x->frame.right());
    expectSoundClusters(c, "open subgraph");
}

TEST(ClusterScopes, BlockLoopHookGeometry)
{
    // One block with one unlabelled loop, laid out directly: near 4, far 32, reach 20.
    const QList<Flowchart::Node> nodes{node("a"), node("b")};
    const QList<FlowBlock> blocks{{"B", "B", std::nullopt, {"a"}}};
    Flowchart::Edge loop = edge("B", "B");
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        const auto layout = layoutFlowchartScope(horizontal ? Dir::leftRight : Dir::topDown, nodes, {edge("a", "b")},
                                                 {}, fakeMeasure, DiagramSpacing(), {}, blocks, {}, {{0, loop}});
        ASSERT_EQ(layout.containers.size(), 1);
        ASSERT_EQ(layout.edges.size(), 2);
        const QRectF f = layout.containers[0].frame;
        const auto &points = layout.edges[1].points;
        const QList<QPointF> expected = horizontal
            ? QList<QPointF>{{f.left() + 4, f.bottom()}, {f.left() + 4, f.bottom() + 20}, {f.left() + 32, f.bottom() + 20}, {f.left() + 32, f.bottom()}}
            : QList<QPointF>{{f.right(), f.top() + 4}, {f.right() + 20, f.top() + 4}, {f.right() + 20, f.top() + 32}, {f.right(), f.top() + 32}};
        EXPECT_EQ(points, expected);
        EXPECT_TRUE(within(layout.nodes[0].frame, f));
        EXPECT_FALSE(overlapping(layout.nodes[1].frame, f));
        // The frame keeps the loop's band: the block is at least as long as the loop extent.
        EXPECT_GE(horizontal ? f.width() : f.height(), 36 - 0.01);
        EXPECT_LE(points[1].x() + (horizontal ? 0 : 12), layout.size.width() + 0.01);
        EXPECT_LE(points[1].y() + (horizontal ? 12 : 0), layout.size.height() + 0.01);
    }
}

// An edge cut at a block whose outside end stands beside the block in the same layer keeps
// that end clear of the block by the room its label needs.
TEST(ClusterScopes, CutEdgeLabelsKeepRoomBesideTheBlock)
{
    const QString placeholder = standInID("B");
    const QList<Flowchart::Node> nodes{node("a"), node("n"), {placeholder, QString(), Flowchart::NodeShape::rectangle}};
    const QList<FlowBlock> blocks{{"B", "B", std::nullopt, {"a", placeholder}}};
    const QHash<QString, QSizeF> fixed{{placeholder, QSizeF(1, 1)}};
    const QHash<qsizetype, BlockClip> clips{{0, BlockClip{std::nullopt, 0}}};
    auto gapBeside = [&](std::optional<QString> label) {
        const auto layout = layoutFlowchartScope(Dir::topDown, nodes, {edge("n", placeholder, label)}, {}, fakeMeasure,
                                                 DiagramSpacing(), fixed, blocks, clips);
        EXPECT_EQ(layout.containers.size(), 1);
        const QRectF block = layout.containers.value(0).frame;
        QRectF n;
        for (const auto &placed : layout.nodes)
            if (placed.id == u"n")
                n = placed.frame;
        EXPECT_FALSE(overlapping(n, block));
        // The cut edge ends on the block's frame.
        const QPointF end = layout.edges.value(0).end;
        EXPECT_TRUE(block.adjusted(-0.5, -0.5, 0.5, 0.5).contains(end));
        EXPECT_FALSE(block.adjusted(0.5, 0.5, -0.5, -0.5).contains(end));
        return n.left() >= block.right() ? n.left() - block.right() : block.left() - n.right();
    };
    // "a long label" is 12 characters: 63 wide at 10.5 points; room 63 + 6 + 28 + 11.5.
    EXPECT_GE(gapBeside(QStringLiteral("a long label")), 63 + 6 + 28 + 11.5 - 0.01);
    EXPECT_LT(gapBeside(std::nullopt), 63 + 6 + 28 + 11.5 - 0.01);
}

// A node standing beside a block on the layers its loop passes keeps clear of the loop's hook.
TEST(ClusterScopes, NodesBesideABlockClearItsLoops)
{
    const QList<Flowchart::Node> nodes{node("a"), node("n")};
    const QList<FlowBlock> blocks{{"B", "B", std::nullopt, {"a"}}};
    auto gapBeside = [&](const QList<BlockLoop> &loops) {
        const auto layout = layoutFlowchartScope(Dir::topDown, nodes, {}, {}, fakeMeasure, DiagramSpacing(), {}, blocks,
                                                 {}, loops);
        EXPECT_EQ(layout.containers.size(), 1);
        const QRectF block = layout.containers.value(0).frame;
        const QRectF n = frameOf(layout, "n");
        EXPECT_GE(n.left(), block.right()); // the block comes first in the layer
        for (qsizetype i = 0; i < loops.size(); ++i)
            for (const auto &p : layout.edges.value(i).points)
                EXPECT_LT(p.x(), n.left());
        return n.left() - block.right();
    };
    // One loop's band (4 to 32 from the frame's top) lies within the block's head room of 34,
    // above the layer: the node keeps the plain node gap. A second loop's band (40 to 68)
    // reaches the layer: reach 20, nothing beside, node gap 26.
    EXPECT_NEAR(gapBeside({}), 26, 0.01);
    EXPECT_NEAR(gapBeside({{0, edge("B", "B")}}), 26, 0.01);
    EXPECT_NEAR(gapBeside({{0, edge("B", "B")}, {0, edge("B", "B")}}), 46, 0.01);
    // "a long label" is 63 wide at 10.5 points: beside 31.5, reach 39.5.
    EXPECT_NEAR(gapBeside({{0, edge("B", "B")}, {0, edge("B", "B", QStringLiteral("a long label"))}}),
                39.5 + 31.5 + 26, 0.01);
}

// Blocks, cuts and loops handed in with indices that name no block, or parents that loop, give a
// drawing of every node and nothing outside it.
TEST(ClusterScopes, BrokenBlockInputIsContained)
{
    const QList<Flowchart::Node> nodes{node("a"), node("b"), node("c")};
    const QList<Flowchart::Edge> edges{edge("a", "b", "lab"), edge("b", "c"), edge("c", "a")};
    const QList<FlowBlock> blocks{{"P", "P", 1, {"a"}}, {"Q", "Q", 0, {"b"}}, {"R", "R", 7, {"c", "ghost"}},
                                  {"E", "E", -2, {}}};
    const QHash<qsizetype, BlockClip> clips{{0, BlockClip{5, -1}}, {1, BlockClip{2, 3}}, {9, BlockClip{0, 0}}};
    const QList<BlockLoop> loops{{-1, edge("P", "P")}, {4, edge("Q", "Q")}, {2, edge("R", "R", "x")}};
    for (auto direction : {Dir::topDown, Dir::leftRight}) {
        const auto layout = layoutFlowchartScope(direction, nodes, edges, {}, fakeMeasure, DiagramSpacing(), {}, blocks,
                                                 clips, loops);
        EXPECT_EQ(layout.nodes.size(), 3);
        EXPECT_EQ(layout.edges.size(), 4); // the three edges, then the one loop naming a block
        const QRectF all(QPointF(0, 0), layout.size);
        for (const auto &n : layout.nodes)
            EXPECT_TRUE(within(n.frame, all));
        for (const auto &c : layout.containers)
            EXPECT_TRUE(within(c.frame, all)) << c.id.toStdString();
        for (const auto &e : layout.edges)
            for (const auto &p : e.points)
                EXPECT_TRUE(all.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p));
    }
}

TEST(ClusterScopes, BorderMarkersInAHorizontalChartHoldTheTitleBand)
{
    // In a left-to-right chart the block's title sits above its members: the frame starts at
    // least a title band above the member.
    const QList<Flowchart::Node> nodes{node("a"), node("b")};
    const QList<FlowBlock> blocks{{"B", "B", std::nullopt, {"a", "b"}}};
    for (double scale : {1.0, 1.5}) {
        const auto layout = DiagramTextScale::withValue(scale, [&] {
            return layoutFlowchartScope(Dir::leftRight, nodes, {edge("a", "b")}, {}, fakeMeasure, DiagramSpacing(), {},
                                        blocks);
        });
        ASSERT_EQ(layout.containers.size(), 1);
        const QRectF f = layout.containers[0].frame;
        for (const auto &n : layout.nodes) {
            EXPECT_TRUE(within(n.frame, f));
            EXPECT_GE(n.frame.top() - f.top(), 22 * scale - 0.01);
        }
    }
}

TEST(ClusteredRerouting, LabelsSlideWithTheirSegment)
{
    FlowchartLayout::PlacedEdge e({0, 100}, {200, 100}, QList<QPointF>{{0, 100}, {200, 100}}, QStringLiteral("l"),
                                  false, true, false, Flowchart::Edge::Head::arrow, false, false, QPointF(50, 100));
    const QList<QList<QPointF>> old{e.points};
    struct Case
    {
        const char *name;
        QList<QPointF> route;
        std::optional<QPointF> label;
    };
    const QList<Case> cases{
        {"nearer covering segment", {{0, 80}, {80, 80}, {80, 130}, {200, 130}}, QPointF(50, 80)},
        {"a covering segment beats a nearer one that misses",
         {{100, 110}, {200, 110}, {200, 140}, {0, 140}}, QPointF(50, 140)},
        {"no horizontal segment", {{0, 100}, {0, 300}}, QPointF(50, 100)},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const auto rebuilt = rebuildReroutedEdge(0, {e}, {test.route}, old);
        EXPECT_EQ(rebuilt.points, test.route);
        EXPECT_EQ(rebuilt.start, test.route.first());
        EXPECT_EQ(rebuilt.end, test.route.last());
        EXPECT_EQ(rebuilt.labelPoint, test.label);
    }
    const auto only = rebuildReroutedEdge(0, {e}, {{{80, 130}, {200, 130}}}, old);
    EXPECT_EQ(only.labelPoint, QPointF(80, 130));
    auto off = e;
    off.labelPoint = QPointF(50, 120);
    EXPECT_EQ(rebuildReroutedEdge(0, {off}, {{{80, 130}, {200, 130}}}, old).labelPoint, QPointF(50, 120));
    EXPECT_EQ(rebuildReroutedEdge(0, {e}, old, old).labelPoint, e.labelPoint);
}

TEST(ClusteredRerouting, OverlapsMoveButAnchoredAndInvisibleEdgesStay)
{
    const QList<FlowchartLayout::PlacedNode> nodes{{"a", "a", Flowchart::NodeShape::rectangle, {300, 300, 40, 20}}};
    auto make = [](QList<QPointF> points, bool invisible = false) {
        return FlowchartLayout::PlacedEdge(points.first(), points.last(), points, std::nullopt, false, true, false,
                                           Flowchart::Edge::Head::arrow, false, invisible, std::nullopt);
    };
    // Two edges share the run y = 50 from x 20 to 80; a self-loop sits on node a.
    const QList<FlowchartLayout::PlacedEdge> edges{make({{0, 0}, {0, 50}, {100, 50}, {100, 100}}),
                                                   make({{20, 0}, {20, 50}, {80, 50}, {80, 100}}),
                                                   make({{340, 305}, {360, 305}, {360, 315}, {340, 315}}),
                                                   make({{340, 305}, {360, 305}, {360, 315}, {340, 315}})};
    const auto out = rerouteClusteredEdges(edges, nodes, {});
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].points, edges[0].points);
    EXPECT_NE(out[1].points[1].y(), 50);
    EXPECT_EQ(out[1].start, out[1].points.first());
    EXPECT_EQ(out[1].end, out[1].points.last());
    EXPECT_EQ(out[2].points, edges[2].points); // self-loops are anchored to their node
    EXPECT_EQ(out[3].points, edges[3].points);
    auto hidden = edges;
    hidden[1] = make(edges[1].points, true);
    const auto still = rerouteClusteredEdges(hidden, nodes, {});
    EXPECT_EQ(still[0].points, edges[0].points);
    EXPECT_EQ(still[1].points, edges[1].points);
    // A hook starting and ending on a container's border is anchored too.
    const QList<FlowchartLayout::Container> containers{{"B", "B", {100, 50, 100, 100}, 0}};
    const QList<FlowchartLayout::PlacedEdge> hooks{make({{200, 60}, {220, 60}, {220, 90}, {200, 90}}),
                                                   make({{200, 60}, {220, 60}, {220, 90}, {200, 90}})};
    const auto kept = rerouteClusteredEdges(hooks, {}, containers);
    EXPECT_EQ(kept[0].points, hooks[0].points);
    EXPECT_EQ(kept[1].points, hooks[1].points);
}

TEST(ClusterInput, AwkwardSubgraphsGiveSoundDrawings)
{
    struct Case
    {
        const char *name;
        Flowchart chart;
    };
    const QList<Case> cases{
        {"subgraph listing itself", chart({"a", "b"}, {edge("a", "b")}, {sub("S", {"a"}, {"S"})})},
        {"two subgraphs listing each other",
         chart({"a", "b", "c"}, {edge("a", "b"), edge("b", "c")}, {sub("S", {"a"}, {"T"}), sub("T", {"b"}, {"S"})})},
        {"node in two subgraphs",
         chart({"a", "b", "c"}, {edge("a", "b"), edge("c", "a")}, {sub("S", {"a", "b"}), sub("T", {"a", "c"})})},
        {"empty subgraph", chart({"a", "b"}, {edge("a", "b")}, {sub("E", {})})},
        {"edges to subgraph ids",
         chart({"a", "b", "c"}, {edge("a", "S"), edge("S", "b"), edge("S", "S"), edge("S", "a"), edge("T", "S")},
               {sub("S", {"a"}), sub("T", {"c"})})},
        {"child naming no subgraph", chart({"a", "b"}, {edge("a", "b"), edge("a", "ghost")}, {sub("S", {"a"}, {"ghost"})})},
        {"edge ends naming nothing", chart({"a"}, {edge("a", "nowhere"), edge("void", "a")}, {sub("S", {"a"})})},
        {"duplicate subgraph ids",
         chart({"a", "b", "c"}, {edge("a", "b"), edge("b", "c")}, {sub("S", {"a"}), sub("S", {"b"}), sub("U", {"c"})})},
        {"subgraph named like a node", chart({"a", "S"}, {edge("a", "S")}, {sub("S", {"a"})})},
        {"open subgraph with an edge to itself and its members",
         chart({"A", "x1", "x2"}, {edge("A", "x1"), edge("x2", "A"), edge("X", "x1"), edge("x2", "X"), edge("X", "X")},
               {sub("X", {"x1", "x2"})})},
    };
    for (const auto &test : cases)
        expectSoundClusters(test.chart, test.name);
}

TEST(ClusterInput, NodeInTwoSubgraphsBelongsToTheLaterOne)
{
    const auto c = chart({"a", "b", "c"}, {edge("b", "c")}, {sub("S", {"a", "b"}), sub("T", {"a", "c"})});
    const auto layout = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    const auto *s = containerNamed(layout, "S");
    const auto *t = containerNamed(layout, "T");
    ASSERT_TRUE(s && t);
    EXPECT_TRUE(within(frameOf(layout, "a"), t->frame));
    EXPECT_FALSE(overlapping(frameOf(layout, "a"), s->frame));
}

// Seeded random charts with nested, open and closed subgraphs, containment loops, shared members,
// edges to subgraph ids and cycles.
TEST(ClusterInput, SeededRandomCharts)
{
    // Small charts, then a few at the parser's cap of 500 edges.
    for (quint32 seed = 1; seed <= 44; ++seed) {
        QRandomGenerator random(seed);
        const bool large = seed > 40;
        const int n = large ? 250 : 4 + int(random.bounded(16));
        const int s = large ? 40 : 1 + int(random.bounded(6));
        Flowchart c;
        c.direction = Dir(random.bounded(4));
        for (int i = 0; i < n; ++i)
            c.nodes.append(node(QStringLiteral("n%1").arg(i)));
        for (int k = 0; k < s; ++k) {
            Flowchart::Subgraph g = sub(QStringLiteral("S%1").arg(k), {});
            for (int i = 0; i < n; ++i)
                if (random.bounded(large ? 20 : 3) == 0)
                    g.nodeIDs.append(QStringLiteral("n%1").arg(i));
            for (int j = 0; j < s; ++j)
                if (random.bounded(large ? 30 : s + 2) == 0)
                    g.childIDs.append(QStringLiteral("S%1").arg(j));
            if (random.bounded(5) == 0)
                g.direction = Dir(random.bounded(4));
            c.subgraphs.append(g);
        }
        const int m = large ? 500 : int(random.bounded(3 * n));
        auto anyId = [&]() {
            return random.bounded(6) == 0 ? QStringLiteral("S%1").arg(random.bounded(s))
                                          : QStringLiteral("n%1").arg(random.bounded(n));
        };
        for (int k = 0; k < m; ++k) {
            auto e = edge(anyId(), anyId(), random.bounded(4) == 0 ? std::optional<QString>(QStringLiteral("lab")) : std::nullopt);
            e.invisible = random.bounded(10) == 0;
            c.edges.append(e);
        }
        expectSoundClusters(c, QByteArray::number(seed).constData());
    }
}

// Subgraphs nested 300 deep, each holding one node and the next, joined by a chain of edges
// down and one edge back up.
TEST(ClusterInput, DeepNestingFinishes)
{
    Flowchart c;
    const int depth = 300;
    for (int i = 0; i < depth; ++i) {
        c.nodes.append(node(QStringLiteral("n%1").arg(i)));
        c.subgraphs.append(sub(QStringLiteral("S%1").arg(i), {QStringLiteral("n%1").arg(i)},
                               i + 1 < depth ? QList<QString>{QStringLiteral("S%1").arg(i + 1)} : QList<QString>{}));
        if (i > 0)
            c.edges.append(edge(QStringLiteral("n%1").arg(i - 1), QStringLiteral("n%1").arg(i)));
    }
    c.edges.append(edge(QStringLiteral("n%1").arg(depth - 1), QStringLiteral("n0")));
    const auto layout = layoutFlowchart(c, fakeMeasure, DiagramSpacing());
    EXPECT_EQ(layout.nodes.size(), depth);
    ASSERT_EQ(layout.containers.size(), depth);
    for (qsizetype i = 0; i + 1 < layout.containers.size(); ++i) {
        const auto *outer = containerNamed(layout, QStringLiteral("S%1").arg(i));
        const auto *inner = containerNamed(layout, QStringLiteral("S%1").arg(i + 1));
        ASSERT_TRUE(outer && inner);
        EXPECT_TRUE(within(inner->frame, outer->frame)) << i;
        EXPECT_EQ(inner->depth, outer->depth + 1);
    }
}

// A measure giving NaN, infinite or negative sizes leaves every frame and point finite.
TEST(ClusterInput, BrokenMeasureGivesFiniteGeometry)
{
    const auto broken = [](const QString &text, double size) -> QSizeF {
        if (text.contains(u'n'))
            return {std::nan(""), -size};
        if (text.contains(u'T'))
            return {std::numeric_limits<double>::infinity(), 5};
        return {-3, std::nan("")};
    };
    const auto c = chart({"n1", "a", "b"}, {edge("n1", "a", "lab"), edge("a", "b"), edge("b", "n1"), edge("B", "B", "x")},
                         {sub("A", {"n1"}, {"B"}), sub("B", {"a", "b"})});
    const auto layout = layoutFlowchart(c, broken, DiagramSpacing());
    EXPECT_EQ(layout.nodes.size(), 3);
    EXPECT_TRUE(std::isfinite(layout.size.width()) && std::isfinite(layout.size.height()));
    for (const auto &n : layout.nodes)
        EXPECT_TRUE(std::isfinite(n.frame.x()) && std::isfinite(n.frame.y()) && std::isfinite(n.frame.width())
                    && std::isfinite(n.frame.height()));
    for (const auto &container : layout.containers)
        EXPECT_TRUE(std::isfinite(container.frame.width()) && std::isfinite(container.frame.height()));
    for (const auto &e : layout.edges)
        for (const auto &p : e.points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

} // namespace clusterlayout_test
