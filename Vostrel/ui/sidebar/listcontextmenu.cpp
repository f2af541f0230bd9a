#include "Vostrel/ui/sidebar/listcontextmenu.h"

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/navigation/collectiondisplay.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/propertypickertarget.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/values/sectionmodalmode.h"
#include "Vostrel/values/taskmodalmode.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

QString listMenuText(const char *text)
{
    return QCoreApplication::translate("ListContextMenu", text);
}

bool isFeatureOn(const FeatureManager *features, Feature feature)
{
    return !features || features->isEnabled(feature);
}

// The running session focuses this very list.
bool isListInFocus(const FocusManager *focus, const List &list)
{
    const FocusSession *session = focus ? focus->currentSession() : nullptr;
    const std::optional<FocusItem> item = session ? session->focusedItem() : std::nullopt;
    return item && item->kind() == FocusItem::Kind::list && item->id() == list.id();
}

} // namespace

QList<ListContextMenu::FocusChoice> ListContextMenu::focusChoices()
{
    using std::chrono::seconds;
    return {
        {listMenuText("Stopwatch"), std::nullopt}, {listMenuText("15 minutes"), seconds(900)},  {listMenuText("30 minutes"), seconds(1800)},
        {listMenuText("45 minutes"), seconds(2700)}, {listMenuText("1 hour"), seconds(3600)},
    };
}

void ListContextMenu::addTo(QMenu *menu, const Managers &managers, List *list, bool showAllOptions,
                            bool showsNewSection)
{
    if (!menu || !list)
        return;
    const QPointer<List> guard(list);
    const QPointer<TaskManager> tasks = managers.tasks;
    const QPointer<FocusManager> focus = managers.focus;
    SidebarMenuItem::addSection(menu, list->displayTitle());

    QObject::connect(SidebarMenuItem::add(menu, listMenuText("Edit"), QStringLiteral("ryx.pencil.fill")), &QAction::triggered,
                     menu, [tasks, guard] {
                         if (tasks && guard)
                             tasks->setListModalMode(ListModalMode::edit(guard));
                     });

    if (showAllOptions) {
        QMenu *create = SidebarMenuItem::addSubmenu(menu, listMenuText("New"), QStringLiteral("ryx.plus.fill"));
        QObject::connect(SidebarMenuItem::add(create, listMenuText("New Sublist"), QStringLiteral("ryx.doc.text.fill")),
                         &QAction::triggered, menu, [tasks, guard] {
                             if (tasks && guard)
                                 tasks->setListModalMode(ListModalMode::create(guard));
                         });
        if (isFeatureOn(managers.features, Feature::tasks)) {
            QObject::connect(
                SidebarMenuItem::add(create, listMenuText("New Task"), QStringLiteral("ryx.checkmark.circle.fill")),
                &QAction::triggered, menu, [tasks, guard] {
                    if (!tasks || !guard)
                        return;
                    tasks->setSelectedTasks({});
                    TaskModalMode::Create mode;
                    mode.defaultList = guard;
                    tasks->setTaskModalMode(TaskModalMode{mode});
                });
        }
        // A section or column only where the host offers it, tasks are on and the list is not
        // grouped by a property (groups are not sections).
        const ItemCollectionDisplay display =
            tasks ? tasks->collectionDisplay(ItemCollection::list(list)) : ItemCollectionDisplay();
        if (showsNewSection && tasks && isFeatureOn(tasks->featureManager(), Feature::tasks) && !display.grouping) {
            const bool kanban = display.layout == UILayout::kanban;
            QObject::connect(SidebarMenuItem::add(create, kanban ? listMenuText("New Column") : listMenuText("New Section"),
                                                  kanban ? QStringLiteral("ryx.columns.fill")
                                                         : QStringLiteral("ryx.section.fill")),
                             &QAction::triggered, menu, [tasks, guard] {
                                 if (tasks && guard)
                                     tasks->setSectionModalMode(SectionModalMode::create(guard));
                             });
        }
    }

    if (isFeatureOn(managers.features, Feature::timeTracking)) {
        if (isListInFocus(focus, *list)) {
            QObject::connect(SidebarMenuItem::add(menu, listMenuText("Unfocus List"), QStringLiteral("ryx.bolt.fill")),
                             &QAction::triggered, menu, [focus] {
                                 if (focus)
                                     focus->endSession();
                             });
        } else {
            QMenu *focusFor = SidebarMenuItem::addSubmenu(menu, listMenuText("Focus for"), QStringLiteral("ryx.bolt.fill"));
            const QList<FocusChoice> choices = focusChoices();
            for (qsizetype i = 0; i < choices.size(); ++i) {
                // The stopwatch, then the timers.
                if (i == 1)
                    focusFor->addSeparator();
                QObject::connect(SidebarMenuItem::add(focusFor, choices.at(i).title), &QAction::triggered, menu,
                                 [focus, guard, duration = choices.at(i).duration] {
                                     if (focus && guard)
                                         focus->focus(FocusItem::list(guard),
                                                      duration ? std::optional<double>(double(duration->count()))
                                                               : std::nullopt);
                                 });
            }
            focusFor->addSeparator();
            const auto openPicker = managers.openPropertyPicker;
            QObject::connect(SidebarMenuItem::add(focusFor, listMenuText("Custom...")), &QAction::triggered, menu,
                             [openPicker, guard] {
                                 if (openPicker && guard)
                                     openPicker(PropertyPicker::duration,
                                                PropertyPickerTarget::focusItem(FocusItem::list(guard)));
                             });
        }
    }

    if (showAllOptions) {
        QObject::connect(SidebarMenuItem::add(menu, listMenuText("Archive"), QStringLiteral("ryx.archive.fill")),
                         &QAction::triggered, menu, [tasks, guard] {
                             if (tasks && guard)
                                 tasks->setListToArchive(guard);
                         });
        QObject::connect(SidebarMenuItem::add(menu, listMenuText("Delete"), QStringLiteral("ryx.trash.fill"), true),
                         &QAction::triggered, menu, [tasks, guard] {
                             if (tasks && guard)
                                 tasks->setListToDelete(guard);
                         });
    }
}

} // namespace Vostrel
