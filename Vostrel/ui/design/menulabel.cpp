#include "Vostrel/ui/design/menulabel.h"

#include <QtGui/QAction>

namespace Vostrel {

QString MenuLabel::actionText() const
{
    QString text = m_title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void MenuLabel::apply(QAction *action) const
{
    if (!action)
        return;
    action->setText(actionText());
    action->setIcon(QIcon());
    action->setIconVisibleInMenu(false);
}

} // namespace Vostrel
