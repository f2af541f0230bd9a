#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/completionbuttonshape.h"
#include "Vostrel/values/theme.h"
#include "platform/clock.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Vostrel;
using namespace std::chrono_literals;

TEST(CompletionButton, LengthsScaleFromSeventeen)
{
    CompletionButton button(StatusCategory::notStarted, 34);
    EXPECT_DOUBLE_EQ(button.ringWidth(), 4);
    EXPECT_DOUBLE_EQ(button.innerSquareSide(), 11.7);
    EXPECT_DOUBLE_EQ(button.innerSquareRadius(), 5);
    const QPainterPath path = CompletionButtonShape(0, false).path(QRectF(0, 0, 34, 34));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 34, 34));
}

TEST(CompletionButton, TailBulgesAndRetractsWithProgress)
{
    const QRectF r(0, 0, 17, 17);
    EXPECT_EQ(CompletionButtonShape(0.5, false).bulge(), 0);
    EXPECT_NEAR(CompletionButtonShape(std::pow(0.5, 1 / 0.6), true).bulge(), 1, 1e-9);
    EXPECT_NEAR(CompletionButtonShape(1.2, true).bulge(), 0, 1e-9); // an overshooting spring
    const QRectF bulged = CompletionButtonShape(std::pow(0.5, 1 / 0.6), true).path(r).boundingRect();
    EXPECT_NEAR(bulged.right(), 17 + 0.28 * 17, 1e-9);
    const auto inset = CompletionButtonShape(0, true).inset(1).inset(0.5);
    EXPECT_EQ(inset.insetAmount(), 1.5);
    EXPECT_EQ(inset.path(r).boundingRect(), QRectF(1.5, 1.5, 14, 14));
}

TEST(CompletionButton, OpenStepsRevealWithoutBounce)
{
    Platform::ScopedManualClock clock;
    CompletionButton button(StatusCategory::notStarted, 17);
    EXPECT_EQ(button.revealedWidth(), 0);
    button.setStatusCategory(StatusCategory::active);
    EXPECT_FALSE(button.isBouncing());
    for (int i = 0; i < 40; ++i)
        clock->advance(16ms);
    EXPECT_NEAR(button.revealedWidth(), 0.65 * button.innerSquareSide(), 1e-6);
    button.setStatusCategory(StatusCategory::review);
    for (int i = 0; i < 40; ++i)
        clock->advance(16ms);
    EXPECT_NEAR(button.revealedWidth(), button.innerSquareSide(), 1e-6);
}

TEST(CompletionButton, ClosingBouncesTracesTheMarkAndGrowsTheTail)
{
    Platform::ScopedManualClock clock;
    CompletionButton button(StatusCategory::active, 17, true);
    button.setStatusCategory(StatusCategory::done);
    EXPECT_TRUE(button.isBouncing());
    clock->advance(48ms);
    EXPECT_EQ(button.markProgress(), 0); // the mark waits 0.05 s
    qreal peak = 0;
    for (int i = 0; i < 12; ++i) {
        clock->advance(16ms);
        peak = std::max(peak, button.bounceAmount());
    }
    EXPECT_NEAR(peak, 0.3, 0.03);
    EXPECT_GT(button.tailProgress(), 0);
    for (int i = 0; i < 100; ++i)
        clock->advance(16ms);
    EXPECT_FALSE(button.isBouncing());
    EXPECT_EQ(button.bounceAmount(), 0);
    EXPECT_EQ(button.markProgress(), 1);
    EXPECT_EQ(button.closedness(), 1);

    // Done to cancelled keeps closed: nothing animates.
    button.setStatusCategory(StatusCategory::cancelled);
    EXPECT_FALSE(button.isBouncing());
    // Reopening shows no tail but still bounces.
    button.setStatusCategory(StatusCategory::notStarted);
    EXPECT_EQ(button.tailProgress(), 0);
    EXPECT_TRUE(button.isBouncing());
}

TEST(CompletionButton, ShownClosedDoesNotBounceAndClicksInsideTheCircle)
{
    CompletionButton button(StatusCategory::done, 20);
    EXPECT_FALSE(button.isBouncing());
    button.resize(20, 20);
    button.show();
    QSignalSpy clicked(&button, &StyledWidget::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); // corner: outside
    EXPECT_EQ(clicked.count(), 1);
    button.setInert(true);
    EXPECT_TRUE(button.testAttribute(Qt::WA_TransparentForMouseEvents));
}

namespace {

// The button as a 2x frame paints it, on a transparent image.
QImage renderAt2x(CompletionButton &button)
{
    QImage image(button.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    button.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(CompletionButton, ARestingButtonPaintsItsCurrentLookEvenWhenCopied)
{
    Platform::ScopedManualClock clock;
    const auto settle = [&clock] {
        for (int i = 0; i < 120; ++i)
            clock->advance(16ms);
    };
    const auto fresh = [](StatusCategory category, ColorScheme scheme) {
        QPixmapCache::clear();
        CompletionButton reference(category, 20);
        reference.resize(24, 24);
        Theme::setScheme(&reference, scheme);
        return renderAt2x(reference);
    };

    CompletionButton button(StatusCategory::notStarted, 20);
    button.resize(24, 24);
    Theme::setScheme(&button, ColorScheme::light);
    const QImage open = renderAt2x(button);
    EXPECT_EQ(renderAt2x(button), open); // the second frame comes from the copy
    // Open: nothing inside the ring; done: the disc is filled there.
    const QPoint inside(24, 14); // (12, 7) in points: inside the ring, clear of the mark
    EXPECT_EQ(qAlpha(open.pixel(inside)), 0);

    button.setStatusCategory(StatusCategory::done);
    settle();
    const QImage done = renderAt2x(button);
    EXPECT_GT(qAlpha(done.pixel(inside)), 200);
    EXPECT_EQ(done, fresh(StatusCategory::done, ColorScheme::light));

    // The ring's colour follows the scheme: a light picture in the cache is not reused.
    const QImage darkOpen = fresh(StatusCategory::notStarted, ColorScheme::dark);
    ASSERT_NE(darkOpen, fresh(StatusCategory::notStarted, ColorScheme::light));
    CompletionButton ring(StatusCategory::notStarted, 20);
    ring.resize(24, 24);
    Theme::setScheme(&ring, ColorScheme::light);
    renderAt2x(ring);
    Theme::setScheme(&ring, ColorScheme::dark);
    EXPECT_EQ(renderAt2x(ring), darkOpen);
}
