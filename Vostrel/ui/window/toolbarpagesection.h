#pragma once

#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/services/feature.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace Vostrel {

class DataManager;
class FeatureManager;
class NavigationManager;
class TaskManager;
class ToolbarDotsButton;
class ToolbarLayoutMenu;
class ToolbarNewItemButton;
class WorkspaceManager;

// The controls of the focused pane's page at the trailing end of the toolbar, then the "New"
// button. Rebuilt whenever the focused page or the feature switches change, so each control
// starts afresh (a closed menu).
class ToolbarPageSection : public QWidget
{
    Q_OBJECT
public:
    enum class Control {
        notesLayout,
        layoutMenu,
        noteExport,
        agentDetails,
        calendarDateNavigation,
        meet,
        calendars,
        analyticsDateNavigation,
        lists,
        analyticsExport,
        separator,
    };
    // The controls of a page, left to right; none without a focused pane.
    static QList<Control> controls(const std::optional<NavigationPage> &page, const std::function<bool(Feature)> &isEnabled);
    static bool showsNewItemButton(const std::function<bool(Feature)> &isEnabled);
    // The tab strip is told the sidebar shows only when it is shown and fits beside the content.
    static bool tabStripShowsSidebar(bool showSidebar, bool sidebarFits) { return showSidebar && sidebarFits; }

    struct Managers
    {
        NavigationManager *navigation = nullptr;
        TaskManager *tasks = nullptr;
        DataManager *data = nullptr;
        WorkspaceManager *workspaces = nullptr;
        FeatureManager *features = nullptr;
    };
    explicit ToolbarPageSection(const Managers &managers, QWidget *parent = nullptr);

    // The controls on show now (the ones this build has a view for).
    QList<Control> shownControls() const { return m_shown; }
    ToolbarLayoutMenu *layoutMenu() const { return m_layoutMenu; }
    ToolbarDotsButton *listsButton() const { return m_listsButton; }
    ToolbarNewItemButton *newItemButton() const { return m_newItem; }

private:
    void rebuild();
    void updateListsButton();
    bool isEnabled(Feature feature) const;

    Managers m_managers;
    QPointer<QObject> m_watchedTab;
    QHBoxLayout *m_row;
    QList<Control> m_shown;
    ToolbarLayoutMenu *m_layoutMenu = nullptr;
    ToolbarDotsButton *m_listsButton = nullptr;
    ToolbarNewItemButton *m_newItem = nullptr;
};

} // namespace Vostrel
