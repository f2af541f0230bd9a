#include "Vostrel/values/listmodalproperties.h"

#include "platform/uuid.h"

#include <QtCore/QRandomGenerator>

namespace Vostrel {

const std::array<ColorAsset, 9> ListModalProperties::randomColors{
    ColorAsset::brightBlue,     ColorAsset::lightSkyBlue, ColorAsset::vibrantOrange,
    ColorAsset::brightCoral,    ColorAsset::deepPeriwinkle, ColorAsset::vividPink,
    ColorAsset::lightPurple,    ColorAsset::warmTaupe,    ColorAsset::palePink,
};

ListModalProperties::ListModalProperties()
    : color(randomColors[QRandomGenerator::system()->bounded(int(randomColors.size()))])
{
}

ListModalProperties::ListModalProperties(const ListModalMode &mode) : ListModalProperties()
{
    List *list = mode.list.data();
    if (mode.kind == ListModalMode::Kind::create) {
        parent = list;
        if (list)
            color = list->color();
        return;
    }
    if (!list)
        return;
    title = list->title();
    notes = list->notes().value_or(QString());
    icon = list->icon();
    cover = list->cover();
    color = list->color();
    parent = list->parentList();
}

bool ListModalProperties::operator==(const ListModalProperties &other) const
{
    const List *mine = parent.data();
    const List *theirs = other.parent.data();
    const bool sameParent = (!mine && !theirs) || (mine && theirs && mine->id() == theirs->id());
    return title == other.title && notes == other.notes && icon == other.icon && cover == other.cover
           && color == other.color && sameParent;
}

void ListModalProperties::applyTo(List &list) const
{
    list.setTitle(title);
    list.setNotes(notes.isEmpty() ? std::nullopt : std::optional<QString>(notes));
    list.setColor(color);
    list.setParentList(parent.data());
    list.setIcon(icon);
    list.setCover(cover);
}

List::Init ListModalProperties::creationInit() const
{
    List::Init init;
    init.id = Platform::newUuidString();
    init.parentList = parent.data();
    init.title = title;
    init.notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    init.cover = cover;
    init.icon = icon;
    init.color = color;
    return init;
}

} // namespace Vostrel
