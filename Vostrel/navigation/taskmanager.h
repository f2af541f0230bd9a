#pragma once

#include "Vostrel/navigation/collectiondisplay.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/noteblockgrouping.h"
#include "Vostrel/services/feature.h"
// The list modal mode builds its list pointer inline, so List must be complete here.
#include "Vostrel/records/list.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/values/sectionmodalmode.h"
#include "Vostrel/values/statusmodalmode.h"
#include "Vostrel/values/taskmodalmode.h"
#include "platform/calendarstore.h"
#include "platform/date.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

class DataManager;
class FeatureManager;
class List;
class ListSection;
class NavigationManager;
class Note;
class Task;

// The view state around tasks, notes and lists that several views share: selections,
// groupings, the modal modes, the display of every items page per workspace, and what each
// items page shows in which order. Main thread only.
class TaskManager : public QObject
{
    Q_OBJECT
public:
    // Workspace id to collection id to display.
    using Displays = QHash<QString, QHash<QString, ItemCollectionDisplay>>;
    // Day start to the events of that day, all-day first, then by start.
    using EventsByDay = QMap<Platform::Date, QList<Platform::CalendarEvent>>;

    static const QString showEventInItemCollectionViewKey; // "showEventInItemCollectionView"
    // More copies than this are cut short by the data manager.
    static constexpr int maxDuplicatedTasks = 200;

    // Reads "showEventInItemCollectionView" and "collectionDisplays" from `settings` (kept by
    // reference; it must outlive the manager).
    explicit TaskManager(Platform::Settings &settings, QObject *parent = nullptr);
    ~TaskManager() override;

    // --- managers (weak)
    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    NavigationManager *navigationManager() const;
    void setNavigationManager(NavigationManager *manager);
    FeatureManager *featureManager() const;
    void setFeatureManager(FeatureManager *manager);

    // --- state (setters notify only on a change unless said otherwise)
    bool showEventInItemCollectionView() const { return m_showEventInItemCollectionView; }
    // Stores on every call.
    void setShowEventInItemCollectionView(bool show);
    std::optional<ItemCollection> currentItemCollection() const;
    bool showsEventsInItemCollections() const;
    const QSet<Task *> &selectedTasks() const { return m_selectedTasks; }
    void setSelectedTasks(const QSet<Task *> &tasks);
    const QSet<Note *> &selectedNotes() const { return m_selectedNotes; }
    void setSelectedNotes(const QSet<Note *> &notes);
    const QSet<Task *> &tasksBeingGrouped() const { return m_tasksBeingGrouped; }
    void setTasksBeingGrouped(const QSet<Task *> &tasks);
    const std::optional<NoteBlockGrouping> &blocksBeingGrouped() const { return m_blocksBeingGrouped; }
    // Always notifies. A pending grouping that is replaced is told it was not made.
    void setBlocksBeingGrouped(std::optional<NoteBlockGrouping> grouping);
    bool isListEditing() const { return m_isListEditing; }
    void setIsListEditing(bool editing);
    double listEditPreparationProgress() const { return m_listEditPreparationProgress; }
    void setListEditPreparationProgress(double progress);
    const std::optional<TaskModalMode> &taskModalMode() const { return m_taskModalMode; }
    // Records "Task Opened" when editing starts on another task; closing an edit empties the
    // selection unless clearsSelectionOnEditModalClose was false.
    void setTaskModalMode(const std::optional<TaskModalMode> &mode);
    const std::optional<ListModalMode> &listModalMode() const { return m_listModalMode; }
    void setListModalMode(const std::optional<ListModalMode> &mode);
    const std::optional<SectionModalMode> &sectionModalMode() const { return m_sectionModalMode; }
    void setSectionModalMode(const std::optional<SectionModalMode> &mode);
    const std::optional<StatusModalMode> &statusModalMode() const { return m_statusModalMode; }
    void setStatusModalMode(const std::optional<StatusModalMode> &mode);
    List *listToDelete() const;
    void setListToDelete(List *list);
    List *listToArchive() const;
    void setListToArchive(List *list);
    bool showsTaskPanel() const { return m_showsTaskPanel; }
    void setShowsTaskPanel(bool shows);
    Task *hoveredTask() const;
    void setHoveredTask(Task *task);
    const std::optional<QString> &sectionTitleFocusRequest() const { return m_sectionTitleFocusRequest; }
    void setSectionTitleFocusRequest(const std::optional<QString> &sectionId);
    // Not observed.
    bool suppressNextInsertedSelection = false;
    bool clearsSelectionOnEditModalClose = true;

    // Signed out (no user id): empties the selection and every collection display.
    void resetAfterSignOut(const std::optional<QString> &userId);

    // --- collection displays
    const Displays &collectionDisplays() const { return m_displays; }
    // Replaces every display and stores them (unreadable stored entries are kept).
    void setCollectionDisplays(const Displays &displays);
    ItemCollectionDisplay currentCollectionDisplay() const;
    // The display of the collection in the active workspace, corrected for the collection.
    ItemCollectionDisplay collectionDisplay(const std::optional<ItemCollection> &collection) const;
    // A default display removes the entry. Without an active workspace the displays of the
    // local store (kept under the empty workspace id) are read and written.
    void setCollectionDisplay(const ItemCollectionDisplay &display, const std::optional<ItemCollection> &collection);
    void setContent(ListContent content, const ItemCollection &collection);
    bool allowsMixedContent(const std::optional<ItemCollection> &collection) const;
    static QList<UILayout> allowedLayouts(const ItemCollection &collection);

    // --- contents
    QList<Task *> visibleTasks(const ItemCollection &collection) const;
    QList<Task *> completedTasks(const ItemCollection &collection) const;
    QList<Task *> selectedVisibleTasks() const;
    QList<Note *> notes(const ItemCollection &collection) const;
    bool showsSectionHeaders(const ItemCollection &collection) const;
    QString newItemKind(const ItemCollection &collection) const;
    bool newItemIsNote() const;
    // A section at the top of the list; an empty title asks its header to take the typing.
    void createSection(List &list, const QString &title);
    // The new-section command of the current list page: splits the section of a selected task
    // below it, or adds an untitled section (last on a board, first otherwise).
    void createSectionInCurrentList();
    // Moves the tasks into a new untitled section of the current list.
    void createSection(const QSet<Task *> &tasks);
    // Stable sort by the collection's display sort; unchanged without one.
    QList<Task *> sortedTasks(const QList<Task *> &tasks, const ItemCollection &collection) const;

    // --- events
    EventsByDay eventsByDay(const Platform::Date &from, const Platform::Date &to) const;
    EventsByDay eventsByDay(const Platform::Date &from) const;
    // Lays out already fetched events on the days between the two dates.
    static EventsByDay layOutEventsByDay(const QList<Platform::CalendarEvent> &events, const Platform::Date &from,
                                         const Platform::Date &to,
                                         const Platform::SharedCalendar &calendar = Platform::sharedCalendar());
    static QList<Platform::Date> days(const Platform::Date &from, int count,
                                      const Platform::SharedCalendar &calendar = Platform::sharedCalendar());
    void showEventInCalendar(const Platform::CalendarEvent &event);

    // --- selection commands
    void openNewTask(const Platform::Date &date);
    void openNewTask(ListSection *section);
    void groupIntoTask(const QSet<Task *> &tasks);
    void groupBlocksIntoTask(const QList<Subtask> &subtasks, List *list, std::function<void(bool)> finish);
    QList<Subtask> subtasksForGrouping() const;
    void finishGrouping();
    // The task modal closed without making a task.
    void cancelGrouping();
    void showTaskCreatedToast(Task &task);
    void deleteSelectedOrHoveredTasks();
    void duplicateTasks(const QSet<Task *> &tasks);

Q_SIGNALS:
    void managersChanged();
    void showEventInItemCollectionViewChanged();
    void selectedTasksChanged();
    void selectedNotesChanged();
    void tasksBeingGroupedChanged();
    void blocksBeingGroupedChanged();
    void isListEditingChanged();
    void listEditPreparationProgressChanged();
    void collectionDisplaysChanged();
    void taskModalModeChanged();
    void listModalModeChanged();
    void sectionModalModeChanged();
    void statusModalModeChanged();
    void listToDeleteChanged();
    void listToArchiveChanged();
    void showsTaskPanelChanged();
    void hoveredTaskChanged();
    void sectionTitleFocusRequestChanged();

private:
    QString activeWorkspaceId() const;
    bool featureOn(Feature feature, bool withoutManager) const;
    void storeDisplays();

    Platform::Settings &m_settings;
    QPointer<DataManager> m_dataManager;
    QPointer<NavigationManager> m_navigationManager;
    QPointer<FeatureManager> m_featureManager;
    bool m_showEventInItemCollectionView = true;
    QSet<Task *> m_selectedTasks;
    QSet<Note *> m_selectedNotes;
    QSet<Task *> m_tasksBeingGrouped;
    std::optional<NoteBlockGrouping> m_blocksBeingGrouped;
    bool m_isListEditing = false;
    double m_listEditPreparationProgress = 0;
    Displays m_displays;
    // Stored displays this version cannot read, by workspace then collection; written back
    // as they were unless the user sets that display.
    QJsonObject m_unreadableDisplays;
    std::optional<TaskModalMode> m_taskModalMode;
    std::optional<ListModalMode> m_listModalMode;
    std::optional<SectionModalMode> m_sectionModalMode;
    std::optional<StatusModalMode> m_statusModalMode;
    QPointer<List> m_listToDelete;
    QPointer<List> m_listToArchive;
    bool m_showsTaskPanel = false;
    QPointer<Task> m_hoveredTask;
    std::optional<QString> m_sectionTitleFocusRequest;
};

} // namespace Vostrel
