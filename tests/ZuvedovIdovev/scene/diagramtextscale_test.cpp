#include "ZuvedovIdovev/layout/layouthelpers.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace ZuvedovIdovev;

TEST(DiagramTextScale, UnboundIsOneAndBindingsNest)
{
    EXPECT_EQ(DiagramTextScale::current(), 1.0);
    EXPECT_EQ(effectiveTextScale(), 1.0);
    EXPECT_EQ(scaledTextSize(12.5), 12.5);
    {
        DiagramTextScale::Binding outer(1.5);
        EXPECT_EQ(effectiveTextScale(), 1.5);
        EXPECT_EQ(DiagramLayoutEngine::titleCenterY(), 21);
        DiagramTextScale::withValue(0.5, [] {
            EXPECT_EQ(DiagramTextScale::current(), 0.5);
            EXPECT_EQ(effectiveTextScale(), 1.0); // never shrinks below base size
        });
        DiagramTextScale::withValue(std::numeric_limits<double>::quiet_NaN(),
                                    [] { EXPECT_EQ(effectiveTextScale(), 1.0); });
        EXPECT_EQ(effectiveTextScale(), 1.5);
        // Another thread's work does not see this binding.
        double seen = 0;
        std::thread([&seen] { seen = DiagramTextScale::current(); }).join();
        EXPECT_EQ(seen, 1.0);
    }
    EXPECT_EQ(DiagramTextScale::current(), 1.0);
    EXPECT_EQ(DiagramLayoutEngine::titleCenterY(), 14);
}

TEST(TextMeasure, SanitizedMeasureRepairsBadExtents)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto bad = sanitizedMeasure([nan](const QString &text, double) {
        if (text == u"nan")
            return QSizeF(nan, 4);
        if (text == u"neg")
            return QSizeF(-3, -1);
        return QSizeF(std::numeric_limits<double>::infinity(), 7);
    });
    EXPECT_EQ(bad(QStringLiteral("nan"), 12), QSizeF(0, 4));
    EXPECT_EQ(bad(QStringLiteral("neg"), 12), QSizeF(0, 0));
    EXPECT_EQ(bad(QStringLiteral("inf"), 12), QSizeF(0, 7));
    EXPECT_EQ(sanitizedMeasure({})(QStringLiteral("x"), 12), QSizeF(0, 0));
    const TextMeasure width = [](const QString &, double size) { return QSizeF(size, 1); };
    EXPECT_EQ(scaledMeasure(width, QStringLiteral("x"), 10, 1.5), QSizeF(15, 1));
}

TEST(LayoutHelpers, FrameCenterAndRowObstacle)
{
    using namespace DiagramLayoutEngine;
    const QHash<QString, QRectF> frames{{QStringLiteral("A"), QRectF(0, 0, 10, 20)}};
    EXPECT_EQ(frameCenter(QStringLiteral("A"), frames), QPointF(5, 10));
    EXPECT_FALSE(frameCenter(QStringLiteral("B"), frames));

    RowRun run{{"S", "M", "T"}, {"§d"}, QRectF(0, 0, 20, 20), 200, 20};
    const QRectF inRow(100, 0.5, 20, 20);
    EXPECT_TRUE(isRowObstacle(QStringLiteral("X"), inRow, run));
    EXPECT_FALSE(isRowObstacle(QStringLiteral("S"), inRow, run));
    EXPECT_FALSE(isRowObstacle(QStringLiteral("T"), inRow, run));
    EXPECT_FALSE(isRowObstacle(QStringLiteral("§d"), inRow, run));
    EXPECT_FALSE(isRowObstacle(QStringLiteral("X"), QRectF(100, 1, 20, 20), run)); // off the row
    EXPECT_FALSE(isRowObstacle(QStringLiteral("X"), QRectF(0, 0, 22, 20), run));   // overlaps 2
    EXPECT_TRUE(isRowObstacle(QStringLiteral("X"), QRectF(0, 0, 22.5, 20), run));
}
