#include "Vostrel/ui/design/workspaceavatar.h"

#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>

namespace Vostrel {

WorkspaceAvatar::WorkspaceAvatar(std::optional<QUrl> imageUrl, std::optional<QColor> color,
                                 std::optional<QString> initial, qreal size, AvatarShape shape, bool isLoading,
                                 QWidget *parent)
    : AvatarView(size, shape, parent), m_workspaceColor(std::move(color))
{
    setImageUrl(std::move(imageUrl));
    setInitial(std::move(initial));
    setLoading(isLoading);
    applyColor();
}

QColor WorkspaceAvatar::tileColor(const std::optional<QColor> &color, ColorScheme scheme)
{
    return color ? *color : Theme::named(u"DeepPeriwinkle", scheme);
}

void WorkspaceAvatar::changeEvent(QEvent *event)
{
    AvatarView::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyColor();
}

void WorkspaceAvatar::showEvent(QShowEvent *event)
{
    AvatarView::showEvent(event);
    applyColor();
}

void WorkspaceAvatar::applyColor()
{
    // The named colour depends on the scheme of the surroundings, known once parented.
    setColor(tileColor(m_workspaceColor, scheme()));
}

} // namespace Vostrel
