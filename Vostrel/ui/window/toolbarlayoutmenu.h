#pragma once

#include "Vostrel/navigation/collectiondisplay.h"
#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QPointer>

#include <optional>

class QMenu;

namespace Vostrel {

class DataManager;
class ItemCollection;
class TaskManager;
class WorkspaceManager;
struct WorkspaceMember;

// The toolbar's layout menu of an items page: layout, grouping, sort, filters, two display
// switches and a reset, each written to the task manager at once. The glyph takes the accent
// colour while the page's display differs from its default.
class ToolbarLayoutMenu : public GlyphButton
{
    Q_OBJECT
public:
    ToolbarLayoutMenu(TaskManager *tasks, DataManager *data, WorkspaceManager *workspaces, QWidget *parent = nullptr);

    // A display counts as default when it equals the default for its own content choice.
    static bool isAtDefault(const ItemCollectionDisplay &display);
    static ItemCollectionDisplay resetDisplay(const ItemCollectionDisplay &display);
    static bool showsLayoutControl(const std::optional<ItemCollection> &collection);
    static bool showsGroupBy(const std::optional<ItemCollection> &collection);
    // "None" first; "Assignee" only for a workspace of two or more people.
    static QList<std::optional<TaskGrouping>> groupingOptions(qsizetype memberCount);
    static QString groupingTitle(const std::optional<TaskGrouping> &grouping);
    static QString sortTitle(const std::optional<TaskSort> &sort);
    static bool showsCompletedToggle(const ItemCollectionDisplay &display, const std::optional<ItemCollection> &collection);
    static bool showsEmptyGroupsToggle(const ItemCollectionDisplay &display);
    static QString emptyGroupsTitle(const ItemCollectionDisplay &display);
    // The chosen member's full name (else e-mail); "All" for none or a member no longer there.
    static QString assigneeFilterTitle(const QList<WorkspaceMember> &members, const std::optional<QString> &assigneeId);

    // The menu as it stands now (the caller owns it); rebuilt on every opening.
    QMenu *buildMenu(QWidget *parent) const;
    bool isMenuOpen() const { return m_menuOpen; }

private:
    void updateGlyph();
    void openMenu();
    void write(const ItemCollectionDisplay &display) const;
    QList<WorkspaceMember> members() const;

    QPointer<TaskManager> m_tasks;
    QPointer<DataManager> m_data;
    QPointer<WorkspaceManager> m_workspaces;
    bool m_menuOpen = false;
};

} // namespace Vostrel
