#include "Vostrel/ui/design/useravatar.h"

namespace Vostrel {

UserAvatar::UserAvatar(std::optional<QUrl> imageUrl, const QString &firstLetter, qreal size, QWidget *parent)
    : AvatarView(size, AvatarShape::circle, parent)
{
    setImageUrl(std::move(imageUrl));
    setInitial(firstLetter);
}

} // namespace Vostrel
