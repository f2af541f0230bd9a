#pragma once

#include <QtCore/QString>

class QAction;
class QMenu;

namespace Vostrel {

// The items of the sidebar's menus: the title exactly as given ("&" is no mnemonic), the app
// symbol drawn in the menu's text colour (red for destructive items), and a shortcut label that
// only shows the keys: the menus bind none of them.
class SidebarMenuItem
{
public:
    static QAction *add(QMenu *menu, const QString &title, const QString &symbol = QString(),
                        bool isDestructive = false, const QString &shortcutLabel = QString());
    // A section header showing `title` as written.
    static QAction *addSection(QMenu *menu, const QString &title);
    // A submenu whose entry shows `symbol`.
    static QMenu *addSubmenu(QMenu *menu, const QString &title, const QString &symbol);
    // The title part of an item's text, without the shortcut label.
    static QString title(const QAction *action);
    // The shortcut label an item shows; empty without one.
    static QString shortcutLabel(const QAction *action);
    // Whether the item was added as destructive.
    static bool isDestructive(const QAction *action);
};

} // namespace Vostrel
