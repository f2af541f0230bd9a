#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/sankeylayout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace sankeylayout_test {

using namespace ChartLayoutTesting;

using Link = SankeyDiagram::Link;

TEST(SankeyLayout, OneLinkFillsThePlot)
{
    const SankeyLayout layout = layoutSankey({u"A"_qs, u"B"_qs}, {{u"A"_qs, u"B"_qs, 10}},
                                             fakeMeasure({{u"A"_qs, 20}, {u"B"_qs, 30}}));
    ASSERT_EQ(layout.nodes.size(), 2);
    expectRect(layout.nodes[0].rect, 16 + 20 + 6, 16, 16, 520);
    expectRect(layout.nodes[1].rect, 16 + 20 + 6 + 230, 16, 16, 520);
    expectPoint(layout.nodes[0].labelCenter, 42 - 6 - 10, 16 + 260);
    expectPoint(layout.nodes[1].labelCenter, 272 + 16 + 6 + 15, 16 + 260);
    ASSERT_EQ(layout.links.size(), 1);
    const SankeyLayout::Link &link = layout.links[0];
    expectPoint(link.sourceTop, 58, 16);
    expectPoint(link.sourceBottom, 58, 536);
    expectPoint(link.targetTop, 272, 16);
    EXPECT_EQ(link.route.size(), 2);
    expectSize(layout.size, 16 + 20 + 6 + 230 + 16 + 6 + 30 + 16, 552);
}

TEST(SankeyLayout, SkippedColumnsRiseOverTheTopAndUnknownEndsAreIgnored)
{
    const SankeyLayout layout = layoutSankey(
        {u"A"_qs, u"B"_qs, u"C"_qs, u"lonely"_qs},
        {{u"A"_qs, u"B"_qs, 5}, {u"ghost"_qs, u"B"_qs, 100}, {u"B"_qs, u"C"_qs, 5},
         {u"A"_qs, u"C"_qs, 5}},
        fakeMeasure());
    ASSERT_EQ(layout.links.size(), 3);
    const SankeyLayout::Link &skip = layout.links[2];
    ASSERT_EQ(skip.route.size(), 4);
    EXPECT_DOUBLE_EQ(skip.route[1].y(), 10);
    EXPECT_DOUBLE_EQ(skip.route[2].y(), 10);
    const double x0 = layout.nodes[0].rect.left();
    EXPECT_DOUBLE_EQ(layout.nodes[2].rect.left(), x0 + 460);
    // The untouched node is a sink of the last column, 6 high.
    EXPECT_DOUBLE_EQ(layout.nodes[3].rect.left(), x0 + 460);
    EXPECT_DOUBLE_EQ(layout.nodes[3].rect.height(), 6);
    EXPECT_EQ(layout.links[1].colorIndex, 1);
    for (const SankeyLayout::Node &node : layout.nodes)
        EXPECT_TRUE(inside(layout.size, node.rect));
}

TEST(SankeyLayout, CyclesAndSelfLinksGetColumnsWithoutRecursion)
{
    const SankeyLayout cycle = layoutSankey({u"A"_qs, u"B"_qs},
                                            {{u"A"_qs, u"B"_qs, 1}, {u"B"_qs, u"A"_qs, 1}},
                                            fakeMeasure());
    // B is in column 1 and A in column 2; column 0 stays empty.
    const double x0 = 16 + 0 + 6;
    EXPECT_DOUBLE_EQ(cycle.nodes[1].rect.left(), x0 + 230);
    EXPECT_DOUBLE_EQ(cycle.nodes[0].rect.left(), x0 + 460);
    EXPECT_EQ(cycle.links[0].route.size(), 2);
    EXPECT_GT(cycle.nodes[0].labelCenter.x(), cycle.nodes[0].rect.right());

    const SankeyLayout self = layoutSankey({u"A"_qs}, {{u"A"_qs, u"A"_qs, 3}}, fakeMeasure());
    EXPECT_DOUBLE_EQ(self.nodes[0].rect.left(), x0 + 230);
    EXPECT_DOUBLE_EQ(self.links[0].route[0].x(), self.nodes[0].rect.right());
    EXPECT_DOUBLE_EQ(self.links[0].route[1].x(), self.nodes[0].rect.left());

    // A chain far longer than any call stack would take.
    QList<QString> nodes;
    QList<Link> links;
    for (int i = 0; i < 100000; ++i) {
        nodes.append(QString::number(i));
        if (i > 0)
            links.append({QString::number(i - 1), QString::number(i), 1});
    }
    const SankeyLayout chain = layoutSankey(nodes, links, fakeMeasure());
    EXPECT_DOUBLE_EQ(chain.nodes.last().rect.left(), chain.nodes[0].rect.left() + 230.0 * 99999);
    EXPECT_DOUBLE_EQ(chain.size.width(), 3800);
}

TEST(SankeyLayout, DuplicateNamesAndHubsKeepTheirRibbonsStacked)
{
    QList<QString> nodes{u"hub"_qs, u"hub"_qs};
    QList<Link> links;
    for (int i = 0; i < 40; ++i) {
        nodes.append(u"t%1"_qs.arg(i));
        links.append({u"hub"_qs, u"t%1"_qs.arg(i), double(i + 1)});
    }
    const SankeyLayout layout = layoutSankey(nodes, links, fakeMeasure());
    // The second "hub" is its own node that no link reaches.
    EXPECT_DOUBLE_EQ(layout.nodes[1].rect.height(), 6);
    // Ribbons leave the hub stacked without gaps, ordered by their targets' heights.
    QList<std::pair<double, double>> outs;
    for (const SankeyLayout::Link &link : layout.links)
        outs.append({link.sourceTop.y(), link.sourceBottom.y()});
    std::sort(outs.begin(), outs.end());
    EXPECT_DOUBLE_EQ(outs.first().first, layout.nodes[0].rect.top());
    for (qsizetype i = 1; i < outs.size(); ++i)
        EXPECT_NEAR(outs[i].first, outs[i - 1].second, 1e-6);
    for (const SankeyLayout::Node &node : layout.nodes)
        EXPECT_TRUE(finite(node.rect));
}

TEST(SankeyLayout, ScaleCapAndFloor)
{
    const SankeyLayout small = layoutSankey({u"A"_qs, u"B"_qs}, {{u"A"_qs, u"B"_qs, 2}}, fakeMeasure());
    EXPECT_DOUBLE_EQ(small.nodes[0].rect.height(), 120);
    const SankeyLayout large = layoutSankey({u"A"_qs, u"B"_qs}, {{u"A"_qs, u"B"_qs, 1e12}},
                                            fakeMeasure());
    EXPECT_DOUBLE_EQ(large.nodes[0].rect.height(), 1.2e12);
    EXPECT_DOUBLE_EQ(large.size.height(), 3800);
}

} // namespace sankeylayout_test
