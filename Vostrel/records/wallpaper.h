#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace Vostrel {

// A built-in cover wallpaper: `name` is the base name of its image resources.
struct Wallpaper
{
    QUuid id = QUuid::createUuid();
    QString name;

    QString thumbnailImageName() const { return name + QStringLiteral("Thumbnail"); }
    QString coverImageName() const { return name + QStringLiteral("Cover"); }
};

} // namespace Vostrel
