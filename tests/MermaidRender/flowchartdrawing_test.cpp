#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/diagramtheme.h"
#include "ZuvedovIdovev/layout/flowchartlayout.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace MermaidRender;
using ZuvedovIdovev::Flowchart;
using ZuvedovIdovev::FlowchartLayout;

namespace {

QImage drawn(const FlowchartLayout &layout)
{
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::drawFlowchart(layout, DiagramTheme(false, u"DejaVu Sans"_qs), painter);
    painter.end();
    return image;
}

bool painted(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 250;
}

FlowchartLayout::PlacedEdge edge(QList<QPointF> points)
{
    FlowchartLayout::PlacedEdge e;
    e.points = std::move(points);
    e.start = e.points.first();
    e.end = e.points.last();
    e.hasArrow = true;
    return e;
}

} // namespace

TEST(FlowchartDrawing, ArrowTipsStandThreePointsShortOfTheRouteEnd)
{
    FlowchartLayout layout;
    layout.size = QSizeF(200, 120);
    layout.edges.append(edge({{20, 60}, {120, 60}}));
    const QImage image = drawn(layout);
    EXPECT_TRUE(painted(image, 60, 60));   // the route
    EXPECT_TRUE(painted(image, 115, 60));  // the head, tip at 117
    EXPECT_FALSE(painted(image, 118, 60)); // nothing past the tip
    EXPECT_TRUE(painted(image, 110, 62));  // the head's width
}

TEST(FlowchartDrawing, InvisibleEdgesAndStateMarkerLabelsDrawNothing)
{
    FlowchartLayout layout;
    layout.size = QSizeF(200, 120);
    auto hidden = edge({{20, 60}, {120, 60}});
    hidden.invisible = true;
    hidden.label = u"hidden"_qs;
    layout.edges.append(hidden);
    FlowchartLayout::PlacedNode start;
    start.shape = Flowchart::NodeShape::stateStart;
    start.label = u"label never shown"_qs;
    start.frame = QRectF(150, 10, 16, 16);
    layout.nodes.append(start);
    const QImage image = drawn(layout);
    for (int x = 0; x < 140; ++x)
        for (int y = 0; y < 120; ++y)
            ASSERT_FALSE(painted(image, x, y)) << x << "," << y;
    EXPECT_TRUE(painted(image, 158, 18));
}

TEST(FlowchartDrawing, DeeperContainersAreDarkerUpToDepthThree)
{
    const auto fillAt = [](int depth) {
        FlowchartLayout layout;
        layout.size = QSizeF(200, 120);
        layout.containers.append({u"c"_qs, QString(), QRectF(10, 10, 180, 100), depth});
        return qGray(drawn(layout).pixel(100, 60));
    };
    EXPECT_GT(fillAt(0), fillAt(1));
    EXPECT_GT(fillAt(1), fillAt(2));
    EXPECT_GT(fillAt(2), fillAt(3));
    EXPECT_EQ(fillAt(3), fillAt(5));
}
