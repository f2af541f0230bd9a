#include "ZuvedovIdovev/layout/flowchartgridsnap.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::FlowchartGridSnap;

namespace {

FlowchartLayout::PlacedEdge edge(QList<QPointF> points, std::optional<QPointF> labelPoint = std::nullopt)
{
    return FlowchartLayout::PlacedEdge(points.first(), points.last(), points, u"l"_qs, true, true, false,
                                       Flowchart::Edge::Head::cross, false, false, labelPoint);
}

FlowchartLayout layoutWith(QList<FlowchartLayout::PlacedNode> nodes, QList<FlowchartLayout::Container> containers,
                           QList<FlowchartLayout::PlacedEdge> edges, QSizeF size = {100, 100})
{
    FlowchartLayout l;
    l.size = size;
    l.nodes = std::move(nodes);
    l.containers = std::move(containers);
    l.edges = std::move(edges);
    return l;
}

FlowchartLayout::PlacedNode node(QRectF frame) { return {u"n"_qs, u"N"_qs, Flowchart::NodeShape::rounded, frame}; }

} // namespace

TEST(FlowchartGridSnap, NonPositiveGridChangesNothing)
{
    const auto layout = layoutWith({node({5, 5, 3, 3})}, {}, {edge({{1, 1}, {7, 7}})}, {33, 33});
    for (double g : {0.0, -10.0, std::nan("")}) {
        const auto out = snapToGrid(layout, g);
        EXPECT_EQ(out.size, layout.size);
        EXPECT_EQ(out.nodes[0].frame, layout.nodes[0].frame);
        EXPECT_EQ(out.edges[0].points, layout.edges[0].points);
    }
}

TEST(FlowchartGridSnap, BoxesGrowOutwardToGridLines)
{
    const struct
    {
        QRectF in, out;
    } cases[] = {{{5, 0, 3, 10}, {0, 0, 10, 10}},
                 {{20, 20, 0, 0}, {20, 20, 10, 10}},
                 {{-3, 11, 14, 2}, {-10, 10, 30, 10}},
                 {{8, 8, -6, -6}, {0, 0, 10, 10}}};
    for (const auto &c : cases) {
        const auto out = snapToGrid(layoutWith({node(c.in)}, {{u"c"_qs, u"C"_qs, c.in, 2}}, {}), 10);
        EXPECT_EQ(out.nodes[0].frame, c.out);
        EXPECT_EQ(out.containers[0].frame, c.out);
        EXPECT_EQ(out.containers[0].depth, 2);
        EXPECT_EQ(out.nodes[0].shape, Flowchart::NodeShape::rounded);
    }
}

TEST(FlowchartGridSnap, EndsReattachToTheNearestSnappedBox)
{
    // Node from x 20 to 40; the end 8 away attaches to the snapped border, 8.5 away snaps to grid.
    const auto near = snapToGrid(layoutWith({node({20, 20, 20, 20})}, {}, {edge({{48, 27}, {73, 77}})}), 10);
    EXPECT_EQ(near.edges[0].start, QPointF(40, 27));
    EXPECT_EQ(near.edges[0].end, QPointF(70, 80));
    const auto far = snapToGrid(layoutWith({node({20, 20, 20, 20})}, {}, {edge({{48.5, 27}, {73, 77}})}), 10);
    EXPECT_EQ(far.edges[0].start, QPointF(50, 30));

    // Inside a subgraph 2 from its side: a node 1 away wins, a node 3 away loses.
    const FlowchartLayout::Container box{u"c"_qs, u"C"_qs, {0, 0, 100, 100}, 0};
    const QPointF p(2, 50);
    const auto nodeWins = snapToGrid(layoutWith({node({3, 40, 20, 20})}, {box}, {edge({p, {50, 50}})}), 10);
    EXPECT_EQ(nodeWins.edges[0].start, QPointF(0, 50)); // border of the snapped node (0...30)
    const auto boxWins = snapToGrid(layoutWith({node({5, 40, 20, 20})}, {box}, {edge({p, {50, 50}})}), 10);
    EXPECT_EQ(boxWins.edges[0].start, QPointF(0, 50));
    const auto boxWinsY = snapToGrid(layoutWith({node({40, 5, 20, 20})}, {box}, {edge({{50, 2}, {50, 50}})}), 10);
    EXPECT_EQ(boxWinsY.edges[0].start, QPointF(50, 0));
    const auto nodeWinsY = snapToGrid(layoutWith({node({41, 3, 18, 20})}, {box}, {edge({{50, 2}, {50, 50}})}), 10);
    EXPECT_EQ(nodeWinsY.edges[0].start, QPointF(50, 0));
}

TEST(FlowchartGridSnap, NearestBorderPointBreaksTiesLeftRightTopBottom)
{
    const QRectF square(0, 0, 10, 10);
    EXPECT_EQ(nearestBorderPoint({3, 3}, square), QPointF(0, 3));
    EXPECT_EQ(nearestBorderPoint({10, 10}, square), QPointF(10, 10));
    EXPECT_EQ(nearestBorderPoint({0, 0}, square), QPointF(0, 0));
    EXPECT_EQ(nearestBorderPoint({5, 1}, square), QPointF(5, 0));
    EXPECT_EQ(nearestBorderPoint({5, 9}, square), QPointF(5, 10));
    EXPECT_EQ(nearestBorderPoint({8, 5}, square), QPointF(10, 5));
    EXPECT_EQ(nearestBorderPoint({-20, 4}, square), QPointF(0, 4));
}

TEST(FlowchartGridSnap, EndSegmentsGrowBackOnlyOnLongRoutes)
{
    // Four points: the first segment (30 long) shrank to 0 after snapping; it grows in 10s to 20.
    const QList<QPointF> before{{0, 0}, {0, 30}, {3, 30}, {3, 60}};
    QList<QPointF> after{{0, 0}, {0, 0}, {0, 0}, {0, 60}};
    restoreEndSegments(after, before, 10);
    EXPECT_EQ(after[1], QPointF(0, 20));
    EXPECT_EQ(after[2], QPointF(0, 20));
    // The far end: earlier last segment 30 long on y; now 60 → 20, growing toward +y from 60 would
    // lengthen it; distance already 40 ≥ 19.49, no step.
    EXPECT_EQ(after[3], QPointF(0, 60));

    QList<QPointF> three{{0, 0}, {0, 0}, {0, 60}};
    const QList<QPointF> threeBefore{{0, 0}, {0, 30}, {0, 60}};
    restoreEndSegments(three, threeBefore, 10);
    EXPECT_EQ(three[1], QPointF(0, 0));

    // A grid of 1 takes at most four steps per end.
    QList<QPointF> small{{0, 0}, {0, 0}, {5, 0}, {5, 60}, {5, 90}};
    restoreEndSegments(small, {{0, 0}, {0, 30}, {5, 30}, {5, 60}, {5, 90}}, 1);
    EXPECT_EQ(small[1], QPointF(0, 4));
    EXPECT_EQ(small[2], QPointF(5, 4));
    EXPECT_EQ(small[3], QPointF(5, 60));
}

TEST(FlowchartGridSnap, LabelsAndSizeSnap)
{
    auto layout = layoutWith({node({5, 5, 10, 10})}, {}, {edge({{0, 0}, {14, 16}}, QPointF(14, 16))}, {33, 12});
    const auto out = snapToGrid(layout, 10);
    EXPECT_EQ(out.edges[0].labelPoint, QPointF(10, 20));
    EXPECT_EQ(out.edges[0].head, Flowchart::Edge::Head::cross);
    EXPECT_TRUE(out.edges[0].dashed);
    EXPECT_EQ(out.size, QSizeF(40, 20));
    const auto bare = snapToGrid(layoutWith({}, {}, {}, {33, 12}), 10);
    EXPECT_EQ(bare.size, QSizeF(40, 20));
}

TEST(FlowchartGridSnap, TheFlowchartLayoutSnapsWhenTheSpacingAsks)
{
    const auto diagram = MermaidParser::parse(u"flowchart TD\n  A[Alpha] --> B[Beta]\n  B --> C");
    ASSERT_TRUE(diagram);
    const TextMeasure measure = [](const QString &s, double size) { return QSizeF(s.size() * size * 0.55, size * 1.3); };
    DiagramSpacing spacing;
    spacing.setGridSnap(8);
    const auto snapped = DiagramLayoutEngine::layoutFlowchart(*diagram->model<Flowchart>(), measure, spacing);
    auto onGrid = [](double v) { return std::fmod(std::abs(v), 8.0) < 1e-9; };
    for (const auto &n : snapped.nodes) {
        EXPECT_TRUE(onGrid(n.frame.left()) && onGrid(n.frame.top()) && onGrid(n.frame.right()) && onGrid(n.frame.bottom()))
            << n.id.toStdString();
    }
    EXPECT_TRUE(onGrid(snapped.size.width()) && onGrid(snapped.size.height()));
    const auto plain = DiagramLayoutEngine::layoutFlowchart(*diagram->model<Flowchart>(), measure, DiagramSpacing());
    EXPECT_EQ(snapToGrid(plain, 8).nodes[0].frame, snapped.nodes[0].frame);
}
