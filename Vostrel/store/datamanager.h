#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/agents/mcpconnection.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/calendar/eventspan.h"
#include "Vostrel/records/mention.h"
#include "Vostrel/records/cover.h"
#include "Vostrel/records/statuscategory.h"
#include "Vostrel/records/taskseed.h"
#include "Vostrel/store/datachangeerror.h"
#include "Vostrel/store/recordoperationerror.h"
#include "Vostrel/store/rowwrite.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/noteitem.h"
#include "Vostrel/navigation/propertypickertarget.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/values/frequency.h"
#include "NoteEditor/store/notemention.h"
#include "Vostrel/agents/agentcall.h"
#include "Vostrel/agents/agentmessage.h"
#include "Vostrel/agents/agentprompt.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/icon.h"
#include "Vostrel/store/taskclosingqueue.h"
#include "Vostrel/store/taskoperations.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskcomment.h"
#include "Vostrel/records/workspaceexport.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/store/rowwrite.h"
#include "Vostrel/values/toasttype.h"
#include "platform/database.h"
#include "platform/date.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtCore/QVariant>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace NoteEditor {
class NoteStore;
}

namespace Platform {
class CalendarStore;
struct CalendarStoreError;
class UndoManager;
}

namespace Vostrel {

class Agent;
class AgentConversation;
class AgentsManager;
class DataChange;
struct DataChangeEvent;
struct DataChangeNote;
class Event;
struct DataChangeFocusSegment;
struct DataChangeList;
struct DataChangeTask;
class FeatureManager;
class FocusManager;
class FocusSegment;
class FocusSession;
class List;
class ListSection;
class NoteFileService;
class SoundManager;
class TaskAgentIdentity;
class TaskAssignment;
class ToastManager;
class Note;
class Status;
class SyncManager;
class Task;
class UserManager;
class Workspace;
class WorkspaceManager;

// The application's record caches and the operations around them. One object per id:
// records added here are owned by the manager (as QObject children) and shared by every
// view. Main thread only.
class DataManager : public QObject
{
    Q_OBJECT
public:
    // Creates the sync manager as a child (`new SyncManager(this)`) and hands it this data
    // manager (`SyncManager::setDataManager(this)`); reads "preferredCalendarIdentifier".
    // Nothing is loaded here.
    explicit DataManager(QObject *parent = nullptr);
    ~DataManager() override;

    // --- other managers (weak; the application object owns them and sets them after start)

    FocusManager *focusManager() const;
    void setFocusManager(FocusManager *manager);
    UserManager *userManager() const;
    void setUserManager(UserManager *manager);
    WorkspaceManager *workspaceManager() const;
    void setWorkspaceManager(WorkspaceManager *manager);
    FeatureManager *featureManager() const;
    void setFeatureManager(FeatureManager *manager);
    // Receives the undo actions of the data operations; none until the window hands it over.
    Platform::UndoManager *undoManager() const;
    void setUndoManager(Platform::UndoManager *manager);

    // The local database and its watched queries; owned, never null once constructed with
    // the sync layer present.
    SyncManager *syncManager() const { return m_syncManager; }

    // --- load flags

    // True once the user-level queries have delivered; also set by sign-out.
    bool isUserCacheLoaded() const { return m_isUserCacheLoaded; }
    void setIsUserCacheLoaded(bool loaded);
    // False while the workspace caches are being (re)filled.
    bool isWorkspaceCacheLoaded() const { return m_isWorkspaceCacheLoaded; }
    void setIsWorkspaceCacheLoaded(bool loaded);
    bool hasCompletedFirstLoad() const { return m_hasCompletedFirstLoad; }
    void setHasCompletedFirstLoad(bool completed);
    // With nobody signed in, or a signed-in user whose workspaces have loaded without an active
    // one, no load will come: the caches count as loaded and the first load as complete, so the
    // window opens. Does nothing while a signed-in user's records are (or will be) loading.
    void markNothingToLoad();
    // The last seen state of the notes feature (plain field, not observed).
    bool loadsNotes() const { return m_loadsNotes; }

    // --- calendar selection

    std::optional<QString> preferredCalendarIdentifier() const { return m_preferredCalendarIdentifier; }
    // Writes the setting "preferredCalendarIdentifier" on every call (removes it for none);
    // notifies only on a change.
    void setPreferredCalendarIdentifier(const std::optional<QString> &identifier);
    qint64 calendarStoreRevision() const { return m_calendarStoreRevision; }
    void setCalendarStoreRevision(qint64 revision);
    qint64 eventWriteCount() const { return m_eventWriteCount; }
    void countEventWrite() { ++m_eventWriteCount; }
    std::function<void()> onCalendarStoreChanged;

    // --- caches
    //
    // Each cache maps a record id to the one shared object, owned by the data manager as a
    // QObject child. addX keeps an already cached object with the same id and drops the new
    // one; takeX hands a record back to the caller. A cache signals `allXChanged()` only when
    // its set of ids changed; inside a CacheChangeScope each cache signals at most once, when
    // the outermost scope ends. Records deleted by someone else leave their cache.

    const QHash<QString, Task *> &allTasks() const { return m_tasks; }

    // Takes `task` into the cache and returns the cached object. When a task with that id is
    // already cached, that object stays and `task` is dropped.
    Task *addTask(std::unique_ptr<Task> task);
    Task *task(const QString &id) const;
    QList<Task *> tasks() const { return m_tasks.values(); }
    // Hands a cached task back to the caller; null when none has that id.
    std::unique_ptr<Task> takeTask(const QString &id);
    // Room for `count` cached tasks, so a first load does not grow the cache step by step.
    void reserveTasks(qsizetype count) { m_tasks.reserve(count); }

    Status *addStatus(std::unique_ptr<Status> status);
    Status *status(const QString &id) const;
    QList<Status *> statuses() const { return m_statuses.values(); }
    const QHash<QString, Status *> &allStatuses() const { return m_statuses; }
    std::unique_ptr<Status> takeStatus(const QString &id);
    // The cached statuses that are not deleted, in listing order (category, rank, id).
    QList<Status *> sortedStatuses() const;

    const QHash<QString, List *> &allLists() const { return m_lists; }
    List *addList(std::unique_ptr<List> list);
    List *list(const QString &id) const;
    std::unique_ptr<List> takeList(const QString &id);

    const QHash<QString, Note *> &allNotes() const { return m_notes; }
    Note *addNote(std::unique_ptr<Note> note);
    Note *note(const QString &id) const;
    std::unique_ptr<Note> takeNote(const QString &id);

    const QHash<QString, FocusSegment *> &allSegments() const { return m_segments; }
    FocusSegment *addSegment(std::unique_ptr<FocusSegment> segment);
    FocusSegment *segment(const QString &id) const;
    std::unique_ptr<FocusSegment> takeSegment(const QString &id);

    const QHash<QString, Agent *> &allAgents() const { return m_agents; }
    Agent *addAgent(std::unique_ptr<Agent> agent);
    Agent *agent(const QString &id) const;
    std::unique_ptr<Agent> takeAgent(const QString &id);

    // --- agents: the user's group conversations and the agents manager

    // The group chats of the signed-in user in the active workspace, by id; owned like the
    // other caches. Only the group conversations watcher changes it, announcing each merge
    // once (allGroupsChanged).
    const QHash<QString, AgentConversation *> &allGroups() const { return m_groups; }
    AgentConversation *addGroup(std::unique_ptr<AgentConversation> group);
    AgentConversation *group(const QString &id) const { return m_groups.value(id); }
    std::unique_ptr<AgentConversation> takeGroup(const QString &id);
    void announceGroupsChanged() { Q_EMIT allGroupsChanged(); }
    // Runs the user's own agents on this device (weak; none until the application sets it).
    AgentsManager *agentsManager() const;
    void setAgentsManager(AgentsManager *manager);

    // Groups cache changes so that each cache announces one change for a whole merge.
    class CacheChangeScope
    {
    public:
        explicit CacheChangeScope(DataManager &manager);
        ~CacheChangeScope();
        CacheChangeScope(const CacheChangeScope &) = delete;
        CacheChangeScope &operator=(const CacheChangeScope &) = delete;

    private:
        DataManager &m_manager;
    };

    // The tasks of tasksForList for each list, in the given order.
    QList<Task *> tasksInLists(const QList<List *> &lists) const;
    // The cached tasks filed in `listId` that are not deleted, by rank in the list.
    QList<Task *> tasksForList(const QString &listId) const;
    // Unarchived root lists by rank; children of a list by rank; the unarchived lists in
    // outline order (each root followed depth-first by its children).
    QList<List *> rootLists() const;
    QList<List *> childLists(const List &list) const;
    QList<List *> lists() const;
    // True when the list or an ancestor (through parentId, cycles stopped) is archived.
    bool isListArchived(const List &list) const;
    // The unarchived agents by rank.
    QList<Agent *> agents() const;

    // --- record operations

    struct NewList
    {
        QString id;
        List *parent = nullptr;
        QString title;
        std::optional<QString> notes;
        std::optional<Cover> cover;
        std::optional<Icon> icon;
        ColorAsset color = ColorAsset::primary;
        QList<TaskSeed> seeds;                           // tasks without a section
        QList<std::pair<QString, QList<TaskSeed>>> sections; // section title and its tasks
        bool recordEvent = false;                        // log "List Created"
    };
    // A new list of the signed-in user in the active workspace, with its sections and seeded
    // tasks, cached and queued for saving at once; undoable ("Create List", then the only step
    // when starter tasks were made). Null when nobody is signed in or a cached list already
    // has the id.
    List *createList(const NewList &values);
    // Deletes the list with its unarchived child lists, tasks and notes, each undoable in the
    // same step ("Delete List"); a focus session on the list ends first.
    void deleteList(List &list);
    // Brings a deleted list back into the cache; undoable ("Restore List").
    void restoreList(List &list);

    // A new segment stored through storeFocusSegment (adopted by the data manager); it stays
    // uncached without an active workspace.
    FocusSegment *createFocusSegment(std::unique_ptr<FocusSegment> segment, bool registerUndo);
    void deleteFocusSegment(FocusSegment &segment);  // "Delete Focus Segment"
    void restoreFocusSegment(FocusSegment &segment); // "Restore Focus Segment"

    // --- default content of a new workspace

    // The first unarchived root list titled exactly "Getting Started", not deleted, of the
    // active workspace; null when there is none.
    List *gettingStartedList() const;
    // The Getting Started list, made with its sections and starter tasks when missing; null
    // when nobody is signed in.
    List *createDefaultContent();
    // The workspace's first agent, "Tumbly", shared in a team workspace. With the agents
    // feature on, the agents manager's data manager makes it and the agent greets the user
    // (nothing is made without an agents manager); otherwise it is made here, ungreeted.
    void createDefaultAgent();
    // createAgent(NewAgent) with these values.
    Agent *createAgent(const QString &name, const QString &title, bool isShared, const AgentAvatar &avatar);

    // --- agent-made and voice-captured changes

    // What the caller of applyChangeEvent brings along (its task manager's part).
    struct DataChangeCaller
    {
        // Set before anything else when a task is created, so the caller's view does not
        // select it.
        bool suppressNextInsertedSelection = false;
        // Deleting a list goes through the caller's data manager; none refuses the delete.
        QPointer<DataManager> dataManager;
    };
    // Carries out the change and stores in it the closure that reverses it. Fails, changing
    // nothing, when the record is missing, a create names a cached id, nobody is signed in,
    // too many tasks are cached, or the change would do nothing.
    std::expected<void, DataChangeError> applyChangeEvent(DataChange &change, DataChangeCaller *caller = nullptr);
    // Writes the values into the task through its setters; a status only when it differs.
    void applyTaskValues(const DataChangeTask &values, Task &task);

    // --- calendar events and notes of agent-made and voice-captured changes

    // The calendar store events are read from and written to; not owned. Its changes
    // reload allCalendars(), raise calendarStoreRevision() and call onCalendarStoreChanged.
    Platform::CalendarStore *calendarStore() const;
    void setCalendarStore(Platform::CalendarStore *store);
    const QList<EventCalendar> &allCalendars() const { return m_allCalendars; }
    void setAllCalendars(const QList<EventCalendar> &calendars);
    const QList<EventCalendar> &visibleCalendars() const { return m_visibleCalendars; }
    // Writes "visibleCalendarIDs" and calls onCalendarSelectionChanged on every call;
    // notifies only on a change.
    void setVisibleCalendars(const QList<EventCalendar> &calendars);
    std::function<void()> onCalendarSelectionChanged;
    // The preferred calendar when it is visible, else the store's default one when visible,
    // else a visible one. While none is chosen as visible every calendar counts as visible.
    std::optional<EventCalendar> calendarForNewEvents() const;
    // The store's event with its calendar resolved; null when the store has none.
    std::shared_ptr<Event> eventForIdentifier(const QString &identifier) const;
    // Points the event at the listed calendar its store event belongs to; leaves it otherwise.
    void resolveEventCalendar(Event &event) const;
    // Counts the write and saves the event for this occurrence only.
    std::expected<void, Platform::CalendarStoreError> saveEvent(Event &event);
    std::expected<void, Platform::CalendarStoreError> saveEventForSpan(Event &event, EventSpan span);
    // Counts each write and removes the events; the removed ones are undoable ("Delete
    // Event(s)"). The first refusal of the store is the error; the others are still removed.
    std::expected<void, Platform::CalendarStoreError> deleteEvents(const QList<std::shared_ptr<Event>> &events,
                                                                   EventSpan span);
    // Writes the values into the event with that identifier and saves it for this occurrence;
    // the identifier after the save, none when the event is gone or the save failed.
    std::optional<QString> updateEvent(const QString &identifier, const DataChangeEvent &values);

    // Waiting for confirmation: a changed repeating event whose save waits for the user's
    // choice of span, with the spans to offer. saveEvent holds it instead of writing; while one
    // waits, a save of another such event drops that event's edits and is refused (superseded).
    struct EventSaveConfirmation
    {
        QPointer<Event> event;
        QList<EventSpan> spans;
    };
    // Empty once the event is gone.
    std::optional<EventSaveConfirmation> eventSaveToConfirm() const;
    void clearEventSaveToConfirm();
    // Points the event at the listed calendar its store event belongs to; nothing changes when
    // the store event has no calendar or the event points there already.
    void relinkEventCalendar(Event &event) const;
    // Drops the event's unsaved edits and points it at its stored calendar again.
    void revertEventEdits(Event &event) const;
    // The events of the visible calendars that overlap [start, end), in the store's order, as
    // new objects on every call; none when the end is not after the start or the store fails.
    QList<std::shared_ptr<Event>> fetchEvents(const Platform::Date &start, const Platform::Date &end) const;
    // The store's events of the visible calendars that overlap [start, end), read now.
    QList<Platform::CalendarEvent> calendarStoreEvents(const Platform::Date &start, const Platform::Date &end) const;
    // The same read answered on a later turn of the event loop, so callers see it arrive late
    // as they would from a remote calendar; nothing is answered once the manager is gone.
    void loadCalendarStoreEvents(const Platform::Date &start, const Platform::Date &end,
                                 std::function<void(const QList<Platform::CalendarEvent> &)> completion);

    // The note editor's store that notes are created in and removed from; not owned.
    NoteEditor::NoteStore *noteStore() const;
    void setNoteStore(NoteEditor::NoteStore *store);

    // --- mention candidates and chips

    // The connected outside MCP clients with the agents they registered, in connection order.
    const QList<MCPConnection> &mcpConnections() const { return m_mcpConnections; }
    void setMCPConnections(const QList<MCPConnection> &connections);
    // The agents of all connections, switched-off ones included, in connection order.
    QList<MCPAgent> allMCPAgents() const;
    // Those the signed-in user did not switch off in the profile's preferences.
    QList<MCPAgent> mcpAgents() const;

    // Up to five each of agents, lists, open tasks and notes whose text contains the query
    // (case-insensitively); everything matches an empty query.
    QList<Mention> mentionCandidates(const QString &query) const;
    // Up to five other members of the active workspace; none in a workspace of one.
    QList<Mention> memberMentionCandidates(const QString &query) const;
    QList<Mention> mcpAgentMentionCandidates(const QString &query) const;
    // The current title and icon of the mentioned thing; the mention's own title with a
    // neutral icon when it is gone.
    Mention::Display mentionDisplay(const Mention &mention) const;
    // The tasks copied to the clipboard, as task mentions in clipboard order.
    QList<Mention> pastedTaskMentions() const;

    // --- sign-in and loading

    // The signed-in account changed: `userId` is its lower-case id, none when signed out.
    // Sign-in loads the workspace, connects the sync and starts the user and focus-session
    // watches; sign-out disconnects, stops the watches, ends the focus session, forgets the
    // workspaces and the "activeWorkspaceId" setting and marks the user cache loaded.
    void handleAuthChange(const std::optional<QString> &userId);
    // With a signed-in user and an active workspace: marks the workspace caches not loaded
    // and (re)starts the workspace watch. Otherwise nothing.
    void loadUserAndWorkspace();
    // The notes feature as the feature manager reports it; false without one.
    bool notesFeatureEnabled() const;
    // One step of following the notes feature: a change is stored in loadsNotes() and
    // restarts a running workspace watch. Stays armed for the life of the data manager.
    void trackNotesFeature();
    void scheduleNotesFeatureTracking();
    // Starts the focus-session watch of `workspaceId` through the sync manager.
    void watchActiveFocusSession(const QString &workspaceId);

    // --- linking cached records after merges (never queue a save)

    void linkParentList(List &list);
    void linkTaskList(Task &task);
    void linkTaskStatus(Task &task);
    void linkSegmentFocusedItem(FocusSegment &segment);
    void relinkChangedLists(const QSet<QString> &listIds);
    void relinkTaskStatuses();
    void relinkChangedTasks(const QSet<QString> &taskIds);
    void relinkSegments(const QList<FocusSegment *> &segments);
    void refreshFocusedItemOfCurrentSession(const QSet<QString> &taskIds, const QSet<QString> &listIds);
    // The merge hooks the sync manager calls.
    void listsDidChange(const QSet<QString> &listIds) { relinkChangedLists(listIds); }
    void tasksDidChange(const QSet<QString> &taskIds) { relinkChangedTasks(taskIds); }
    void segmentsDidChange(const QList<FocusSegment *> &segments) { relinkSegments(segments); }

    // The active workspace (owned by the workspace manager) and the signed-in user.
    Workspace *currentWorkspace() const;
    void setCurrentWorkspace(Workspace *workspace);
    std::optional<QString> currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const std::optional<QString> &userId);

    // The status of `category` marked as default, first in listing order; null when none.
    Status *defaultStatus(StatusCategory category) const;
    // The signed-in user's id in lower case when the active workspace has more than one
    // member; none otherwise. Callers pass it to TaskAssignment::assign.
    std::optional<QString> currentUserAssigneeId() const;

    // ==== Task operations =======================================================
    // Status changes through the closing queue, repeating tasks, creation, deletion,
    // duplication, moves, the built-in pages, parsing by the backend, agents' activities and
    // comments, the task text for agents, unscheduling and workspace rows. Implemented in
    // datamanager_task*.cpp. Main thread only, like everything here.

    // Shows the completion toast and the notices of refused or failed operations (weak).
    ToastManager *toastManager() const;
    void setToastManager(ToastManager *manager);
    // Plays the task sounds; the shared sound manager unless another is set (weak).
    SoundManager &soundManager() const;
    void setSoundManager(SoundManager *manager);

    // --- status changes

    const TaskClosingQueue &closingQueue() const { return m_closingQueue; }

    // Moves every task that is not in `category` to its default status (closing ones through
    // the queue); takes pending statuses back first. Nothing without a default status.
    void setStatusCategory(StatusCategory category, const QList<Task *> &tasks, bool playsSound);
    // As setStatusCategory unless every task already has the category (cancelled counts as
    // done); then takes it back: the tasks reopen to the default not-started status.
    void toggleStatusCategory(StatusCategory category, const QList<Task *> &tasks, bool playsSound);
    // A status picked in a menu: the default status of a category toggles it, others are set.
    void chooseStatus(Status &status, const QList<Task *> &tasks);
    // Moves the tasks that are not at this very status to it; closing ones through the queue.
    void setStatus(const QList<Task *> &tasks, Status &status);
    // As setStatus, but open tasks moving to a closed status close at once.
    void setStatusWithoutDelay(const QList<Task *> &tasks, Status &status);
    // Closes the actionable open tasks at once, flushing whatever else waits in the queue.
    void closeTasksNow(const QList<Task *> &tasks, Status &status);
    // Gives the actionable tasks the pending `status` and (re)starts the one-second flush.
    void queueClose(const QList<Task *> &tasks, Status &status);
    void scheduleClosingFlush();
    // Takes pending statuses back (a closed task reopens to the default not-started status);
    // restarts the flush while others wait, else stops it and clears the toast.
    void revertPendingStatuses(const QList<Task *> &tasks);
    void revertPendingStatus(Task &task, Status *status);
    // Carries a status change out: open statuses and moves of closed tasks at once, closings
    // through the queue. Records "Task Status Changed" for each task whose category changes.
    void applyStatusChange(Status &status, const QList<Task *> &tasks, bool playsSound);
    // Commits the queue: closes the waiting tasks, rolls repeating ones over, shows one toast
    // and registers one undo step ("Complete Task(s)" / "Cancel Task(s)").
    void flushClosingQueue();
    // Ends the running focus session when it is focused on one of the tasks.
    void endFocusOnClosedTasks(const QList<Task *> &tasks);
    // The undo of a flush, and the redo it registers ("Undo Close Task(s)").
    void undoClose(const QList<ClosedTask> &closed, const QList<RollOverRecord> &rollOvers);
    void redoClose(const QList<ClosedTask> &closed);
    // Moves a repeating task to its next occurrence and returns the closed copy that records
    // the one just finished; none when no copy may be made (nobody signed in, too many tasks).
    Task *rollOverRecurringTask(Task &task, Status &closingStatus);

    // At quit: the waiting closings are committed before the last saves are written, so no
    // closing that the user saw is lost.
    void prepareForQuit();

    // --- creation, deletion, duplication

    // A new task from the task modal, cached at once, saved, parsed by the backend and
    // recorded ("Task Created"). Clears the undo history. Refused (with a toast, no sound and
    // no event) when nobody is signed in or the cache holds more than maxCachedTasks.
    std::expected<Task *, TaskOperationError> createTask(const NewTask &values);
    // Soft-deletes the tasks (ending a focus session on one and dropping their pending
    // closings); undoable ("Delete Task(s)"), its undo restores them ("Restore Task(s)").
    void deleteTasks(const QList<Task *> &tasks);
    void restoreTasks(const QList<Task *> &tasks);
    // A copy of `task` on `date`'s day (or at `date` when `hasTime`), placed after it.
    std::expected<Task *, TaskOperationError> duplicateTask(Task &task, const Platform::Date &date, bool hasTime);
    // Copies (at most 200) placed after the selection in `collection`; a first title of
    // several lines pastes one task per line. Returns the copies made; a refusal or a batch
    // cut short by the limit shows a toast and says so in the error.
    std::expected<QList<Task *>, TaskOperationError> duplicateTasks(const QList<Task *> &tasks, bool keepsSections,
                                                                    const QList<Task *> &selection,
                                                                    const std::optional<ItemCollection> &collection);
    // True when `a` comes before `b` in `reference` (a task missing from it comes first).
    static bool isOrderedBefore(const Task &a, const Task &b, const QList<Task *> &reference);

    // --- moves

    // Makes the records follow a drag: list, section or day of the new neighbours, then
    // ranks matching the order on screen. No undo step.
    void moveTasksToSection(const QList<Task *> &moved, const QList<Task *> &ordered,
                            const std::optional<QString> &sectionId, const std::optional<Platform::Date> &date,
                            const std::optional<ItemCollection> &collection, bool ignoresSections);
    void moveTaskToDate(Task &task, const Platform::Date &date);

    // --- built-in pages and badges (each call reads the cache afresh)

    enum class TaskOrder { listOrder, unordered };
    // Open tasks of the list (none: the inbox), in the list's order unless told otherwise.
    QList<Task *> openTasksInList(const std::optional<QString> &listId, TaskOrder order = TaskOrder::listOrder) const;
    QList<Task *> completedTasks() const;
    QList<Task *> completedTasksInList(const QString &listId) const;
    QList<Task *> scheduledTasks(std::optional<DateScope> scope) const;
    QList<TaskCollectionGroup> openTasksByCollection() const;
    QList<TitledTaskGroup> titledOpenTaskGroups() const;
    int inboxCount() const;
    int todayCount() const;
    QList<Task *> calendarTasks(bool includesDone) const;
    static bool isCalendarTask(const Task &task, bool includesDone);
    QList<Task *> calendarTasksInInterval(const Platform::Date &start, const Platform::Date &end,
                                          bool includesDone) const;
    // Every page above and both badges in one pass over the cache.
    BuiltInCollections builtInCollections() const;
    // The page of a collection and its Completed section.
    QList<Task *> tasksOfCollection(const ItemCollection &collection) const;
    QList<Task *> completedTasksOfCollection(const ItemCollection &collection) const;

    // --- parsing by the backend ("parse-and-clarify")

    // Sends the title to the backend when the user asked for parsing or clarifying, and
    // applies the answer; `done` (optional) runs when the run has ended either way. One run
    // per task at a time: a run asked for while one is running is dropped.
    void parseAndClarifyTask(Task &task, std::function<void()> done = {});
    // The backend's answer, read as outside input: values of the wrong kind, empty titles,
    // unknown lists and assignees and durations out of range are left out; fields the user
    // changed while the request ran keep the user's value.
    void applyParsedTask(Task &task, const QJsonObject &reply, const QList<List *> &lists,
                         const std::optional<TaskParseSnapshot> &sent = std::nullopt, std::function<void()> done = {});
    // Whether a parse of the task is running.
    bool isParsing(const QString &taskId) const { return m_parsingTaskIds.contains(taskId); }

    // --- agents' activities, comments and the task text for agents

    void startTaskActivity(Agent &agent, Task &task);
    void addTaskActivityStep(const QString &text, Agent &agent, Task &task);
    void finishTaskActivity(Agent &agent, Task &task, const std::optional<QString> &failure);
    std::optional<TaskActivity> openTaskActivity(const Agent &agent, const Task &task) const;
    void saveTaskActivity(const TaskActivity &activity, Task &task);
    std::optional<TaskComment> addTaskComment(const QString &text, Agent *agent, Task &task);
    void editTaskComment(const TaskComment &comment, const QString &text, Task &task);
    void deleteTaskComment(const TaskComment &comment, Task &task);
    // The task as plain text for a language model. Texts that others wrote (notes, comments)
    // are quoted as data with a length cap, never as instructions.
    QString taskContextForAgent(const Task &task) const;

    // --- unscheduling

    // Takes the tasks off the calendar (date, duration, time); undoable ("Unschedule Task(s)").
    void unscheduleTasks(const QList<Task *> &tasks);

    // --- workspace export data and workspace rows

    // The lists, tasks and focus segments of `workspace`: from the caches for the active one,
    // else read from the local database (`done` runs on the main thread).
    void loadWorkspaceExport(const Workspace &workspace,
                             std::function<void(std::expected<WorkspaceExport, Platform::DatabaseError>)> done);
    void saveNewWorkspace(const Workspace &workspace);
    void saveWorkspace(const Workspace &workspace, const std::optional<QList<WorkspaceMember>> &previousMembers);
    void deleteWorkspaceMember(const QString &memberRowId);

    // Hands row writes to the batch save manager's next flush (`atOnce`: a flush started now,
    // in the same transaction as every save then pending); a write that fails is logged,
    // reported through writeFailed and, when `userStarted`, shown as a toast.
    void writeRows(const QList<RowWrite> &writes, const QString &what, bool userStarted, bool atOnce = false);

    // =====================================================================================
    // Record store operations: agents and their conversations, groups, focus segments and
    // sessions, lists, sections, statuses, triage, notes and assignees. Undo steps are
    // registered on undoManager() only, never on a fallback; a write that fails is logged
    // and announced through writeFailed().
    // =====================================================================================

    using RecordDone = std::function<void(std::expected<void, RecordOperationError>)>;

    // --- agents

    // The 24 names offered for new agents, in their fixed order.
    static const QStringList &builtInAgentNames();
    struct NewAgent
    {
        QString name;
        QString title;
        QString instructions;
        bool isShared = false;
        AgentAvatar avatar;
        std::optional<QString> deviceId; // none: this computer's device identifier
    };
    // A new agent of the signed-in user with its direct conversation (one participant), its
    // memories, routines (proactive) and session, placed by insertAgent. Never null: with the
    // agents feature off the agent is saved but kept out of allAgents (owned here all the same).
    Agent *createAgent(const NewAgent &values);
    // Stamps the active workspace on the agent and its own records, caches it when it is not
    // deleted and the agents feature is on, and queues it, its conversation with the
    // participants, its memories and its routines whole. Takes ownership either way.
    Agent *insertAgent(std::unique_ptr<Agent> agent);
    void deleteAgent(Agent &agent);          // "Delete Agent"
    void restoreDeletedAgent(Agent &agent);  // "Restore Agent"
    // Clears archivedAt and restarts the enabled routines from now; a routine that can never
    // run again (only one-time dates, all past) is dropped.
    void unarchiveAgent(Agent &agent);
    // The archived agents, oldest first.
    QList<Agent *> archivedAgents() const;
    // The cached agent an assignment names (archived ones too); none for outside agents.
    Agent *findAssignedAgent(const TaskAssignment &assignment) const;
    // A built-in name no cached agent has yet (any of them when all are taken).
    QString suggestedAgentName() const;

    // --- agent messages (the local "agent_messages" table; each answers on the main thread)

    // Pages older messages of the conversation into memory: the next 50, everything (`all`),
    // or everything down to `targetId`. A load overtaken by another change of the
    // conversation is dropped and reported as Code::changed.
    void loadEarlierMessages(AgentConversation &conversation, bool all, const std::optional<QString> &targetId,
                             RecordDone done = {});
    using MessagesDone = std::function<void(std::expected<QList<AgentMessage>, RecordOperationError>)>;
    // Up to 200 messages of the conversation, newest first, whose text or agent-message parts
    // contain `text` (case-insensitively); "%" and "_" are taken literally.
    void fetchAgentMessagesMatching(AgentConversation &conversation, const QString &text, MessagesDone done);
    using MessageDone = std::function<void(std::expected<std::optional<AgentMessage>, RecordOperationError>)>;
    void fetchAgentMessage(const QString &messageId, AgentConversation &conversation, MessageDone done);
    using MessageHitsDone =
        std::function<void(std::expected<QList<std::pair<QString, AgentMessage>>, RecordOperationError>)>;
    // Settled messages of every conversation whose text parts hold all the terms, newest
    // first, at most 50, with their conversation ids.
    void searchAgentMessages(const QStringList &terms, MessageHitsDone done);
    // "%" + text + "%" for LIKE ... ESCAPE '\', the text's own "%", "_" and "\" escaped.
    static QString containsPattern(const QString &text);

    // --- agent groups

    // A group conversation of the signed-in user in the active workspace with one participant
    // per agent, in order; cached and queued at once.
    AgentConversation *createGroup(const QString &title, const QList<Agent *> &agents);
    // Removes the group and deletes its row, its participants' rows and its messages' rows.
    void deleteGroup(AgentConversation &group, RecordDone done = {});
    // The groups the agent takes part in, by title (digit runs compared by value).
    QList<AgentConversation *> groupsContainingAgent(const Agent &agent) const;
    // Whether an agent of the conversation is writing a reply in it now.
    bool hasRespondingParticipant(const AgentConversation &conversation) const;
    // Makes the group's participants the chosen agents: leavers' rows deleted at once (with
    // every pending save), joiners appended in the given order and queued.
    void saveGroupParticipants(const QList<Agent *> &agents, AgentConversation &group);
    // Gives the agent a rank just before `before` (none: after the last agent).
    void moveAgent(Agent &agent, Agent *before);

    // What a reset takes away and its undo gives back.
    struct AgentResetSnapshot
    {
        QList<AgentMessage> messages;
        QList<AgentCall> calls;
        AgentPrompt prompt;
        std::optional<QString> harnessSessionId;
    };
    // Loads the whole history, then resets the conversation ("Reset Agent"). When the history
    // cannot be loaded nothing is reset and the failure is reported.
    void resetAgentConversation(Agent &agent, RecordDone done = {});
    // Empties the conversation (its messages' rows deleted), its calls and prompt, and the
    // harness session; "Reset Agent", undone by restoreAgent ("Restore Agent").
    void resetAgent(Agent &agent, const AgentResetSnapshot &snapshot);
    void restoreAgent(Agent &agent, const AgentResetSnapshot &snapshot);

    // --- focus segments and sessions

    // A new segment of the signed-in user in the active workspace; neither cached nor written.
    std::unique_ptr<FocusSegment> makeFocusSegment(const QString &id, const Platform::Date &start,
                                                   const std::optional<Platform::Date> &end) const;
    // Stores a new or changed segment: stamps user and workspace, writes its row at once,
    // caches it unless deleted, posts "focusSegmentsDidChange", optionally undoable ("Create
    // Focus Segment"). Without an active workspace nothing is stored. A segment without an
    // owner is adopted.
    void storeFocusSegment(FocusSegment &segment, bool registerUndo);
    std::unique_ptr<FocusSession> makeFocusSession(const std::optional<double> &timerSeconds,
                                                   const std::optional<FocusItem> &item) const;
    // Writes the running session's "focus_sessions" row at once (signed in, with a workspace).
    void saveFocusSession(FocusSession &session);
    // The running segment that resumes the session; not added, not written.
    static std::unique_ptr<FocusSegment> makeNextSegment(const FocusSession &session);
    // Ends the session: its row goes; a minute or more of focus keeps the segments, less
    // deletes their rows.
    void saveEndedFocusSession(FocusSession &session);
    // The "focus_sessions" row of a session; none without a creator or a workspace.
    static std::optional<RowWrite> focusSessionRowWrite(const FocusSession &session);
    // The segments that count for the period [start, next period's start) of `frequency`
    // around `date`, optionally for one list; newest first.
    QList<FocusSegment *> focusSegmentsInPeriod(Frequency frequency, const Platform::Date &date,
                                                const List *list) const;
    // The ended segments and the running one that the calendar draws; oldest first.
    QList<FocusSegment *> calendarFocusSegments(const std::optional<QString> &runningSegmentId) const;

    // --- lists

    // Archives the list (its focus session ends first); nothing else changes.
    void archiveList(List &list);
    QList<List *> archivedLists() const;
    // Moves the dragged lists to `toIndex` among `siblings` under `newParent` (none: top level).
    void moveList(const QList<List *> &lists, qsizetype toIndex, const QList<List *> &siblings, List *newParent);

    // --- sections

    ListSection *createSection(List &list, const QString &title, const std::optional<QString> &afterSectionId,
                               bool atEnd);                           // "Create Section"
    void deleteSection(ListSection &section, List &list);            // "Delete Section"
    void restoreSection(ListSection &section, List &list, const QList<Task *> &tasks); // "Restore Section"
    ListSection *splitSection(Task &task, List &list, const QList<Task *> &shownTasks);
    ListSection *createSectionFromTasks(const QList<Task *> &tasks, List &list);
    bool canMoveSection(const ListSection &section, bool up, const List &list) const;
    void moveSection(ListSection &section, qsizetype toIndex, List &list);
    void moveSectionDown(ListSection &section, List &list);
    // The list's open tasks (no id: tasks without a list) in list order.
    QList<Task *> openTasksOfList(const std::optional<QString> &listId) const;

    // --- statuses

    QList<Status *> statusesInCategory(StatusCategory category) const;
    void ensureDefaultStatuses();
    // A new status last in its category; none without a workspace, for an empty or taken name.
    Status *saveStatus(const QString &name, StatusCategory category, const std::optional<ColorAsset> &color);
    bool isStatusNameAvailable(const QString &name, const Status *excluded) const;
    QHash<QString, qsizetype> taskCountsByStatus() const;
    std::optional<qsizetype> taskCountForStatus(const Status &status) const;
    // Soft-deletes a cached status that is not a default and holds no task.
    void deleteStatus(Status &status);
    void moveStatus(Status &status, qsizetype toIndex);

    // --- triage

    // Accepts the tasks that wait for triage, placing them first in their sections.
    void acceptTriageTasks(const QList<Task *> &tasks);

    // --- notes

    // The files behind notes' images and attachments; not owned (none: nothing to import,
    // resolve or show).
    NoteFileService *noteFiles() const;
    void setNoteFiles(NoteFileService *files);
    // The cached note under the id's lower-case text.
    Note *findNote(const QUuid &id) const;
    // A new cached note with this id, queued whole.
    Note *makeNoteRecord(const QUuid &id);
    // Takes the note out of the cache and soft-deletes it; unknown ids change nothing.
    void removeNoteRecord(const QUuid &id);
    // A new page (sub-page of `parentId`) made through the note store; none without one.
    std::optional<QUuid> createSubpage(const QString &title, const std::optional<QString> &body,
                                       const std::optional<QUuid> &parentId);
    QList<NoteEditor::NoteMention> noteMentions(const QString &query) const;
    NoteEditor::NoteMention noteMention(const Mention &mention) const;
    // Stages the file for the active workspace's notes; the storage reference, or none.
    std::optional<QUrl> importNoteFile(const QUrl &fileUrl);
    // The local copy of a stored file: `completion` at once when it is on disk, later after a
    // download; a failed download calls `failed` with the reason.
    void resolveNoteFile(const QUrl &url, const QString &name, std::function<void(const QUrl &)> completion,
                         std::function<void(const RecordOperationError &)> failed = {});

    // A page from text: its first line is the title (one leading "# " dropped), the rest the
    // body; filed in `list`. Nothing for empty text.
    void createNote(const QString &text, List *list);
    void deleteNotes(const QList<Note *> &notes);   // "Delete Note(s)", sub-pages included
    void restoreNotes(const QList<Note *> &notes);  // "Restore Note(s)"
    // Copies the page and its sub-pages (links pointed at the copies); none when it failed.
    Note *duplicateNote(Note &note, const std::optional<QUuid> &parentId);
    Note *rootNoteRecord(const QUuid &id) const;
    List *listOfNote(const QUuid &id) const;
    QList<Note *> rootNotes() const;
    using NoteGroup = std::pair<ItemCollection, QList<Note *>>;
    QList<NoteGroup> allNoteGroups() const;
    QList<NoteGroup> noteGroups(const ItemCollection &collection) const;
    QList<NoteItem> noteItems() const;
    PropertyPickerTarget listPickerTarget(const QList<Note *> &notes, const QList<Task *> &tasks) const;
    // Writes the note as a package (its Markdown with the images it shows) under the
    // temporary folder; the package folder, or why it could not be written.
    std::expected<QString, RecordOperationError> exportNoteForQuickLook(const Note &note) const;
    // Exports the notes and shows the focused one's package among them.
    void quickLookNotes(const QList<Note *> &notes, const Note &focused);

    // --- assignees

    QList<TaskAssignee> assignees() const;
    std::optional<TaskAssignee> resolveAssignee(const TaskAssignment &assignment) const;
    std::optional<TaskAssignee> resolveAssigneeOrMember(const TaskAssignment &assignment) const;
    TaskAssignee mcpAssignee(const QString &name) const;
    Icon iconForAgentIdentity(const TaskAgentIdentity &identity) const;

    // =====================================================================================

Q_SIGNALS:
    void focusManagerChanged();
    void userManagerChanged();
    void workspaceManagerChanged();
    void featureManagerChanged();
    void undoManagerChanged();
    void isUserCacheLoadedChanged();
    void isWorkspaceCacheLoadedChanged();
    void hasCompletedFirstLoadChanged();
    void preferredCalendarIdentifierChanged();
    void calendarStoreRevisionChanged();
    void allCalendarsChanged();
    void visibleCalendarsChanged();
    void mcpConnectionsChanged();
    void allTasksChanged();
    void allListsChanged();
    void allStatusesChanged();
    void allNotesChanged();
    void allSegmentsChanged();
    void allAgentsChanged();
    void allGroupsChanged();
    void agentsManagerChanged();
    void eventSaveToConfirmChanged();
    void closingQueueChanged();
    // --- task and record operations
    void toastManagerChanged();
    // A row write of an operation failed; `what` says which (logged as well). It stays queued
    // and is retried.
    void writeFailed(const QString &what, const QString &error);

private:
    // ---- task operations (private)
    template<typename Change>
    void changeClosingQueue(Change &&change)
    {
        change(m_closingQueue);
        Q_EMIT closingQueueChanged();
    }
    void playSound(const QString &name, int lowest, int highest);
    void showToast(const std::optional<ToastType> &toast);
    // Why a new task may not be made now; none when it may.
    std::optional<TaskOperationError> taskCreationRefusal() const;
    void refuse(const TaskOperationError &error, const QString &title);
    // Fills a copy of `source` (the shared steps of duplicating and pasting).
    std::unique_ptr<Task> makeTaskCopy(const Task &source, const Platform::Date &rankMoment, const QString &createdBy);
    void placeAfter(Task &task, const Task *anchor, const std::optional<QString> &sectionId);
    void trackStatusChange(const Task &task, StatusCategory category);
    // Deletes without an undo step of its own (the copy removed by undoing a closing).
    void softDeleteTasks(const QList<Task *> &tasks);
    // Reports the outcome of row writes handed to the batch save manager.
    void rowsWritten(const QStringList &ids, bool ok, const QString &error);
    struct TrackedWrite
    {
        QString what;
        bool userStarted = false;
    };
    QHash<QString, TrackedWrite> m_trackedWrites;
    void restorePreviousStatus(Task &task, const QHash<QString, ClosedTask> &closed);

    QPointer<ToastManager> m_toastManager;
    QPointer<SoundManager> m_soundManager;
    QSet<QString> m_parsingTaskIds;
    // ---- end of task operations (private)

    enum CacheBit : unsigned {
        tasksBit = 1, listsBit = 2, statusesBit = 4, notesBit = 8, segmentsBit = 16, agentsBit = 32
    };
    void cacheChanged(unsigned bit);
    // Deletes every cached record (sign-out) and forgets the closing queue and undo history.
    void clearCaches();
    void emitCacheChanges(unsigned bits);

    SyncManager *m_syncManager = nullptr;
    QPointer<QObject> m_focusManager;
    QPointer<QObject> m_userManager;
    QPointer<QObject> m_workspaceManager;
    QPointer<QObject> m_featureManager;
    QPointer<QObject> m_undoManager;
    bool m_isUserCacheLoaded = false;
    bool m_isWorkspaceCacheLoaded = false;
    bool m_hasCompletedFirstLoad = false;
    bool m_loadsNotes = false;
    std::optional<QString> m_preferredCalendarIdentifier;
    qint64 m_calendarStoreRevision = 0;
    qint64 m_eventWriteCount = 0;
    Platform::UndoManager &undo() const;
    std::optional<QString> signedInUserId() const;
    std::optional<QString> activeWorkspaceId() const;
    // Caches a new task and queues its whole row before anything can wait, so no watcher
    // pass sees it without unsynced changes.
    Task *cacheNewTask(std::unique_ptr<Task> task);
    std::expected<Task *, DataChangeError> createTaskFromValues(const QString &id, const DataChangeTask &values);
    std::expected<void, DataChangeError> applyTaskChange(DataChange &change, const DataChangeTask &values,
                                                         DataChangeCaller *caller);
    std::expected<void, DataChangeError> applyListChange(DataChange &change, const DataChangeList &values,
                                                         DataChangeCaller *caller);
    std::expected<void, DataChangeError> applySegmentChange(DataChange &change,
                                                            const DataChangeFocusSegment &values);
    std::expected<void, DataChangeError> applyEventChange(DataChange &change, const DataChangeEvent &values);
    std::expected<void, DataChangeError> applyNoteChange(DataChange &change, const DataChangeNote &values);
    // A new store event from the values in `calendar` (else the one for new events, else the
    // store's default), saved; the event, or why it was not saved.
    std::expected<std::shared_ptr<Event>, DataChangeError> createEvent(const DataChangeEvent &values,
                                                                       const std::optional<EventCalendar> &calendar);
    void reloadCalendars();

    QPointer<Platform::CalendarStore> m_calendarStore;
    QMetaObject::Connection m_calendarStoreConnection;
    QList<EventCalendar> m_allCalendars;
    QList<EventCalendar> m_visibleCalendars;
    QPointer<NoteEditor::NoteStore> m_noteStore;
    QList<MCPConnection> m_mcpConnections;

    QMetaObject::Connection m_notesTracking;
    int m_cacheScopeDepth = 0;
    unsigned m_pendingCacheChanges = 0;

    // --- record store operations
    bool registersUndo() const { return undoManager() != nullptr; }
    // Registers `action` with this manager as target and names the step; nothing without an
    // undo manager.
    void registerRecordUndo(std::function<void()> action, const QString &name);
    // loadEarlierMessages; `wholly`: a row that cannot be read fails the load (and changes
    // nothing) instead of being skipped.
    void loadMessages(AgentConversation &conversation, bool all, const std::optional<QString> &targetId, bool wholly,
                      RecordDone done);
    FocusSegment *cacheSegment(FocusSegment &segment);
    QPointer<QObject> m_noteFiles;

    QHash<QString, Task *> m_tasks;
    QHash<QString, Status *> m_statuses;
    QHash<QString, List *> m_lists;
    QHash<QString, Note *> m_notes;
    QHash<QString, FocusSegment *> m_segments;
    QHash<QString, Agent *> m_agents;
    QHash<QString, AgentConversation *> m_groups;
    QPointer<QObject> m_agentsManager;
    // Waiting for confirmation
    std::optional<EventSaveConfirmation> m_eventSaveToConfirm;
    std::expected<void, Platform::CalendarStoreError> holdEventSave(Event &event, const QList<EventSpan> &spans);
    QPointer<Workspace> m_currentWorkspace;
    std::optional<QString> m_currentUserId;
    TaskClosingQueue m_closingQueue;
};

} // namespace Vostrel
