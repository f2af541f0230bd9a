#pragma once

#include "Vostrel/ui/sidebar/sidebarmenuitem.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

// The rows of a menu as a person reads them: the titles, "[title]" for a section header, "---"
// for a divider, "title ▸" for a submenu and " (off)" after a greyed-out row.
inline QStringList sidebarMenuRows(const QMenu *menu)
{
    QStringList rows;
    if (!menu)
        return rows;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            rows.append(action->text().isEmpty() ? QStringLiteral("---") : u'[' + action->text() + u']');
            continue;
        }
        QString row = Vostrel::SidebarMenuItem::title(action);
        if (action->menu())
            row += QStringLiteral(" ▸");
        if (!action->isEnabled())
            row += QStringLiteral(" (off)");
        rows.append(row);
    }
    return rows;
}

// The row titled `title` in `menu` or its submenus; null when there is none.
inline QAction *sidebarMenuAction(const QMenu *menu, const QString &title)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && Vostrel::SidebarMenuItem::title(action) == title)
            return action;
        if (QAction *found = sidebarMenuAction(action->menu(), title))
            return found;
    }
    return nullptr;
}

// The submenu titled `title`; null when there is none.
inline QMenu *sidebarSubmenu(const QMenu *menu, const QString &title)
{
    QAction *action = sidebarMenuAction(menu, title);
    return action ? action->menu() : nullptr;
}

// Chooses the row titled `title`; false when the menu has no such row.
inline bool sidebarTrigger(const QMenu *menu, const QString &title)
{
    QAction *action = sidebarMenuAction(menu, title);
    if (!action)
        return false;
    action->trigger();
    return true;
}

// Whether the row titled `title` shows a picture.
inline bool sidebarMenuShowsIcon(const QMenu *menu, const QString &title)
{
    const QAction *action = sidebarMenuAction(menu, title);
    return action && !action->icon().isNull() && action->isIconVisibleInMenu();
}
