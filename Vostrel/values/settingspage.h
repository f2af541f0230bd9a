#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// A page of the settings window; also what the settings sheet opens at.
enum class SettingsPage { account, features, triage, general, sidebar, about, vostrelAgents, mcp, workspace };

QString toString(SettingsPage page);
// Raw values are the case names, matched exactly (case-sensitive).
std::optional<SettingsPage> settingsPageFromString(QStringView text);

// Every page in declaration order.
const QList<SettingsPage> &allSettingsPages();
// The first group of the settings sidebar, in the order shown; the other pages sit in
// groups of their own.
const QList<SettingsPage> &settingsSidebarPages();

} // namespace Vostrel
