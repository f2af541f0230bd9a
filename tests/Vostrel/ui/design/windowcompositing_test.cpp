// Whether windows are composited, and the shape an opaque rounded window is cut to.
#include "Vostrel/ui/design/scopedcompositing.h"
#include "Vostrel/ui/design/windowcompositing.h"

#include <QtCore/QRectF>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(WindowCompositing, AGivenAnswerStandsInForTheWindowSystemsUntilTaken)
{
    // The suite runs offscreen, where translucent pixels are blended by the platform itself.
    ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
    EXPECT_TRUE(WindowCompositing::isActive());
    EXPECT_FALSE(WindowCompositing::x11CompositorRunning()); // not on X11: nothing to ask
    {
        ScopedCompositing none(false);
        EXPECT_FALSE(WindowCompositing::isActive());
        ScopedCompositing some(true);
        EXPECT_TRUE(WindowCompositing::isActive());
    }
    EXPECT_TRUE(WindowCompositing::isActive());
}

TEST(WindowCompositing, RoundedRegionCoversThePixelsInsideTheRoundedRectangle)
{
    const QRegion shape = WindowCompositing::roundedRegion(QRectF(10, 20, 100, 50), 9);
    EXPECT_EQ(shape.boundingRect(), QRect(10, 20, 100, 50));
    struct Case
    {
        QPoint pixel;
        bool inside;
    };
    const Case cases[] = {
        {{60, 45}, true},   // centre
        {{10, 45}, true},   // left edge, mid height
        {{109, 45}, true},  // right edge
        {{60, 20}, true},   // top edge, mid width
        {{60, 69}, true},   // bottom edge
        {{19, 20}, true},   // where the top edge starts, past the corner's arc
        {{10, 20}, false},  // corners
        {{109, 20}, false},
        {{10, 69}, false},
        {{109, 69}, false},
        {{12, 22}, false},  // inside the corner square, outside the arc
        {{13, 23}, true},   // inside the arc (its centre is (19, 29), radius 9)
        {{9, 45}, false},   // just outside
        {{110, 45}, false},
        {{60, 19}, false},
        {{60, 70}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape.contains(c.pixel), c.inside) << c.pixel.x() << "," << c.pixel.y();
    // Symmetric: the corner rows cut the same number of pixels on each side.
    for (int y = 20; y < 70; ++y) {
        const QRect row = (shape & QRect(0, y, 200, 1)).boundingRect();
        EXPECT_EQ(row.left() - 10, 109 - row.right()) << y;
        EXPECT_EQ(row, (shape & QRect(0, 89 - y, 200, 1)).boundingRect().translated(0, y - (89 - y))) << y;
    }
    // A fractional rectangle (a card drawn scaled) takes the pixels whose centres it covers.
    EXPECT_EQ(WindowCompositing::roundedRegion(QRectF(0.4, 0.6, 10.2, 9.8), 0).boundingRect(), QRect(0, 1, 11, 9));
    // No area, no shape; a radius beyond half the side is a capsule.
    EXPECT_TRUE(WindowCompositing::roundedRegion(QRectF(0, 0, 0, 40), 5).isEmpty());
    const QRegion capsule = WindowCompositing::roundedRegion(QRectF(0, 0, 40, 10), 50);
    EXPECT_TRUE(capsule.contains(QPoint(0, 5)));
    EXPECT_FALSE(capsule.contains(QPoint(0, 0)));
}
