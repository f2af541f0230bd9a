#include "Vostrel/agents/agentharnesssetup.h"
#include "Vostrel/agents/defaultharness.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/ui/design/segmentedcontrol.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"
#include "Vostrel/ui/sidebar/sidebarusagepopover.h"

#include <QtCore/QDir>
#include <QtCore/QTimeZone>
#include <QtGui/QKeySequence>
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
    EXPECT_EQ(SidebarMenuItem::title(signedOut->actions().first()), u"Settings");
}

TEST(SidebarAccountMenuTest, RowsShowTheirImagesAndShortcutLabels)
{
    const auto keys = [](QKeyCombination combination) {
        return QKeySequence(combination).toString(QKeySequence::NativeText);
    };
    const QList<std::pair<QString, QString>> expected{
        {u"Settings"_qs, keys(Qt::CTRL | Qt::Key_Comma)},
        {u"Shortcuts"_qs, keys(Qt::CTRL | Qt::Key_Period)},
        {u"Feedback"_qs, keys(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {u"What's New"_qs, QString()},
        {u"Usage"_qs, QString()},
    };
    std::unique_ptr<QMenu> menu(SidebarAccountMenu::build(nullptr, std::nullopt, true, {}, {}));
    QList<std::pair<QString, QString>> shown;
    for (const QAction *action : menu->actions()) {
        shown.append({SidebarMenuItem::title(action), SidebarMenuItem::shortcutLabel(action)});
        EXPECT_FALSE(action->icon().isNull()) << SidebarMenuItem::title(action).toStdString();
        EXPECT_TRUE(action->isIconVisibleInMenu()) << SidebarMenuItem::title(action).toStdString();
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(keys(Qt::CTRL | Qt::Key_Comma), u"Ctrl+,");
    // The labels only show the keys; the menu binds none of them.
    for (const QAction *action : menu->actions())
        EXPECT_TRUE(action->shortcut().isEmpty()) << SidebarMenuItem::title(action).toStdString();
}

// The local harnesses' set-up as the settings would show it, without a runtime behind it.
void setPhase(AgentHarnessSetup &setup, AgentHarness harness, AgentHarnessSetup::Phase phase)
{
    setup.run(harness, phase, {});
}

void preferHarness(UserManager &users, std::optional<AgentHarness> harness)
{
    auto profile = std::make_unique<UserProfile>();
    UserPreferences preferences = profile->preferences();
    preferences.preferredHarness = harness;
    profile->setPreferences(preferences);
    users.setProfile(std::move(profile));
}

TEST(SidebarUsageTest, DefaultHarnessIsThePreferredOneElseTheFirstReadyLocalOne)
{
    using Phase = AgentHarnessSetup::Phase;
    UserManager users;
    AgentHarnessSetup setup(nullptr);
    EXPECT_EQ(defaultHarness(nullptr, nullptr), AgentHarness::vostrel);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::vostrel);
    setPhase(setup, AgentHarness::cursor, Phase::ready);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::cursor);
    setPhase(setup, AgentHarness::codex, Phase::updating);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::codex); // codex comes before cursor
    setPhase(setup, AgentHarness::claudeCode, Phase::signedOut);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::codex);
    preferHarness(users, AgentHarness::claudeCode);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::claudeCode); // chosen, even while signed out
    preferHarness(users, std::nullopt);
    EXPECT_EQ(defaultHarness(&users, &setup), AgentHarness::codex);
}

TEST(SidebarUsageTest, PickerShowsOnlyForAReadyLocalDefault)
{
    using Phase = AgentHarnessSetup::Phase;
    struct Case
    {
        const char *name;
        std::optional<AgentHarness> preferred;
        Phase codex;
        QList<AgentHarness> harnesses;
    };
    const Case cases[] = {
        {"nothing set up", std::nullopt, Phase::notInstalled, {}},
        {"codex installed but signed out", std::nullopt, Phase::signedOut, {}},
        {"codex ready", std::nullopt, Phase::ready, {AgentHarness::vostrel, AgentHarness::codex}},
        {"codex updating", std::nullopt, Phase::updating, {AgentHarness::vostrel, AgentHarness::codex}},
        {"preferred harness not ready", AgentHarness::claudeCode, Phase::ready, {}},
        {"own harness preferred", AgentHarness::vostrel, Phase::ready, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager users;
        if (c.preferred)
            preferHarness(users, c.preferred);
        AgentHarnessSetup setup(nullptr);
        setPhase(setup, AgentHarness::codex, c.codex);
        QWidget host;
        auto *popover = new SidebarUsagePopover(&users, &host);
        popover->setHarnesses(&setup, {});
        EXPECT_EQ(popover->harnessList(), c.harnesses);
        EXPECT_EQ(popover->picker() != nullptr, !c.harnesses.isEmpty());
        EXPECT_EQ(popover->size(), QSize(185, c.harnesses.isEmpty() ? 260 : 291));
        if (popover->picker()) {
            const QList<SegmentedTab> &tabs = popover->picker()->tabs();
            ASSERT_EQ(tabs.size(), 2);
            EXPECT_EQ(tabs.at(0).id.toInt(), int(AgentHarness::vostrel)); // the application's own first
            EXPECT_TRUE(tabs.at(1).icon.has_value());
        }
    }
}

TEST(SidebarUsageTest, LocalHarnessBodyShowsPlanWindowsAndNoteAndDropsLateReadings)
{
    UserManager users;
    AgentHarnessSetup setup(nullptr);
    setPhase(setup, AgentHarness::codex, AgentHarnessSetup::Phase::ready);
    QList<std::function<void(SidebarUsagePopover::HarnessUsageReply)>> pending;
    QList<AgentHarness> asked;
    QWidget host;
    auto *popover = new SidebarUsagePopover(&users, &host);
    popover->setHarnesses(&setup, [&](AgentHarness harness, QObject *, auto answer) {
        asked << harness;
        pending << std::move(answer);
    });
    ASSERT_TRUE(popover->picker());
    popover->reload();
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("usageSummary"))->text(), u"Sign in to view your usage.");

    // Choosing the harness in the picker loads its usage, with the spinner meanwhile.
    popover->picker()->setSelectedId(int(AgentHarness::codex));
    EXPECT_EQ(popover->harness(), AgentHarness::codex);
    EXPECT_TRUE(popover->isLoading());
    ASSERT_EQ(asked, QList<AgentHarness>{AgentHarness::codex});

    LocalRuntime::HarnessUsage usage;
    usage.plan = QStringLiteral("Plus <b>plan</b>");
    usage.windows = {{QStringLiteral("5h"), QStringLiteral("5-hour limit"), 120,
                      Platform::Date::fromSecondsSinceEpoch(1'800'000'000)},
                     {QStringLiteral("week"), QStringLiteral("Weekly limit"), -5, std::nullopt}};
    usage.note = QStringLiteral("Counts every device.");
    pending.takeFirst()(usage);
    EXPECT_FALSE(popover->isLoading());
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("usagePlan"))->text(), u"Plus <b>plan</b>");
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("usagePlan"))->textFormat(), Qt::PlainText);
    const QList<QWidget *> meters = popover->findChildren<QWidget *>(QStringLiteral("usageMeter"));
    ASSERT_EQ(meters.size(), 2);
    EXPECT_EQ(meters.at(0)->findChild<QLabel *>(QStringLiteral("usageTitle"))->text(), u"5-hour limit");
    EXPECT_EQ(meters.at(0)->findChild<QLabel *>(QStringLiteral("usageSummary"))->text(), u"0% remaining");
    EXPECT_EQ(meters.at(0)->findChild<QProgressBar *>(QStringLiteral("usageBar"))->value(), 0);
    EXPECT_TRUE(meters.at(0)->findChild<QLabel *>(QStringLiteral("usageFootnote")));
    EXPECT_EQ(meters.at(1)->findChild<QLabel *>(QStringLiteral("usageSummary"))->text(), u"100% remaining");
    EXPECT_EQ(meters.at(1)->findChild<QProgressBar *>(QStringLiteral("usageBar"))->value(), 1000);
    EXPECT_FALSE(meters.at(1)->findChild<QLabel *>(QStringLiteral("usageFootnote")));
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("usageNote"))->text(), u"Counts every device.");
    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "usage-harness-light.png"},
                                       std::pair{ColorScheme::dark, "usage-harness-dark.png"}}) {
        Theme::setScheme(popover, scheme);
        popover->reload(); // drawn again in the new appearance
        pending.takeFirst()(usage);
        popover->grab().save(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()) + u'/'
                             + QString::fromLatin1(name));
    }

    // A reading for the harness that arrives after switching back is dropped.
    popover->reload();
    ASSERT_EQ(pending.size(), 1);
    popover->setHarness(AgentHarness::vostrel);
    pending.takeFirst()(usage);
    EXPECT_FALSE(popover->findChild<QLabel *>(QStringLiteral("usagePlan")));
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("usageSummary"))->text(), u"Sign in to view your usage.");

    // The harness's own words on failure, as plain text; no words at all reads "reopen".
    popover->setHarness(AgentHarness::codex);
    pending.takeFirst()(std::unexpected(QStringLiteral("Codex is <i>not</i> reporting usage right now.")));
    auto *failure = popover->findChild<QLabel *>(QStringLiteral("usageFailure"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(), u"Codex is <i>not</i> reporting usage right now.");
    EXPECT_EQ(failure->textFormat(), Qt::PlainText);

    // The runtime reader with no runtime left answers at once with the retry text.
    std::optional<SidebarUsagePopover::HarnessUsageReply> reply;
    SidebarUsagePopover::runtimeFetch(nullptr)(AgentHarness::codex, &host, [&](auto answer) { reply = answer; });
    ASSERT_TRUE(reply.has_value());
    ASSERT_FALSE(reply->has_value());
    EXPECT_EQ(reply->error(), u"Usage unavailable. Reopen to retry.");
}

TEST(SidebarUsageTest, WindowMetersClampAndRoundDown)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        double used;
        QString summary;
        double value;
    };
    for (const Case &c : {Case{120, u"0% remaining"_qs, 0}, Case{-5, u"100% remaining"_qs, 100},
                          Case{66.7, u"33% remaining"_qs, 33.3}, Case{0, u"100% remaining"_qs, 100}}) {
        const UsageMeter meter = UsageMeter::window({QStringLiteral("w"), QStringLiteral("Weekly"), c.used, std::nullopt},
                                                    locale, QTimeZone::utc());
        EXPECT_EQ(meter.title, u"Weekly");
        EXPECT_EQ(meter.summary, c.summary) << c.used;
        EXPECT_NEAR(meter.value.value_or(-1), c.value, 1e-9) << c.used;
        EXPECT_FALSE(meter.footnote);
    }
    const UsageMeter dated = UsageMeter::window(
        {QStringLiteral("w"), QStringLiteral("Weekly"), 10, Platform::Date::fromSecondsSinceEpoch(0)}, locale,
        QTimeZone::utc());
    ASSERT_TRUE(dated.footnote);
    EXPECT_EQ(*dated.footnote, u"Resets " + locale.toString(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()),
                                                             QLocale::ShortFormat));
}

} // namespace
