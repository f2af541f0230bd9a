#include "MermaidRender/diagramrenderer.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

using namespace MermaidRender;

namespace {

double closestApproach(const QPainterPath &path, const QPointF &p)
{
    double best = 1e9;
    for (int i = 0; i <= 4000; ++i) {
        const QPointF q = path.pointAtPercent(i / 4000.0);
        best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
    }
    return best;
}

} // namespace

TEST(DiagramShapes, RoutesRoundCornersByAtMostHalfTheShorterSegment)
{
    // A circular corner of radius r keeps r(sqrt 2 - 1) from a right-angled vertex.
    const double k = std::sqrt(2.0) - 1;
    EXPECT_NEAR(closestApproach(DiagramRenderer::roundedRoutePath({{0, 0}, {100, 0}, {100, 100}}), {100, 0}),
                5 * k, 0.05);
    EXPECT_NEAR(closestApproach(DiagramRenderer::roundedRoutePath({{0, 0}, {100, 0}, {100, 4}}), {100, 0}),
                2 * k, 0.05);
    EXPECT_TRUE(DiagramRenderer::roundedRoutePath({{3, 3}}).isEmpty());
    // Repeated points leave a sharp corner; collinear points no bend.
    EXPECT_NEAR(closestApproach(DiagramRenderer::roundedRoutePath({{0, 0}, {50, 0}, {50, 0}, {50, 50}}), {50, 0}),
                0, 0.05);
    QPainterPath appended;
    appended.addRect(QRectF(-10, -10, 5, 5));
    DiagramRenderer::addRoundedPolyline({{0, 0}, {40, 0}, {80, 0}}, appended);
    DiagramRenderer::addRoundedPolyline({{500, 500}}, appended);
    EXPECT_EQ(appended.boundingRect(), QRectF(-10, -10, 90, 10));
}

TEST(DiagramShapes, StrokesUseButtCapsAndPointDashes)
{
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::strokeRoutes({{{{10, 10}, {50, 10}}, true}}, Qt::black, painter, 2);
    DiagramRenderer::strokeRoutes({}, Qt::black, painter, 1);
    painter.end();
    // Butt caps end exactly at x = 10; a dash of 4 points then a gap of 3 at any width.
    EXPECT_EQ(qGray(image.pixel(9, 10)), 255);
    for (int x : {10, 11, 12, 13, 17, 18, 19, 20})
        EXPECT_LT(qGray(image.pixel(x, 10)), 128) << x;
    for (int x : {14, 15, 16, 21, 22, 23})
        EXPECT_EQ(qGray(image.pixel(x, 10)), 255) << x;
}

TEST(DiagramShapes, HexagonAndSlantedOutlines)
{
    const QPainterPath wide = DiagramRenderer::hexagonPath(QRectF(0, 0, 100, 40));
    EXPECT_EQ(wide.elementAt(1), QPointF(20, 0)); // k = 0.5 x 40 is below 0.22 x 100
    const QPainterPath narrow = DiagramRenderer::hexagonPath(QRectF(0, 0, 50, 40));
    EXPECT_EQ(narrow.elementAt(1), QPointF(11, 0));
    const QPainterPath para = DiagramRenderer::flowchartNodePath(u"parallelogram"_qs, QRectF(0, 0, 100, 40));
    EXPECT_EQ(para.elementAt(0), QPointF(20, 0));
    EXPECT_EQ(para.elementAt(2), QPointF(80, 40));
    const QPainterPath other = DiagramRenderer::flowchartNodePath(u"rectangle"_qs, QRectF(0, 0, 100, 40));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 100, 40), 4, 4);
    EXPECT_EQ(other, rounded);
}

TEST(DiagramShapes, EdgeLabelsAvoidEndsAndEarlierLabels)
{
    DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
    const QSizeF text = DiagramRenderer::measure(u"label"_qs, 10.5, 0);
    const QSizeF half((text.width() + 6) / 2, (text.height() + 2) / 2);
    QList<QRectF> placed;
    // No route: only the origin, clamped into the canvas.
    EXPECT_EQ(DiagramRenderer::placeEdgeLabel({}, u"label"_qs, {}, placed, 500, 500),
              QPointF(half.width(), half.height()));
    ASSERT_EQ(placed.size(), 1);
    // A canvas smaller than the box puts it at the top left.
    placed.clear();
    EXPECT_EQ(DiagramRenderer::placeEdgeLabel({{0, 0}, {200, 0}}, u"label"_qs, {}, placed, 5, 5),
              QPointF(half.width(), half.height()));
    // A long vertical route: the label goes beside it, right before left.
    placed.clear();
    const QList<QPointF> route{{100, 0}, {100, 300}};
    const QPointF first = DiagramRenderer::placeEdgeLabel(route, u"label"_qs, {}, placed, 500, 500);
    EXPECT_DOUBLE_EQ(first.x(), 100 + 6 + half.width());
    EXPECT_DOUBLE_EQ(first.y(), 150);
    const QPointF second = DiagramRenderer::placeEdgeLabel(route, u"label"_qs, {}, placed, 500, 500);
    EXPECT_DOUBLE_EQ(second.x(), 100 - 6 - half.width());
    // An obstacle on the right pushes the first label left too.
    placed.clear();
    const QPointF blocked = DiagramRenderer::placeEdgeLabel(route, u"label"_qs, {QRectF(105, 120, 80, 60)},
                                                            placed, 500, 500);
    EXPECT_LT(blocked.x(), 100);
}
