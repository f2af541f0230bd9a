#pragma once

#include "Vostrel/navigation/propertypicker.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

class QMenu;

namespace Vostrel {

class FeatureManager;
class FocusManager;
class List;
class PropertyPickerTarget;
class TaskManager;

// The context menu of a task list, headed by the list's title: edit it; with all options a
// "New" submenu (sublist, task and, where the host allows it, section or column); focus on it
// for a chosen time or end that focus; with all options archive and delete. Each item only sets
// a manager property or calls a manager operation; the modals and confirmations follow from
// those.
class ListContextMenu
{
public:
    struct Managers
    {
        QPointer<TaskManager> tasks;
        QPointer<FeatureManager> features;
        QPointer<FocusManager> focus;
        // Opens the property picker sheet; the window's `openPropertyPickerModal`.
        std::function<void(PropertyPicker, const PropertyPickerTarget &)> openPropertyPicker;
    };

    // One choice of the "Focus for" submenu; none for the stopwatch.
    struct FocusChoice
    {
        QString title;
        std::optional<std::chrono::seconds> duration;
    };
    static QList<FocusChoice> focusChoices();

    // Adds the list's section to `menu`.
    static void addTo(QMenu *menu, const Managers &managers, List *list, bool showAllOptions, bool showsNewSection);
};

} // namespace Vostrel
