#pragma once

#include "Vostrel/ui/design/avatarview.h"

namespace Vostrel {

// A person's avatar: always round, their picture or their first letter.
class UserAvatar : public AvatarView
{
    Q_OBJECT
public:
    UserAvatar(std::optional<QUrl> imageUrl, const QString &firstLetter, qreal size, QWidget *parent = nullptr);
};

} // namespace Vostrel
