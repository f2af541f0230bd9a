#pragma once

#include "Vostrel/ui/design/avatarview.h"

namespace Vostrel {

// A workspace's avatar: its picture, or its initial on its colour ("DeepPeriwinkle" when it has
// none).
class WorkspaceAvatar : public AvatarView
{
    Q_OBJECT
public:
    WorkspaceAvatar(std::optional<QUrl> imageUrl, std::optional<QColor> color, std::optional<QString> initial,
                    qreal size, AvatarShape shape = AvatarShape::rounded, bool isLoading = false,
                    QWidget *parent = nullptr);

    // The colour the tile is drawn in for `color` in `scheme`.
    static QColor tileColor(const std::optional<QColor> &color, ColorScheme scheme);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyColor();

    std::optional<QColor> m_workspaceColor;
};

} // namespace Vostrel
