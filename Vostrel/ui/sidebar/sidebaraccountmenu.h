#pragma once

#include "Vostrel/navigation/presentedsheet.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace Vostrel {

// The account button's menu: the signed-in e-mail as its header, then Settings, Shortcuts,
// Feedback, What's New and, with agents on, Usage.
class SidebarAccountMenu
{
public:
    enum class Entry { settings, shortcuts, feedback, whatsNew, usage };
    struct Row
    {
        Entry entry;
        QString title;
        QString image;
        // The keys shown beside the title; the menu binds none of them.
        QString shortcutLabel;
        // The sheet the row opens; none for What's New, which asks for the changelog, and for
        // Usage, which opens the usage popover.
        std::optional<PresentedSheet> sheet;
    };
    static QList<Row> rows(bool agentsEnabled);

    // A menu with a plain-text header when `email` is given; `present` sets the sheet,
    // `showUsage` opens the usage popover and `showChangelog` asks for the changelog.
    static QMenu *build(QWidget *parent, const std::optional<QString> &email, bool agentsEnabled,
                        const std::function<void(const PresentedSheet &)> &present,
                        const std::function<void()> &showUsage, const std::function<void()> &showChangelog = {});
};

} // namespace Vostrel
