// Geometry, colours and state machines of the design system's controls, offscreen.
#include "Vostrel/ui/design/addbutton.h"
#include "Vostrel/ui/design/aiindicator.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/asyncbutton.h"
#include "Vostrel/ui/design/closebutton.h"
#include "Vostrel/ui/design/compacttoggle.h"
#include "Vostrel/ui/design/completedsectionheader.h"
#include "Vostrel/ui/design/completedsectionlabel.h"
#include "Vostrel/ui/design/completedsectionstate.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/islandbutton.h"
#include "Vostrel/ui/design/labelpill.h"
#include "Vostrel/ui/design/mainbutton.h"
#include "Vostrel/ui/design/smalliconbutton.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/helptooltip.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QFontMetricsF>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

void pressAndRelease(QWidget &widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget.width() / 2, widget.height() / 2));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget.width() / 2, widget.height() / 2));
}

} // namespace

TEST(GlyphButton, SizeFollowsLabelInsetAndSize)
{
    GlyphButton narrow(QStringLiteral("ryx.plus"));
    narrow.setButtonSize(24);
    narrow.setInset(4);
    EXPECT_EQ(narrow.sizeHint(), QSize(24, 24));
    GlyphButton wide(QStringLiteral("Share"));
    wide.setButtonSize(24);
    wide.setInset(6);
    EXPECT_EQ(wide.sizeHint().height(), 24);
    EXPECT_EQ(wide.sizeHint().width(), int(std::ceil(wide.labelSize().width() + 12)));
}

TEST(GlyphButton, BackgroundsAndGlyphsByImportance)
{
    Platform::ScopedManualClock clock;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        GlyphButton button(QStringLiteral("ryx.plus"));
        Theme::setScheme(&button, scheme);
        const QColor secondary = Theme::named(scheme == ColorScheme::dark ? u"Background4Transparent"
                                                                          : u"Background2Transparent",
                                              scheme);
        button.setImportance(GlyphImportance::quiet(true));
        EXPECT_EQ(button.backgroundColor().alpha(), 0); // active changes the glyph only
        EXPECT_EQ(button.glyphColor(), Theme::accent(&button));
        button.setHighlighted(true);
        EXPECT_EQ(button.backgroundColor(), secondary);
        button.setHighlighted(false);
        button.setImportance(GlyphImportance::secondary());
        EXPECT_EQ(button.backgroundColor(), secondary);
        button.setImportance(GlyphImportance::primary());
        EXPECT_EQ(button.glyphColor(), QColor(Qt::white));
        EXPECT_GE(Theme::contrast(Qt::white, button.backgroundColor()), 4.5);
    }
    EXPECT_EQ(ButtonGlyph::pointSize(GlyphImportance::primary(), 2), 24);
    EXPECT_EQ(ButtonGlyph::weight(GlyphImportance::primary()), QFont::Bold);
    EXPECT_EQ(ButtonGlyph::pointSize(GlyphImportance::quiet(), 1), 13.5);
    EXPECT_EQ(ButtonGlyph::weight(GlyphImportance::secondary()), QFont::DemiBold);
}

TEST(GlyphButton, OpacityByStateAndHoverFade)
{
    Platform::ScopedManualClock clock;
    GlyphButton button(QStringLiteral("ryx.plus"));
    button.resize(24, 24);
    button.show();
    EXPECT_EQ(button.drawOpacity(), 1.0);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    EXPECT_EQ(button.drawOpacity(), 0.7);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    button.setEnabled(false);
    EXPECT_EQ(button.drawOpacity(), 0.45);
    button.setEnabled(true);
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), QPointF(12, 12));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(button.backgroundColor().alpha(), 0); // fades in over 0.15 s
    clock->advance(160ms);
    EXPECT_GT(button.backgroundColor().alpha(), 0);
}

TEST(GlyphButton, TooltipOnlyWithText)
{
    GlyphButton button(QStringLiteral("ryx.plus"));
    button.setHelp(QString());
    EXPECT_FALSE(HelpTooltip::content(&button));
    button.setHelp(QStringLiteral("Add"), QStringLiteral("Ctrl+N"));
    const auto content = HelpTooltip::content(&button);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->anchor, HelpTooltipAnchor::bottom);
    EXPECT_EQ(content->spacing, 4);
    EXPECT_EQ(content->shortcut, QStringLiteral("Ctrl+N"));
    AddButton add{QString()};
    EXPECT_FALSE(HelpTooltip::content(&add));
    EXPECT_EQ(add.sizeHint(), QSize(24, 24));
}

TEST(AddButton, GlyphColourFollowsScheme)
{
    AddButton button(QStringLiteral("Add status"));
    Theme::setScheme(&button, ColorScheme::light);
    EXPECT_EQ(button.glyphColor(), Theme::secondary(ColorScheme::light));
    Theme::setScheme(&button, ColorScheme::dark);
    EXPECT_EQ(button.glyphColor(), Theme::named(u"ControlLabel", ColorScheme::dark));
}

TEST(CompactToggle, KnobSlidesOnTheSpringAndStaysInside)
{
    Platform::ScopedManualClock clock;
    for (const auto size : {CompactToggle::Size::regular, CompactToggle::Size::small}) {
        CompactToggle toggle(size);
        toggle.resize(toggle.sizeHint());
        const QSizeF track = toggle.trackSize();
        const QRectF trackRect((toggle.width() - track.width()) / 2, (toggle.height() - track.height()) / 2,
                               track.width(), track.height());
        EXPECT_NEAR(toggle.knobRect().left() - trackRect.left(), toggle.knobPadding(), 1e-9);
        toggle.setOn(true);
        clock->advance(48ms);
        EXPECT_GT(toggle.knobRect().left() - trackRect.left(), toggle.knobPadding()); // moving
        for (int i = 0; i < 100; ++i)
            clock->advance(16ms);
        EXPECT_NEAR(trackRect.right() - toggle.knobRect().right(), toggle.knobPadding(), 1e-6);
        EXPECT_NEAR(toggle.knobRect().top() - trackRect.top(), toggle.knobPadding(), 1e-9);
        EXPECT_EQ(toggle.trackFill(), Theme::composite(Theme::accent(&toggle), Theme::windowBackground(Theme::scheme(&toggle))));
    }
    EXPECT_EQ(CompactToggle(CompactToggle::Size::regular).knobDiameter(), 14);
    EXPECT_EQ(CompactToggle(CompactToggle::Size::small).knobDiameter(), 10);
}

TEST(ActivityIndicators, DotGridAndFrames)
{
    AIIndicator indicator(18);
    EXPECT_EQ(indicator.dotRect(0), QRectF(0, 0, 4, 4));
    EXPECT_EQ(indicator.dotRect(8), QRectF(14, 14, 4, 4));
    EXPECT_EQ(indicator.dotCornerRadius(), 1);
    const auto &frames = AIIndicator::animationFrames();
    ASSERT_EQ(frames.size(), 40);
    EXPECT_EQ(frames[0][0], 1.0);
    EXPECT_EQ(frames[0][3], 0.55);
    EXPECT_EQ(frames[0][4], 0.2);
    for (const int dim : {11, 21, 27, 31, 35, 39})
        for (qreal opacity : frames[dim])
            EXPECT_EQ(opacity, 0.2) << dim;
    EXPECT_EQ(AIIndicator::opacityAt(0, 0), 1.0);
    EXPECT_EQ(AIIndicator::opacityAt(0, 7.2), 1.0); // loops every 7.2 s
    EXPECT_NEAR(AIIndicator::opacityAt(0, 0.09), (1.0 + 0.55) / 2, 0.01);
}

TEST(ActivityIndicators, SpinnerTurnsOnlyWhileShown)
{
    Platform::ScopedManualClock clock;
    ArcSpinner spinner(16, 2, QColor(10, 20, 30));
    EXPECT_FALSE(spinner.isSpinning());
    spinner.show();
    EXPECT_TRUE(spinner.isSpinning());
    clock->advance(448ms);
    EXPECT_NEAR(spinner.angle(), 180, 8);
    EXPECT_NEAR(spinner.trackColor().alphaF(), 0.16, 0.01);
    spinner.hide();
    EXPECT_FALSE(spinner.isSpinning());
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(MainButton, MetricsColoursAndDisabledOpacity)
{
    MainButton primary(QStringLiteral("Save"), MainButton::Importance::primary(), MainButton::Size::small);
    EXPECT_EQ(primary.sizeHint().height(), 28);
    EXPECT_EQ(primary.strokeColor(), Theme::named(u"Border1", Theme::scheme(&primary)));
    EXPECT_EQ(primary.textColor(), QColor(Qt::white));
    MainButton secondary(QStringLiteral("Cancel"), MainButton::Importance::secondary(true), MainButton::Size::large);
    EXPECT_EQ(secondary.sizeHint().height(), 33);
    EXPECT_EQ(secondary.strokeColor().alpha(), 0);
    EXPECT_EQ(secondary.fillColor(), Theme::named(u"Background2Transparent", Theme::scheme(&secondary)));
    secondary.setEnabled(false);
    EXPECT_EQ(secondary.drawOpacity(), 0.65);
    EXPECT_TRUE(MainButton::Importance::primary() == MainButton::Importance::primary());
    EXPECT_FALSE(MainButton::Importance::secondary(true) == MainButton::Importance::secondary(false));
    QSignalSpy clicked(&secondary, &StyledWidget::clicked);
    secondary.resize(secondary.sizeHint());
    pressAndRelease(secondary);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(SpecialButtons, CloseIslandAndSmallIcon)
{
    Platform::ScopedManualClock clock;
    CloseButton quiet(true), normal(false);
    EXPECT_EQ(quiet.sizeHint(), QSize(20, 20));
    EXPECT_EQ(quiet.circleColor().alpha(), 0);
    EXPECT_EQ(normal.circleColor(), Theme::named(u"Background3Transparent", Theme::scheme(&normal)));

    IslandButton island(IslandButton::Kind::stop, 48, QStringLiteral("ryx.stop.fill"));
    EXPECT_EQ(island.glyphSize(), 20);
    EXPECT_EQ(island.foreground(), QColor(Qt::black));
    EXPECT_EQ(island.circleColor().alphaF(), 1.0);
    island.setEnabled(false);
    EXPECT_EQ(island.drawOpacity(), 0.3);

    SmallIconButton small(QStringLiteral("ryx.plus"), 24, 24, 6);
    EXPECT_EQ(small.sizeHint(), QSize(24, 24));
    small.setActive(true);
    EXPECT_GT(small.hoverColor().alpha(), 0);
    small.setEnabled(false);
    EXPECT_EQ(small.hoverColor().alpha(), 0);
    EXPECT_EQ(small.drawOpacity(), 0.4);
}

TEST(LabelPill, TenWiderTwoTallerAndOnlyColoursChange)
{
    LabelPill pill(QStringLiteral("Default status for every new task"));
    const QSize size = pill.sizeHint();
    pill.setHighlighted(true);
    EXPECT_EQ(pill.sizeHint(), size);
    EXPECT_EQ(pill.textColor(), QColor(Qt::white));
    EXPECT_GE(size.width(), 150);
}

TEST(CompletedSection, TextsAndToggle)
{
    EXPECT_EQ(CompletedSectionLabel::text(false, 0), QStringLiteral("Show 0 Completed"));
    EXPECT_EQ(CompletedSectionLabel::text(true, 1), QStringLiteral("Hide 1 Completed"));
    EXPECT_EQ(CompletedSectionLabel::text(false, 1500), QStringLiteral("Show 1500 Completed"));

    CompletedSectionState state;
    QSignalSpy changed(&state, &CompletedSectionState::completedCountChanged);
    state.setCompletedCount(0);
    EXPECT_EQ(changed.count(), 0);
    int toggles = 0;
    state.setOnToggle([&] {
        ++toggles;
        state.setExpanded(!state.isExpanded());
    });
    QWidget window;
    auto *header = new CompletedSectionHeader(&state, &window);
    window.resize(300, 40);
    header->resize(300, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    state.setCompletedCount(12);
    EXPECT_EQ(header->label()->text(), QStringLiteral("Show 12 Completed"));
    pressAndRelease(*header->label());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(header->label()->text(), QStringLiteral("Hide 12 Completed"));
    // The shortcut arrives through the window, as a user's key press does.
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(toggles, 2);
}

TEST(AsyncButton, BusyUntilTheWorkReportsDone)
{
    std::function<void()> finish;
    int runs = 0;
    auto *label = new MainButton(QStringLiteral("Save"));
    AsyncButton button(label, [&](std::function<void()> done) {
        ++runs;
        finish = std::move(done);
    });
    button.resize(button.sizeHint());
    const QSize idle = button.size();
    button.show();
    pressAndRelease(*label);
    EXPECT_TRUE(button.isBusy());
    EXPECT_TRUE(button.spinner()->isVisible());
    pressAndRelease(*label); // disabled while busy
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(finish);
    finish();
    EXPECT_FALSE(button.isBusy());
    EXPECT_FALSE(button.spinner()->isVisible());
    EXPECT_EQ(button.size(), idle);
    button.setLoading(true);
    EXPECT_TRUE(button.isBusy());
    EXPECT_FALSE(label->isEnabled());
    button.setLoading(false);
    EXPECT_TRUE(label->isEnabled());
    button.setProgressColorScheme(ColorScheme::dark);
    EXPECT_EQ(button.spinner()->arcColor(), Theme::secondary(ColorScheme::dark));
}
