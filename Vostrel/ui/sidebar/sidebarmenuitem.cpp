#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include "Vostrel/values/symbolimages.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

constexpr const char *menuDestructiveProperty = "isDestructive";

QIcon menuSymbolIcon(const QMenu *menu, const QString &symbol, bool isDestructive)
{
    if (symbol.isEmpty())
        return QIcon();
    const ColorScheme scheme = Theme::scheme(menu);
    const QColor tint = isDestructive ? Theme::systemRed(scheme) : Theme::primary(scheme);
    QIcon icon;
    // A menu draws its items at 16 logical pixels; the larger sizes serve high-density screens.
    for (const int edge : {16, 32, 48}) {
        const QSize size(edge, edge);
        if (auto image = SymbolImages::image(SymbolImages::Catalogue::symbol, symbol, size, tint))
            icon.addPixmap(QPixmap::fromImage(*image), QIcon::Normal);
        if (auto image = SymbolImages::image(SymbolImages::Catalogue::symbol, symbol, size, Theme::secondary(scheme)))
            icon.addPixmap(QPixmap::fromImage(*image), QIcon::Disabled);
    }
    return icon;
}

QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QAction *SidebarMenuItem::add(QMenu *menu, const QString &title, const QString &symbol, bool isDestructive,
                              const QString &shortcutLabel)
{
    // A text after a tab is drawn as the item's shortcut without binding any key.
    QAction *action = menu->addAction(shortcutLabel.isEmpty() ? menuText(title)
                                                              : menuText(title) + u'\t' + shortcutLabel);
    action->setObjectName(title);
    action->setIcon(menuSymbolIcon(menu, symbol, isDestructive));
    action->setIconVisibleInMenu(!symbol.isEmpty());
    if (isDestructive)
        action->setProperty(menuDestructiveProperty, true);
    return action;
}

QAction *SidebarMenuItem::addSection(QMenu *menu, const QString &title)
{
    // Section titles are drawn as plain text: no mnemonic to escape.
    return menu->addSection(title);
}

QMenu *SidebarMenuItem::addSubmenu(QMenu *menu, const QString &title, const QString &symbol)
{
    QMenu *submenu = menu->addMenu(menuSymbolIcon(menu, symbol, false), menuText(title));
    submenu->setObjectName(title);
    submenu->menuAction()->setObjectName(title);
    submenu->menuAction()->setIconVisibleInMenu(!symbol.isEmpty());
    return submenu;
}

QString SidebarMenuItem::title(const QAction *action)
{
    QString text = action->text().section(u'\t', 0, 0);
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString SidebarMenuItem::shortcutLabel(const QAction *action)
{
    return action->text().section(u'\t', 1);
}

bool SidebarMenuItem::isDestructive(const QAction *action)
{
    return action->property(menuDestructiveProperty).toBool();
}

} // namespace Vostrel
