#pragma once

#include "Vostrel/records/cover.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class List;

// The values an agent or the voice capture gives a list.
struct DataChangeList
{
    QString title;
    ColorAsset color = ColorAsset::primary;
    std::optional<Icon> icon;
    std::optional<Cover> cover;
    QPointer<List> parentList;

    static DataChangeList fromList(const List &list);
};

} // namespace Vostrel
