#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"
#include "Vostrel/ui/sidebar/sidebarusagepopover.h"

#include <QtCore/QTimeZone>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

TEST(SidebarUsageTest, RepliesAreDecodedCheckedAndTurnedIntoExactPercentages)
{
    const auto decoded = AgentAllowance::fromJson(R"({"limit": 100, "remaining": 29, "resetsAt": 0, "extra": "x"})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->isUsable());
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const UsageMeter meter = UsageMeter::allowance(*decoded, std::nullopt, locale, QTimeZone::utc());
    EXPECT_EQ(meter.summary, u"29% remaining"); // 29 / 100 × 100 would be 28.999...
    EXPECT_EQ(meter.value, 29.0);
    ASSERT_TRUE(meter.footnote);
    EXPECT_EQ(*meter.footnote, u"Resets " + locale.toString(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()),
                                                             QLocale::ShortFormat));

    struct Case
    {
        double remaining;
        QString summary;
        double value;
    };
    for (const Case &c : {Case{100, u"100% remaining"_qs, 100}, Case{0, u"0% remaining"_qs, 0},
                          Case{33.3, u"33% remaining"_qs, 33.3}, Case{57, u"57% remaining"_qs, 57}}) {
        const UsageMeter m = UsageMeter::allowance(AgentAllowance{100, c.remaining, 0}, std::nullopt, locale,
                                                   QTimeZone::utc());
        EXPECT_EQ(m.summary, c.summary) << c.remaining;
        EXPECT_DOUBLE_EQ(m.value.value_or(-1), c.value) << c.remaining;
    }
    EXPECT_EQ(UsageMeter::remainingText(120), u"100% remaining");
    EXPECT_EQ(UsageMeter::remainingText(-5), u"0% remaining");
    EXPECT_EQ(UsageMeter::remainingText(std::nan("")), u"0% remaining");

    for (const AgentAllowance &bad : {AgentAllowance{0, 0, 0}, AgentAllowance{100, -1, 0}, AgentAllowance{100, 101, 0}})
        EXPECT_FALSE(bad.isUsable()) << bad.limit << " " << bad.remaining;
    const auto missing = AgentAllowance::fromJson(R"({"limit": 100, "resetsAt": 0})");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().contains(u"remaining"));
    EXPECT_FALSE(AgentAllowance::fromJson("not json").has_value());
    EXPECT_FALSE(AgentAllowance::fromJson(R"({"limit": "100", "remaining": 1, "resetsAt": 0})").has_value());

    const UsageMeter failed = UsageMeter::allowance(std::nullopt, std::nullopt, locale, QTimeZone::utc());
    EXPECT_EQ(failed.summary, u"Usage unavailable. Reopen to retry.");
    EXPECT_FALSE(failed.value);
    EXPECT_FALSE(failed.footnote);
}

TEST(SidebarUsageTest, PopoverShowsBackendTextsAsPlainTextAndAsksToSignIn)
{
    QWidget host;
    auto *popover = new SidebarUsagePopover(nullptr, &host);
    popover->reload();
    EXPECT_FALSE(popover->isLoading());
    auto *summary = popover->findChild<QLabel *>(QStringLiteral("usageSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), u"Sign in to view your usage.");
    EXPECT_FALSE(popover->findChild<QProgressBar *>(QStringLiteral("usageBar")));

    popover->finish(std::nullopt, QStringLiteral("<b>Quota</b> & more"));
    summary = popover->findChild<QLabel *>(QStringLiteral("usageSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    EXPECT_EQ(summary->text(), u"<b>Quota</b> & more");

    popover->finish(AgentAllowance{200, 50, 0}, std::nullopt);
    auto *bar = popover->findChild<QProgressBar *>(QStringLiteral("usageBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 250); // 25.0 % in tenths
    delete popover;
}

TEST(SidebarAccountMenuTest, RowsFollowTheAgentsFeatureAndTheHeaderIsTheEmail)
{
    const auto titles = [](bool agents) {
        QStringList titles;
        for (const auto &row : SidebarAccountMenu::rows(agents))
            titles.append(row.title);
        return titles;
    };
    EXPECT_EQ(titles(false), (QStringList{u"Settings"_qs, u"Shortcuts"_qs, u"Feedback"_qs, u"What's New"_qs}));
    EXPECT_EQ(titles(true),
              (QStringList{u"Settings"_qs, u"Shortcuts"_qs, u"Feedback"_qs, u"What's New"_qs, u"Usage"_qs}));
    EXPECT_EQ(SidebarAccountMenu::rows(false).at(3).image, u"ryx.gift.fill");
    EXPECT_EQ(SidebarAccountMenu::rows(true).first().sheet, PresentedSheet::settings(SettingsPage::general));
    EXPECT_EQ(SidebarAccountMenu::rows(false).first().sheet, PresentedSheet::settings(SettingsPage::account));

    std::optional<PresentedSheet> presented;
    int usage = 0;
    int changelog = 0;
    std::unique_ptr<QMenu> menu(SidebarAccountMenu::build(
        nullptr, QStringLiteral("ann@example.com"), true, [&](const PresentedSheet &s) { presented = s; },
        [&] { ++usage; }, [&] { ++changelog; }));
    ASSERT_GE(menu->actions().size(), 6);
    EXPECT_TRUE(menu->actions().first()->isSeparator()); // the section header
    EXPECT_EQ(menu->actions().first()->text(), u"ann@example.com");
    menu->findChild<QAction *>(QStringLiteral("Feedback"))->trigger();
    EXPECT_EQ(presented, PresentedSheet::feedback());
    menu->findChild<QAction *>(QStringLiteral("Usage"))->trigger();
    EXPECT_EQ(usage, 1);
    EXPECT_EQ(changelog, 0);
    menu->findChild<QAction *>(QStringLiteral("What's New"))->trigger();
    EXPECT_EQ(changelog, 1);
    EXPECT_EQ(usage, 1);
    EXPECT_EQ(presented, PresentedSheet::feedback());

    std::unique_ptr<QMenu> signedOut(SidebarAccountMenu::build(nullptr, std::nullopt, false, {}, {}));
    EXPECT_EQ(signedOut->actions().first()->text(), u"Settings");
}

} // namespace
