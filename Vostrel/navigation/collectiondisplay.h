#pragma once

#include "Vostrel/navigation/listcontent.h"
#include "Vostrel/navigation/uilayout.h"
#include "Vostrel/records/taskfilter.h"
#include "Vostrel/records/taskgrouping.h"
#include "Vostrel/records/tasksort.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

// How one items page shows its items: layout, kinds of item, grouping, sort, filter and two
// switches. A default-constructed display is the default display used for a page that has
// none stored.
struct ItemCollectionDisplay
{
    // The settings key under which every display is kept: {workspace id: {collection id:
    // display}}.
    static const QString settingsKey; // "collectionDisplays"

    UILayout layout = UILayout::default_;
    ListContent content = ListContent::all;
    std::optional<TaskGrouping> grouping;
    std::optional<TaskSort> sort;
    TaskFilter filter;
    bool showsEmptyGroups = true;
    bool hidesCompletedColumn = false;

    // Writes all seven keys except "grouping" and "sort" when they are not set. Reading
    // takes a missing key or a null as the field's default; a present value of the wrong
    // form fails the whole display.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<ItemCollectionDisplay, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                              const Platform::JsonCoder &coder = {});

    // The stored display of a collection of a workspace; the default display when none is
    // stored or the stored one cannot be read (which is logged and left in place).
    static ItemCollectionDisplay stored(const Platform::Settings &settings, const QString &workspaceId,
                                        const QString &collectionId);
    // Stores the display of one collection; the displays of other collections and workspaces
    // stay as they are, also ones this version cannot read.
    static void store(Platform::Settings &settings, const QString &workspaceId,
                      const QString &collectionId, const ItemCollectionDisplay &display);

    bool operator==(const ItemCollectionDisplay &) const = default;
};

} // namespace Vostrel
