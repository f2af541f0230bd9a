#include "Vostrel/values/settingspage.h"

namespace Vostrel {

QString toString(SettingsPage page)
{
    switch (page) {
    case SettingsPage::account: return QStringLiteral("account");
    case SettingsPage::features: return QStringLiteral("features");
    case SettingsPage::triage: return QStringLiteral("triage");
    case SettingsPage::general: return QStringLiteral("general");
    case SettingsPage::sidebar: return QStringLiteral("sidebar");
    case SettingsPage::about: return QStringLiteral("about");
    case SettingsPage::vostrelAgents: return QStringLiteral("vostrelAgents");
    case SettingsPage::mcp: return QStringLiteral("mcp");
    case SettingsPage::workspace: return QStringLiteral("workspace");
    }
    return {};
}

std::optional<SettingsPage> settingsPageFromString(QStringView text)
{
    for (SettingsPage page : allSettingsPages()) {
        if (toString(page) == text)
            return page;
    }
    return std::nullopt;
}

const QList<SettingsPage> &allSettingsPages()
{
    static const QList<SettingsPage> pages{SettingsPage::account, SettingsPage::features, SettingsPage::triage,
                                           SettingsPage::general, SettingsPage::sidebar,  SettingsPage::about,
                                           SettingsPage::vostrelAgents, SettingsPage::mcp, SettingsPage::workspace};
    return pages;
}

const QList<SettingsPage> &settingsSidebarPages()
{
    static const QList<SettingsPage> pages{SettingsPage::account, SettingsPage::general, SettingsPage::features,
                                           SettingsPage::sidebar, SettingsPage::triage,  SettingsPage::about};
    return pages;
}

} // namespace Vostrel
