#include "Vostrel/ui/design/appearancedefaults.h"
#include "Vostrel/ui/design/droptargetborder.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(AppearanceDefaults, NotchIslandDefaultsOnAndModeIsText)
{
    QTemporaryDir dir;
    Platform::Settings settings(dir.filePath(QStringLiteral("settings.json")));
    EXPECT_TRUE(AppearanceDefaults::usesNotchIsland(settings));
    settings.setValue(QStringLiteral("usesNotchIsland"), QStringLiteral("no"));
    EXPECT_TRUE(AppearanceDefaults::usesNotchIsland(settings)); // not a Bool
    settings.setValue(QStringLiteral("usesNotchIsland"), false);
    EXPECT_FALSE(AppearanceDefaults::usesNotchIsland(settings));
    EXPECT_FALSE(AppearanceDefaults::appearanceMode(settings));
    settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark"));
    EXPECT_EQ(AppearanceDefaults::appearanceMode(settings), QStringLiteral("dark"));
    settings.setValue(QStringLiteral("appearanceMode"), 3);
    EXPECT_FALSE(AppearanceDefaults::appearanceMode(settings));
}

TEST(DropTargetBorder, InvisibleUntilTargetedAndNeverTakesThePointer)
{
    QWidget zone;
    zone.resize(100, 60);
    auto *border = new DropTargetBorder(8, &zone);
    border->setGeometry(zone.rect());
    EXPECT_TRUE(border->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage idle = border->grab().toImage();
    border->setTargeted(true);
    const QImage targeted = border->grab().toImage();
    EXPECT_NE(idle, targeted);
    EXPECT_EQ(border->outlineRect(), QRectF(0.75, 0.75, 98.5, 58.5));
    // The outline's middle line is the accent colour; the centre is untouched.
    EXPECT_EQ(targeted.pixel(50, 30), idle.pixel(50, 30));
    EXPECT_NE(targeted.pixel(50, 0), idle.pixel(50, 0));
}
