#include "MermaidRender/diagramrenderer.h"

#include <gtest/gtest.h>

using namespace MermaidRender;

TEST(ImageFrame, RoutesOutsideTheLayoutWidenTheFrame)
{
    EXPECT_EQ(DiagramRenderer::routeBounds({{{-5, 50}}}, 200, 100), QRectF(-15, 0, 215, 100));
    const auto frame = DiagramRenderer::imageFrame({{{-30, 50}, {100, 50}}}, 200, 100);
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->offset.x(), 46);
    EXPECT_DOUBLE_EQ(frame->size.width(), 240 + 12);
    const auto inside = DiagramRenderer::imageFrame({{{20, 20}, {180, 80}}}, 200, 100);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->size, QSizeF(212, 112));
    EXPECT_EQ(inside->offset, QPointF(6, 6));
}

TEST(ImageFrame, RefusesLayoutsOfFourThousandPoints)
{
    const struct
    {
        double w, h;
        bool ok;
    } cases[] = {{4000, 10, false}, {3999.5, 10, true}, {10, 4000, false}, {0, 10, false},
                 {-5, 10, false}, {qQNaN(), 10, false}, {qInf(), 10, false}};
    for (const auto &c : cases)
        EXPECT_EQ(DiagramRenderer::imageFrame({}, c.w, c.h).has_value(), c.ok) << c.w << "x" << c.h;
    EXPECT_FALSE(DiagramRenderer::imageFrame({{{3995, 5}}}, 3990, 10));
}

// Drawings that paint past their layout's size (a label plate or a title wider than the layout)
// are not clipped: the frame takes in everything drawn.
TEST(ImageFrame, CoversEverythingTheDrawingPaints)
{
    const auto frame = DiagramRenderer::imageFrame({}, 100, 50, QRectF(-20, -8, 150, 40));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSizeF(150 + 12, 58 + 12));
    EXPECT_EQ(frame->offset, QPointF(26, 14));
    EXPECT_FALSE(DiagramRenderer::imageFrame({}, 100, 50, QRectF(0, 0, 4100, 10)));
}
