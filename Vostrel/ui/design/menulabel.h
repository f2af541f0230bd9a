#pragma once

#include <QtGui/QIcon>
#include <QtCore/QString>

class QAction;

namespace Vostrel {

// The label of a menu item: the title exactly as given. Whether the item is destructive and its
// icon are carried for the item that uses the label; the label draws the title alone.
class MenuLabel
{
public:
    MenuLabel(const QString &title, bool isDestructive = false, const QIcon &icon = QIcon())
        : m_title(title), m_isDestructive(isDestructive), m_icon(icon)
    {
    }

    QString title() const { return m_title; }
    bool isDestructive() const { return m_isDestructive; }
    QIcon icon() const { return m_icon; }

    // The action text that shows the title verbatim ("&" is not taken as a mnemonic).
    QString actionText() const;
    // Labels `action` with the title alone.
    void apply(QAction *action) const;

private:
    QString m_title;
    bool m_isDestructive;
    QIcon m_icon;
};

} // namespace Vostrel
