#pragma once

#include "Vostrel/records/cover.h"
#include "Vostrel/records/list.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/icon.h"
#include "Vostrel/values/listmodalmode.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace Vostrel {

// The list modal's working copy of a list. The form edits only this value; saving writes
// it back onto the list, or creates a list from it.
struct ListModalProperties
{
    QString title;
    QString notes; // empty when the list has none
    std::optional<Icon> icon; // none: the default list icon
    std::optional<Cover> cover;
    ColorAsset color = ColorAsset::brightBlue;
    QPointer<List> parent;

    // The colours a new list may start with; primary, vividLimeGreen and brightYellow are
    // never drawn.
    static const std::array<ColorAsset, 9> randomColors;

    // A new top-level list: empty texts, nothing set, a colour drawn at random.
    ListModalProperties();
    explicit ListModalProperties(const ListModalMode &mode);

    // Parents compare by list id, not by object.
    bool operator==(const ListModalProperties &other) const;

    // Writes the edited values onto `list` through its observed setters, so its autosave
    // stores what changed. Empty notes become none.
    void applyTo(List &list) const;

    // What the data manager's list creation receives: a fresh lower-case id, the parent,
    // and the edited values (empty notes as none); no rank, creator or workspace.
    List::Init creationInit() const;
};

} // namespace Vostrel
