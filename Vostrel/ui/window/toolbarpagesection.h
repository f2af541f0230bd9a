#pragma once

#include "Vostrel/navigation/meetingprovider.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/services/feature.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QMenu;

namespace Vostrel {

class AgentsManager;
class AnalyticsManager;
class NotePageExporter;
class ToastManager;
class ToolbarAgentDetailsButton;
class ToolbarExportButton;
class CalendarManager;
class DataManager;
class NotesManager;
class ToolbarDateNavigation;
class FeatureManager;
class NavigationManager;
class TaskManager;
class ToolbarDotsButton;
class ToolbarLayoutMenu;
class ToolbarNewItemButton;
class ToolbarNotesLayoutControl;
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
        CalendarManager *calendar = nullptr;
        AnalyticsManager *analytics = nullptr;
        NotesManager *notes = nullptr;
        AgentsManager *agents = nullptr;
        ToastManager *toasts = nullptr;
    };
    explicit ToolbarPageSection(const Managers &managers, QWidget *parent = nullptr);

    // The controls on show now (the ones this build has a view for).
    QList<Control> shownControls() const { return m_shown; }
    ToolbarLayoutMenu *layoutMenu() const { return m_layoutMenu; }
    ToolbarNotesLayoutControl *notesLayoutControl() const { return m_notesLayout; }
    ToolbarDotsButton *listsButton() const { return m_listsButton; }
    ToolbarNewItemButton *newItemButton() const { return m_newItem; }
    ToolbarDateNavigation *dateNavigation() const { return m_dateNavigation; }
    QAbstractButton *meetButton() const { return m_meetButton; }
    ToolbarDotsButton *calendarsButton() const { return m_calendarsButton; }
    ToolbarAgentDetailsButton *agentDetailsButton() const { return m_agentDetailsButton; }
    // The export button of a note or analytics page.
    ToolbarExportButton *exportButton() const { return m_exportButton; }
    // Stands in for the note editor's export while a note page is focused.
    NotePageExporter *notePageExporter() const { return m_notePageExporter; }

    // The compact toolbar's forms: the counted lists and calendars show their dots alone, the
    // meet button its logo, the date navigation its period's symbol and a circle for "Today".
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The width the controls ask for in either form, whichever is shown.
    int widthFor(bool compact);

    // "1 Calendar", else the count and " Calendars" (0 included).
    static QString calendarsLabel(qsizetype count);
    // The tooltip of the meet button: "New " and the provider's name.
    static QString meetHelpText(MeetingProvider provider);
    // The context menu of the meet button: every provider but none.
    QMenu *buildMeetMenu(QWidget *parent);

Q_SIGNALS:
    // A meeting link could not be opened; `reason` says why.
    void meetingFailed(const QString &reason);
    // An export the user asked for ended without a file; `message` says why.
    void exportFailed(const QString &message);
    // The controls were built anew (another page, other features).
    void controlsChanged();

private:
    void rebuild();
    void applyCompact();
    void updateListsButton();
    void updateCalendarsButton();
    void updateDateNavigation();
    void updateMeetButton();
    void startMeeting(MeetingProvider provider);
    void connectManagers();
    bool isEnabled(Feature feature) const;
    void exportAnalytics(int format);
    void reportExportFailure(const QString &message);

    Managers m_managers;
    QPointer<QObject> m_watchedTab;
    QHBoxLayout *m_row;
    QList<Control> m_shown;
    ToolbarLayoutMenu *m_layoutMenu = nullptr;
    ToolbarNotesLayoutControl *m_notesLayout = nullptr;
    ToolbarDotsButton *m_listsButton = nullptr;
    ToolbarNewItemButton *m_newItem = nullptr;
    ToolbarDateNavigation *m_dateNavigation = nullptr;
    QAbstractButton *m_meetButton = nullptr;
    ToolbarDotsButton *m_calendarsButton = nullptr;
    ToolbarAgentDetailsButton *m_agentDetailsButton = nullptr;
    ToolbarExportButton *m_exportButton = nullptr;
    NotePageExporter *m_notePageExporter = nullptr; // a child; deleted later on rebuild
    bool m_onCalendar = false;
    bool m_compact = false;
};

} // namespace Vostrel
