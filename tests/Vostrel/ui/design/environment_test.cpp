#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/ui/design/environment.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(Environment, DefaultsOutsideAnyContainer)
{
    QWidget loose;
    Environment::action(&loose, Environment::dismissPopover)(); // does nothing, safely
    EXPECT_TRUE(Environment::flag(&loose, Environment::isOnboardingRevealed));
    EXPECT_FALSE(Environment::flag(&loose, Environment::isHoverSuppressed));
    EXPECT_FALSE(Environment::avatarTint(&loose));
    Environment::registerWillDismiss(&loose, [] { FAIL(); });
    EXPECT_TRUE(Environment::currentLiveDate(&loose).isValid());
}

TEST(Environment, NearestValueWins)
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    Environment::setValue(&outer, Environment::isSidebarHovered, true);
    EXPECT_TRUE(Environment::flag(inner, Environment::isSidebarHovered));
    Environment::setValue(inner, Environment::isSidebarHovered, false);
    EXPECT_FALSE(Environment::flag(inner, Environment::isSidebarHovered));
    int dismissed = 0;
    Environment::setAction(&outer, Environment::dismissSheet, [&] { ++dismissed; });
    Environment::action(inner, Environment::dismissSheet)();
    EXPECT_EQ(dismissed, 1);
}

TEST(Environment, InjectionHandsOnManagersAndPresentationEntriesOnly)
{
    QTemporaryDir dir;
    Platform::Settings settings(dir.filePath(QStringLiteral("settings.json")));
    settings.setValue(QStringLiteral("accentColor"), QStringLiteral("orange"));

    QWidget presenter;
    QObject dataManager, toastManager;
    Environment::setManager(&presenter, "DataManager", &dataManager);
    Environment::setManager(&presenter, "ToastManager", &toastManager);
    int popovers = 0, sheets = 0;
    Environment::setAction(&presenter, Environment::dismissPopover, [&] { ++popovers; });
    Environment::setAction(&presenter, Environment::dismissSheet, [&] { ++sheets; });
    Environment::setValue(&presenter, Environment::isOnboardingRevealed, false);
    Environment::setValue(&presenter, Environment::scenePhase, QStringLiteral("active"));

    QWidget hosted; // outside the presenter's tree, as a popover panel is
    Environment::injectAppEnvironment(&hosted, &presenter, settings);
    EXPECT_EQ(Environment::manager(&hosted, "DataManager"), &dataManager);
    EXPECT_EQ(Environment::manager(&hosted, "ToastManager"), &toastManager);
    EXPECT_EQ(Environment::manager(&hosted, "NotesManager"), nullptr); // absent stays absent
    Environment::action(&hosted, Environment::dismissPopover)();
    Environment::action(&hosted, Environment::dismissSheet)();
    EXPECT_EQ(popovers, 1);
    EXPECT_EQ(sheets, 0);
    EXPECT_TRUE(Environment::flag(&hosted, Environment::isOnboardingRevealed)); // not handed on
    EXPECT_EQ(Environment::value(&hosted, Environment::scenePhase).toString(), QStringLiteral("active"));
    EXPECT_EQ(appAccentColor(&hosted), color(AccentColor::orange));
    EXPECT_FALSE(hosted.property("showsFocusRing").toBool());
    EXPECT_EQ(Environment::managerNames().size(), 22);
}
