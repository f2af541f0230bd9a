#include "Vostrel/ui/window/toolbarlayoutmenu.h"

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QTimer>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

namespace Vostrel {

namespace {

ItemCollectionDisplay defaultDisplay(ListContent content)
{
    ItemCollectionDisplay display;
    display.content = content;
    return display;
}

bool isListTasksOrInbox(const std::optional<ItemCollection> &collection)
{
    if (!collection)
        return false;
    const auto kind = collection->kind();
    return kind == ItemCollection::Kind::list || kind == ItemCollection::Kind::tasks
        || kind == ItemCollection::Kind::inbox;
}

// A submenu of choices, one checked, titled with the row's title and the current value.
template<typename Value>
void addChoices(QMenu *menu, const QString &title, const QString &image, const QList<Value> &values,
                const Value &current, const std::function<QString(const Value &)> &text,
                const std::function<void(const Value &)> &choose)
{
    QMenu *sub = menu->addMenu(title + u'\t' + text(current));
    sub->menuAction()->setObjectName(title);
    sub->menuAction()->setData(image);
    auto *group = new QActionGroup(sub);
    for (const Value &value : values) {
        QAction *action = sub->addAction(text(value));
        action->setCheckable(true);
        action->setChecked(value == current);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, sub, [choose, value] { choose(value); });
    }
}

} // namespace

ToolbarLayoutMenu::ToolbarLayoutMenu(TaskManager *tasks, DataManager *data, WorkspaceManager *workspaces,
                                     QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.stack.small.fill"), parent), m_tasks(tasks), m_data(data),
      m_workspaces(workspaces)
{
    setObjectName(QStringLiteral("layoutMenu"));
    setButtonSize(30);
    setAccessibleName(tr("Layout"));
    // The menu binds no key of its own: no shortcut is shown.
    setHelp(tr("Layout"));
    connect(this, &GlyphButton::clicked, this, &ToolbarLayoutMenu::openMenu);
    if (m_tasks) {
        connect(m_tasks, &TaskManager::collectionDisplaysChanged, this, &ToolbarLayoutMenu::updateGlyph);
        connect(m_tasks, &TaskManager::managersChanged, this, &ToolbarLayoutMenu::updateGlyph);
    }
    updateGlyph();
}

bool ToolbarLayoutMenu::isAtDefault(const ItemCollectionDisplay &display)
{
    return display == defaultDisplay(display.content);
}

ItemCollectionDisplay ToolbarLayoutMenu::resetDisplay(const ItemCollectionDisplay &display)
{
    return defaultDisplay(display.content);
}

bool ToolbarLayoutMenu::showsLayoutControl(const std::optional<ItemCollection> &collection)
{
    return collection && collection->supportsKanban();
}

bool ToolbarLayoutMenu::showsGroupBy(const std::optional<ItemCollection> &collection)
{
    return isListTasksOrInbox(collection);
}

QList<std::optional<TaskGrouping>> ToolbarLayoutMenu::groupingOptions(qsizetype memberCount)
{
    QList<std::optional<TaskGrouping>> options{std::nullopt, TaskGrouping::status, TaskGrouping::priority,
                                               TaskGrouping::date};
    if (memberCount >= 2)
        options.append(TaskGrouping::assignee);
    return options;
}

QString ToolbarLayoutMenu::groupingTitle(const std::optional<TaskGrouping> &grouping)
{
    if (!grouping)
        return tr("None");
    switch (*grouping) {
    case TaskGrouping::status:
        return tr("Status");
    case TaskGrouping::priority:
        return tr("Priority");
    case TaskGrouping::date:
        return tr("Date");
    case TaskGrouping::assignee:
        return tr("Assignee");
    }
    return tr("None");
}

QString ToolbarLayoutMenu::sortTitle(const std::optional<TaskSort> &sort)
{
    if (!sort)
        return tr("Manual");
    switch (*sort) {
    case TaskSort::date:
        return tr("Date");
    case TaskSort::creationDate:
        return tr("Creation Date");
    case TaskSort::priority:
        return tr("Priority");
    case TaskSort::title:
        return tr("Title");
    }
    return tr("Manual");
}

bool ToolbarLayoutMenu::showsCompletedToggle(const ItemCollectionDisplay &display,
                                             const std::optional<ItemCollection> &collection)
{
    if (display.layout != UILayout::kanban || !collection)
        return false;
    return collection->kind() == ItemCollection::Kind::list || collection->kind() == ItemCollection::Kind::tasks;
}

bool ToolbarLayoutMenu::showsEmptyGroupsToggle(const ItemCollectionDisplay &display)
{
    return display.grouping && *display.grouping != TaskGrouping::date;
}

QString ToolbarLayoutMenu::emptyGroupsTitle(const ItemCollectionDisplay &display)
{
    return display.layout == UILayout::kanban ? tr("Show Empty Columns") : tr("Show Empty Sections");
}

QString ToolbarLayoutMenu::assigneeFilterTitle(const QList<WorkspaceMember> &members,
                                               const std::optional<QString> &assigneeId)
{
    if (!assigneeId)
        return tr("All");
    for (const WorkspaceMember &member : members) {
        if (member.id() == *assigneeId)
            return member.fullName().value_or(member.email);
    }
    return tr("All");
}

QList<WorkspaceMember> ToolbarLayoutMenu::members() const
{
    const Workspace *workspace = m_workspaces ? m_workspaces->activeWorkspace() : nullptr;
    return workspace ? workspace->members() : QList<WorkspaceMember>{};
}

void ToolbarLayoutMenu::updateGlyph()
{
    const bool atDefault = !m_tasks || isAtDefault(m_tasks->currentCollectionDisplay());
    setGlyphColor(atDefault ? std::nullopt : std::optional<QColor>(Theme::accent(this)));
}

void ToolbarLayoutMenu::write(const ItemCollectionDisplay &display) const
{
    if (m_tasks)
        m_tasks->setCollectionDisplay(display, m_tasks->currentItemCollection());
}

QMenu *ToolbarLayoutMenu::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("layoutMenuPopover"));
    menu->setMinimumWidth(240);
    if (!m_tasks)
        return menu;
    const QPointer<const ToolbarLayoutMenu> self(this);
    const std::optional<ItemCollection> collection = m_tasks->currentItemCollection();
    const ItemCollectionDisplay display = m_tasks->currentCollectionDisplay();
    const QList<WorkspaceMember> people = members();
    // Every choice changes one field of the display as it is at that moment.
    const auto change = [self](auto &&edit) {
        if (!self || !self->m_tasks)
            return;
        ItemCollectionDisplay next = self->m_tasks->currentCollectionDisplay();
        edit(next);
        self->write(next);
    };

    if (showsLayoutControl(collection)) {
        auto *layouts = new QActionGroup(menu);
        for (UILayout layout : TaskManager::allowedLayouts(*collection)) {
            QAction *action = menu->addAction(tabTitle(layout));
            action->setObjectName(QStringLiteral("layout.") + toString(layout));
            action->setCheckable(true);
            action->setChecked(display.layout == layout);
            layouts->addAction(action);
            connect(action, &QAction::triggered, menu, [change, layout] {
                change([layout](ItemCollectionDisplay &d) { d.layout = layout; });
            });
        }
    }

    menu->addSection(tr("Arrange"));
    if (showsGroupBy(collection)) {
        addChoices<std::optional<TaskGrouping>>(
            menu, tr("Group By"), QStringLiteral("ryx.stack.fill"), groupingOptions(people.size()), display.grouping,
            &ToolbarLayoutMenu::groupingTitle, [change](const std::optional<TaskGrouping> &value) {
                change([value](ItemCollectionDisplay &d) { d.grouping = value; });
            });
    }
    addChoices<std::optional<TaskSort>>(
        menu, tr("Sort By"), QStringLiteral("ryx.arrow.up.down"),
        {std::nullopt, TaskSort::date, TaskSort::creationDate, TaskSort::priority, TaskSort::title}, display.sort,
        &ToolbarLayoutMenu::sortTitle, [change](const std::optional<TaskSort> &value) {
            change([value](ItemCollectionDisplay &d) { d.sort = value; });
        });

    menu->addSection(tr("Filter"));
    addChoices<std::optional<Priority>>(
        menu, tr("Priority"), QStringLiteral("ryx.flag.fill"),
        {std::nullopt, Priority::critical, Priority::important, Priority::low}, display.filter.priority,
        [](const std::optional<Priority> &p) { return p ? title(*p) : tr("All"); },
        [change](const std::optional<Priority> &value) {
            change([value](ItemCollectionDisplay &d) { d.filter.priority = value; });
        });
    QList<std::optional<QString>> statusIds{std::nullopt};
    QHash<QString, QString> statusNames;
    if (m_data) {
        for (const Status *status : m_data->sortedStatuses()) {
            statusIds.append(status->id());
            statusNames.insert(status->id(), status->name());
        }
    }
    addChoices<std::optional<QString>>(
        menu, tr("Status"), QStringLiteral("ryx.circle.half.inset"), statusIds, display.filter.statusId,
        [statusNames](const std::optional<QString> &id) {
            return id && statusNames.contains(*id) ? statusNames.value(*id) : tr("All");
        },
        [change](const std::optional<QString> &value) {
            change([value](ItemCollectionDisplay &d) { d.filter.statusId = value; });
        });
    if (people.size() >= 2) {
        QList<std::optional<QString>> memberIds{std::nullopt};
        for (const WorkspaceMember &member : people)
            memberIds.append(member.id());
        addChoices<std::optional<QString>>(
            menu, tr("Assignee"), QStringLiteral("ryx.users.fill"), memberIds, display.filter.assigneeId,
            [people](const std::optional<QString> &id) { return assigneeFilterTitle(people, id); },
            [change](const std::optional<QString> &value) {
                change([value](ItemCollectionDisplay &d) { d.filter.assigneeId = value; });
            });
    }

    const bool completed = showsCompletedToggle(display, collection);
    const bool emptyGroups = showsEmptyGroupsToggle(display);
    if (completed || emptyGroups) {
        menu->addSection(tr("Display"));
        if (completed) {
            QAction *action = menu->addAction(tr("Show Completed"));
            action->setObjectName(QStringLiteral("showCompleted"));
            action->setCheckable(true);
            action->setChecked(!display.hidesCompletedColumn);
            connect(action, &QAction::triggered, menu, [change](bool on) {
                change([on](ItemCollectionDisplay &d) { d.hidesCompletedColumn = !on; });
            });
        }
        if (emptyGroups) {
            QAction *action = menu->addAction(emptyGroupsTitle(display));
            action->setObjectName(QStringLiteral("showEmptyGroups"));
            action->setCheckable(true);
            action->setChecked(display.showsEmptyGroups);
            connect(action, &QAction::triggered, menu, [change](bool on) {
                change([on](ItemCollectionDisplay &d) { d.showsEmptyGroups = on; });
            });
        }
    }

    if (!isAtDefault(display)) {
        menu->addSeparator();
        QAction *reset = menu->addAction(tr("Reset"));
        reset->setObjectName(QStringLiteral("reset"));
        connect(reset, &QAction::triggered, menu, [self, change] {
            change([](ItemCollectionDisplay &d) { d = resetDisplay(d); });
            // Reset keeps the menu open: it comes back without its Reset row.
            if (self)
                QTimer::singleShot(0, const_cast<ToolbarLayoutMenu *>(self.data()), &ToolbarLayoutMenu::openMenu);
        });
    }
    return menu;
}

void ToolbarLayoutMenu::openMenu()
{
    if (m_menuOpen)
        return;
    QMenu *menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menuOpen = true;
    setHighlighted(true);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        setHighlighted(false);
    });
    // Below the button, its trailing edges aligned, 11 points away.
    const QSize size = menu->sizeHint();
    menu->popup(mapToGlobal(QPoint(width() - size.width(), height() + 11)));
}

} // namespace Vostrel
