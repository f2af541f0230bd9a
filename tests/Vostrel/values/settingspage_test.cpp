#include "Vostrel/values/settingspage.h"
#include "Vostrel/values/settingssubpage.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(SettingsPage, AllCasesInDeclarationOrderWithCaseNamesAsRawValues)
{
    const QStringList expected{QStringLiteral("account"), QStringLiteral("features"), QStringLiteral("triage"), QStringLiteral("general"), QStringLiteral("sidebar"),
                               QStringLiteral("about"),   QStringLiteral("vostrelAgents"), QStringLiteral("mcp"), QStringLiteral("workspace")};
    QStringList names;
    for (SettingsPage page : allSettingsPages()) {
        names << toString(page);
        EXPECT_EQ(settingsPageFromString(toString(page)), page) << toString(page).toStdString();
    }
    EXPECT_EQ(names, expected);
}

TEST(SettingsPage, RawValuesAreCaseSensitive)
{
    struct Case { const char16_t *text; std::optional<SettingsPage> page; };
    const Case cases[] = {
        {u"mcp", SettingsPage::mcp},
        {u"MCP", std::nullopt},
        {u"vostrelAgents", SettingsPage::vostrelAgents},
        {u"vostrelagents", std::nullopt},
        {u"", std::nullopt},
        {u" account", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settingsPageFromString(QStringView(c.text)), c.page) << QString::fromUtf16(c.text).toStdString();
}

TEST(SettingsPage, SidebarGroupHasSixPagesGeneralBeforeFeatures)
{
    const QList<SettingsPage> expected{SettingsPage::account, SettingsPage::general, SettingsPage::features,
                                       SettingsPage::sidebar, SettingsPage::triage,  SettingsPage::about};
    EXPECT_EQ(settingsSidebarPages(), expected);
}

TEST(SettingsSubpage, McpSubpagesEqualOnlyForTheSameDestination)
{
    const SettingsSubpage another = SettingsSubpage::mcp(SettingsMCPDestination::anotherApp());
    QSet<SettingsSubpage> distinct{another, SettingsSubpage::statuses()};
    for (MCPApp app : MCPApp::allCases()) {
        const SettingsSubpage subpage = SettingsSubpage::mcp(SettingsMCPDestination::app(app));
        EXPECT_NE(subpage, another);
        EXPECT_EQ(subpage, SettingsSubpage::mcp(SettingsMCPDestination::app(app)));
        EXPECT_EQ(qHash(subpage), qHash(SettingsSubpage::mcp(SettingsMCPDestination::app(app))));
        distinct.insert(subpage);
    }
    EXPECT_EQ(another, SettingsSubpage::mcp(SettingsMCPDestination::anotherApp()));
    EXPECT_NE(SettingsSubpage::statuses(), another);
    EXPECT_EQ(SettingsSubpage::statuses(), SettingsSubpage::statuses());
    // Every distinct destination is kept apart in a set.
    EXPECT_EQ(distinct.size(), MCPApp::allCases().size() + 2);
}
