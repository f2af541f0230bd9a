#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("SidebarAccountMenu", text);
}
} // namespace

QList<SidebarAccountMenu::Row> SidebarAccountMenu::rows(bool agentsEnabled)
{
    QList<Row> rows{
        {Entry::settings, tr("Settings"), QStringLiteral("ryx.gearshape.fill"),
         PresentedSheet::settings(agentsEnabled ? SettingsPage::general : SettingsPage::account)},
        {Entry::shortcuts, tr("Shortcuts"), QStringLiteral("ryx.command"), PresentedSheet::shortcuts()},
        {Entry::feedback, tr("Feedback"), QStringLiteral("ryx.megaphone.fill"), PresentedSheet::feedback()},
        {Entry::whatsNew, tr("What's New"), QStringLiteral("ryx.gift.fill"), std::nullopt},
    };
    if (agentsEnabled)
        rows.append({Entry::usage, tr("Usage"), QStringLiteral("ryx.gauge"), std::nullopt});
    return rows;
}

QMenu *SidebarAccountMenu::build(QWidget *parent, const std::optional<QString> &email, bool agentsEnabled,
                                 const std::function<void(const PresentedSheet &)> &present,
                                 const std::function<void()> &showUsage,
                                 const std::function<void()> &showChangelog)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("accountMenu"));
    menu->setMinimumWidth(205);
    // A section title is drawn as plain text.
    if (email && !email->isEmpty())
        menu->addSection(*email);
    for (const Row &row : rows(agentsEnabled)) {
        QAction *action = menu->addAction(row.title);
        action->setObjectName(row.title);
        QObject::connect(action, &QAction::triggered, menu, [row, present, showUsage, showChangelog] {
            const std::function<void()> &run = row.entry == Entry::whatsNew ? showChangelog : showUsage;
            if (row.sheet) {
                if (present)
                    present(*row.sheet);
            } else if (run) {
                run();
            }
        });
    }
    return menu;
}

} // namespace Vostrel
