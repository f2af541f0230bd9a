#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/design/qrcodecard.h"
#include "Vostrel/ui/design/qrcodeimage.h"
#include "Vostrel/ui/design/segmentedcontrol.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/helptooltip.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

QList<SegmentedTab> threeTabs()
{
    return {{1, QStringLiteral("List"), Icon::symbol(QStringLiteral("ryx.checklist.fill"))},
            {2, QStringLiteral("Board"), std::nullopt},
            {3, QStringLiteral("Gallery"), Icon::symbol(QStringLiteral("ryx.camera.fill"))}};
}

} // namespace

TEST(SegmentedControl, SeparatorsHideNextToTheSelection)
{
    SegmentedControl control(threeTabs(), 2, {});
    control.resize(300, 31);
    EXPECT_FALSE(control.separatorVisible(0));
    EXPECT_FALSE(control.separatorVisible(1));
    control.setSelectedId(1);
    EXPECT_FALSE(control.separatorVisible(0));
    EXPECT_TRUE(control.separatorVisible(1));
    EXPECT_NEAR(control.tabRect(1).width(), (300 - 4) / 3.0, 1e-9); // rectangle tabs share the width
}

TEST(SegmentedControl, IndicatorStartsInPlaceThenSlides)
{
    Platform::ScopedManualClock clock;
    QWidget window;
    auto *control = new SegmentedControl(threeTabs(), 1, {}, &window);
    control->setGeometry(0, 0, 300, 31);
    window.resize(300, 31);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(control->indicatorRect(), control->tabRect(0)); // first display: no slide
    QSignalSpy changed(control, &SegmentedControl::selectedIdChanged);
    QTest::mouseClick(control->tabWidget(2), Qt::LeftButton);
    EXPECT_EQ(control->selectedId(), QVariant(3));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control->tabTextColor(2), Theme::primary(Theme::scheme(control)));
    clock->advance(48ms);
    EXPECT_GT(control->indicatorRect().left(), control->tabRect(0).left());
    EXPECT_LT(control->indicatorRect().left(), control->tabRect(2).left());
    for (int i = 0; i < 60; ++i)
        clock->advance(16ms);
    EXPECT_NEAR(control->indicatorRect().left(), control->tabRect(2).left(), 1e-3);

    // Alt+2 through the window selects the second tab.
    QTest::keyClick(window.windowHandle(), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(control->selectedId(), QVariant(2));
}

TEST(SegmentedControl, CapsuleStyleAndHiddenTitles)
{
    SegmentedControl::Options options;
    options.style = SegmentedControlStyle::capsule;
    options.showsTitles = false;
    options.showsTrack = false;
    SegmentedControl control(threeTabs(), 1, options);
    control.resize(control.sizeHint());
    EXPECT_FALSE(control.separatorVisible(0));
    EXPECT_EQ(control.tabRect(0).top(), 0); // no track, no padding
    EXPECT_NEAR(control.indicatorRect().height(), 31 - 10, 1e-9);
    EXPECT_EQ(control.tabTextColor(1), Theme::label(Theme::Label::tertiary, Theme::scheme(&control)));
    const auto tooltip = HelpTooltip::content(control.tabWidget(0));
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->text, QStringLiteral("List"));
    EXPECT_EQ(SegmentedControl::shortcutFor(2), QKeySequence(Qt::ALT | Qt::Key_3));
}

TEST(IconSize, MetricsAndEquality)
{
    const auto fixed = IconSize::fixed(20).metrics();
    EXPECT_EQ(fixed.side, 20);
    EXPECT_NEAR(AppFont::logicalPixels(fixed.emojiFont), 18.5, 1e-9);
    EXPECT_EQ(fixed.cornerRadius, 3);
    const auto large = IconSize::large().metrics();
    EXPECT_EQ(large.side, 30);
    EXPECT_NEAR(AppFont::logicalPixels(large.emojiFont), 31, 1e-9);
    EXPECT_EQ(large.cornerRadius, 8);
    EXPECT_TRUE(IconSize::fixed(12) == IconSize::fixed(12));
    EXPECT_FALSE(IconSize::fixed(12) == IconSize::extraSmall());
    EXPECT_FALSE(IconSize::fixed(12) == IconSize::fixed(12.5));
}

TEST(IconView, SquaresChildrenAndPaintedCases)
{
    IconView empty(std::nullopt, IconSize::medium());
    EXPECT_EQ(empty.sizeHint(), QSize(18, 18));
    IconView completion(Icon::completion(StatusCategory::done), IconSize::small());
    ASSERT_NE(completion.contentView(), nullptr);
    EXPECT_TRUE(completion.contentView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    IconView dot(Icon::circle(), IconSize::medium());
    dot.setForeground(Qt::black);
    dot.resize(18, 18);
    const QImage image = dot.grab().toImage();
    EXPECT_EQ(qGray(image.pixel(9, 9)), 0);   // the 9.9-point dot covers the centre
    EXPECT_GT(qGray(image.pixel(2, 9)), 128); // and leaves the edge clear
    IconView url(Icon::imageURL(QStringLiteral("not a url")), IconSize::large());
    EXPECT_NE(url.contentView(), nullptr);
}

TEST(QRCodeCard, EncodesAndLinks)
{
    const QImage code = QRCodeImage::encode(QStringLiteral("https://vostrel.app/download"));
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    EXPECT_EQ(code.pixel(0, 0), qRgb(0, 0, 0)); // finder pattern corner
    EXPECT_EQ(QRCodeCard::linkTitle(QStringLiteral("https://vostrel.app/x?u=https://a")),
              QStringLiteral("vostrel.app/x?u=a"));
    EXPECT_EQ(QRCodeCard::linkTitle(QStringLiteral("http://vostrel.app")), QStringLiteral("http://vostrel.app"));
    QRCodeCard card(QStringLiteral("not a url at all"), 30);
    int opened = 0;
    card.setOpener([&](const QUrl &) { return ++opened > 0; });
    card.openLink();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(card.codeImage()->image().isNull());
    QRCodeCard good(QStringLiteral("https://vostrel.app/download"), 30);
    good.setOpener([&](const QUrl &url) { return url.host() == QStringLiteral("vostrel.app") && ++opened; });
    good.openLink();
    EXPECT_EQ(opened, 1);
}
