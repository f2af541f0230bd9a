#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/diagramtheme.h"
#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace MermaidRender;
using ZuvedovIdovev::Flowchart;
using ZuvedovIdovev::FlowchartLayout;

namespace {

Flowchart nestedChart()
{
    Flowchart chart;
    for (const char *id : {"start", "a1", "a2", "b1", "b2", "c1", "end"})
        chart.nodes.append({QString::fromUtf8(id), QStringLiteral("Node ") + QString::fromUtf8(id),
                            Flowchart::NodeShape::rectangle});
    auto edge = [](const char *from, const char *to) {
        Flowchart::Edge e;
        e.from = QString::fromUtf8(from);
        e.to = QString::fromUtf8(to);
        e.hasArrow = true;
        return e;
    };
    chart.edges = {edge("start", "a1"), edge("a1", "a2"), edge("a2", "b1"), edge("b1", "b2"), edge("b2", "c1"),
                   edge("c1", "end"), edge("Inner", "end")};
    chart.subgraphs = {{u"Outer"_qs, u"Outer group"_qs, {u"a1"_qs, u"a2"_qs}, {u"Inner"_qs}, std::nullopt},
                       {u"Inner"_qs, u"Inner group"_qs, {u"b1"_qs, u"b2"_qs}, {u"Deep"_qs}, std::nullopt},
                       {u"Deep"_qs, u"Deep group"_qs, {u"c1"_qs}, {}, std::nullopt}};
    return chart;
}

} // namespace

// The renderer draws the frames the layout gives nested subgraphs, each deeper one darker.
TEST(FlowchartClusters, NestedSubgraphFramesAreDrawn)
{
    const auto measure = [](const QString &text, double size) { return DiagramRenderer::textSize(text, size); };
    const auto layout = ZuvedovIdovev::DiagramLayoutEngine::layoutFlowchart(nestedChart(), measure,
                                                                           ZuvedovIdovev::DiagramSpacing());
    ASSERT_EQ(layout.containers.size(), 3);
    QImage image(layout.size.toSize() * 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        DiagramRenderer::drawFlowchart(layout, DiagramTheme(false, u"DejaVu Sans"_qs), painter);
    }
    image.save(QDir::temp().filePath(u"vostrel-flowchart-clusters.png"_qs));
    QHash<QString, int> inside;
    for (const auto &c : layout.containers) {
        const QPointF corner = c.frame.bottomLeft() + QPointF(3, -3);
        inside.insert(c.id, qGray(image.pixel((corner * 2).toPoint())));
        EXPECT_LT(inside.value(c.id), 255) << c.id.toStdString();
        const QPointF outside = c.frame.bottomLeft() + QPointF(-3, 3);
        if (c.depth == 0) {
            EXPECT_GT(qGray(image.pixel((outside * 2).toPoint())), inside.value(c.id));
        }
    }
    EXPECT_GT(inside.value(u"Outer"_qs), inside.value(u"Inner"_qs));
    EXPECT_GT(inside.value(u"Inner"_qs), inside.value(u"Deep"_qs));
}

// The whole way from source text to PNG bytes: closed and open subgraphs, top-down and left to
// right, an edge cut at an open subgraph's frame and a loop beside one.
TEST(FlowchartClusters, SourcesWithSubgraphsRender)
{
    const QList<std::pair<const char *, QString>> sources{
        {"nested", u"flowchart TD\n  s[Start] --> a1\n  subgraph Outer[Outer group]\n    a1 --> a2\n"
                   u"    subgraph Inner[Inner group]\n      b1 --> b2\n    end\n  end\n  a2 --> b1\n"
                   u"  Inner --> e[End]\n  e --> Outer\n"_qs},
        {"open-lr", u"flowchart LR\n  A --> x1\n  x2 --> A\n  subgraph X[Open group]\n    x1\n    x2\n  end\n"
                    u"  X -->|again| X\n  X --> B\n"_qs},
    };
    for (const auto &[name, source] : sources) {
        SCOPED_TRACE(name);
        const auto png = MermaidRenderer::pngData(source, DiagramTheme(false, u"DejaVu Sans"_qs),
                                                  ZuvedovIdovev::DiagramSpacing());
        ASSERT_TRUE(png);
        QImage image;
        ASSERT_TRUE(image.loadFromData(*png, "PNG"));
        image.save(QDir::temp().filePath(u"vostrel-flowchart-clusters-%1.png"_qs.arg(QString::fromUtf8(name))));
        EXPECT_GT(image.width(), 100);
        EXPECT_GT(image.height(), 60);
    }
}
