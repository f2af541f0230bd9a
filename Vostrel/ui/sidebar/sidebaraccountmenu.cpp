#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"

#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("SidebarAccountMenu", text);
}

QString accountMenuKeys(QKeyCombination combination)
{
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}
} // namespace

QList<SidebarAccountMenu::Row> SidebarAccountMenu::rows(bool agentsEnabled)
{
    QList<Row> rows{
        {Entry::settings, tr("Settings"), QStringLiteral("ryx.gearshape.fill"), accountMenuKeys(Qt::CTRL | Qt::Key_Comma),
         PresentedSheet::settings(agentsEnabled ? SettingsPage::general : SettingsPage::account)},
        {Entry::shortcuts, tr("Shortcuts"), QStringLiteral("ryx.command"), accountMenuKeys(Qt::CTRL | Qt::Key_Period),
         PresentedSheet::shortcuts()},
        {Entry::feedback, tr("Feedback"), QStringLiteral("ryx.megaphone.fill"), accountMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_F),
         PresentedSheet::feedback()},
        {Entry::whatsNew, tr("What's New"), QStringLiteral("ryx.gift.fill"), QString(), std::nullopt},
    };
    if (agentsEnabled)
        rows.append({Entry::usage, tr("Usage"), QStringLiteral("ryx.gauge"), QString(), std::nullopt});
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
        SidebarMenuItem::addSection(menu, *email);
    for (const Row &row : rows(agentsEnabled)) {
        QAction *action = SidebarMenuItem::add(menu, row.title, row.image, false, row.shortcutLabel);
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
