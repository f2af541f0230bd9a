#include "MermaidRender/diagramrenderer.h"
#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace MermaidRender;
using ZuvedovIdovev::DiagramColor;
using ZuvedovIdovev::RenderScene;

namespace {

const DiagramColor red(1, 0, 0, 1);
const DiagramColor black(0, 0, 0, 1);

RenderScene sceneWith(RenderScene::Element element)
{
    RenderScene scene;
    scene.size = QSizeF(200, 200);
    scene.background = DiagramColor(1, 1, 1, 1);
    scene.elements.append(std::move(element));
    return scene;
}

// The bounding box of pure-red plate pixels.
QRect plateBox(const RenderScene &scene)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
    DiagramRenderer::paintScene(scene, painter);
    painter.end();
    QRect box;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Plates turn with their text and grow with its lines, so they cover what they back.
TEST(ScenePainter, TextPlatesFollowRotationAndLines)
{
    RenderScene::Text text{u"A long label"_qs, QPointF(100, 100), 12, RenderScene::FontWeight::regular,
                           black, red, 0};
    const QRect flat = plateBox(sceneWith(text));
    ASSERT_FALSE(flat.isEmpty());
    EXPECT_GT(flat.width(), 3 * flat.height());

    text.rotation = -M_PI / 2;
    const QRect turned = plateBox(sceneWith(text));
    EXPECT_GT(turned.height(), 3 * turned.width());
    EXPECT_NEAR(turned.height(), flat.width(), 2);

    text.rotation = 0;
    text.string = u"A long label\nand a second line"_qs;
    const QRect twoLines = plateBox(sceneWith(text));
    EXPECT_NEAR(twoLines.height(), 2 * (flat.height() - 6) + 6, 3);

    DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
    text.string = u"A long label"_qs;
    text.rotation = -M_PI / 2;
    const QRectF bounds = DiagramRenderer::sceneBounds(sceneWith(text));
    EXPECT_NEAR(bounds.height(), turned.height(), 2);
}

TEST(ScenePainter, StrokesAreButtCappedAndDashedInPoints)
{
    RenderScene::Polyline line{{QPointF(20, 50), QPointF(120, 50)}, {black, 4, true}, false, false};
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::paintScene(sceneWith(line), painter);
    painter.end();
    EXPECT_EQ(qGray(image.pixel(19, 50)), 255); // butt cap: nothing before the start
    EXPECT_LT(qGray(image.pixel(21, 50)), 128);
    EXPECT_EQ(qGray(image.pixel(25, 50)), 255); // 4 on, then 3 off, whatever the width
    EXPECT_LT(qGray(image.pixel(28, 50)), 128);
}

TEST(ScenePainter, OutOfRangeNumbersDrawNothingAndNeverCrash)
{
    RenderScene scene;
    scene.size = QSizeF(50, 50);
    scene.elements.append(RenderScene::Text{u"x"_qs, QPointF(qInf(), qQNaN()), qInf(),
                                            RenderScene::FontWeight::regular, black, red, qQNaN()});
    scene.elements.append(RenderScene::Shape{RenderScene::RoundedRect{QRectF(0, 0, 1e300, qQNaN()), qInf()},
                                             red, RenderScene::Stroke{black, qQNaN(), false}});
    scene.elements.append(RenderScene::Polyline{{QPointF(qQNaN(), 0), QPointF(1e308, 1e308)},
                                                {black, 1, true}, true, true});
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramRenderer::paintScene(scene, painter);
    painter.end();
    const QRectF bounds = DiagramRenderer::sceneBounds(scene);
    // Values that are not numbers or beyond what a path holds add no geometry to the frame.
    EXPECT_LE(bounds.width(), 2);
    EXPECT_LE(bounds.height(), 2);
}
