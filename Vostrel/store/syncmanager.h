#pragma once

#include "platform/database.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class BackendClient;
class SyncDatabase;
struct SyncStatus;
}

namespace Vostrel {

class Agent;
class AgentConversation;
class AgentsManager;
struct AgentRoutineRun;
class BatchSaveManager;
class DataManager;
class Device;
class FocusSegment;
class FocusSession;
class List;
class Note;
class Status;
class Task;
class TaskActivity;
class TaskComment;
class UserProfile;
class Workspace;

// Owner of the local database handle and of the watchers that keep the data manager's caches
// in step with it. A watcher reads its queries once when it starts and again whenever the
// sync client reports a new last-synced time; it never watches tables. Main thread only.
class SyncManager : public QObject
{
    Q_OBJECT
public:
    // One query of a watcher. `read` runs on the database's thread: it reads and decodes the
    // rows and returns the step that applies them on the main thread. A read that fails
    // skips this query for the pass.
    struct Loader
    {
        using Apply = std::function<void()>;
        std::function<std::expected<Apply, Platform::DatabaseError>(Platform::Transaction &)> read;
    };

    // A running watcher: its loaders, run one after the other, on every new last-synced
    // time. Owned by the sync manager; once cancelled it applies no more rows, including the
    // rows of a read still under way.
    class Watcher : public QObject
    {
    public:
        Watcher(Platform::SyncDatabase &database, bool loadsFirst, QList<Loader> loaders,
                std::function<void()> onFirstLoad, QObject *parent = nullptr);
        ~Watcher() override;

        void start();
        void cancel();
        bool isCancelled() const { return m_cancelled; }
        // A pass (or the first one) is reading or applying now.
        bool isRunning() const { return m_running; }
        int completedPasses() const { return m_completedPasses; }
        // Reads that failed in the first pass; the pass goes on without them.
        int firstPassFailures() const { return m_firstPassFailures; }

    private:
        void statusChanged(const Platform::SyncStatus &status);
        void runPass();
        void runLoader(qsizetype index);
        void passFinished();

        QPointer<Platform::SyncDatabase> m_database;
        bool m_loadsFirst;
        QList<Loader> m_loaders;
        std::function<void()> m_onFirstLoad;
        std::optional<qint64> m_lastSeen; // microseconds since the epoch
        bool m_cancelled = false;
        bool m_running = false;
        bool m_firstPassDone = false;
        bool m_passQueued = false;
        int m_completedPasses = 0;
        int m_firstPassFailures = 0;
    };

    explicit SyncManager(QObject *parent = nullptr);
    ~SyncManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);

    // The local database, opened on first use ("vostrel.sqlite" with the local schema); null
    // only when it could not be opened (logged).
    Platform::SyncDatabase *database();
    // Uses `database` (not owned) instead of opening one; tests and the application's start-up.
    void setDatabase(Platform::SyncDatabase *database);

    // The backend client the upload connector talks through (not owned); the user manager's
    // client, handed over by whoever builds the managers.
    Platform::BackendClient *backendClient() const;
    void setBackendClient(Platform::BackendClient *client);

    // Connects the database to the sync service for the signed-in user (batch limit 100, at
    // least 1 s between uploads, retries after 5 s); errors are ignored. When the last clear
    // failed, the database is cleared again first and is connected only once that succeeds.
    void connect();
    // Stops the user and workspace watchers, then disconnects and clears the database.
    void disconnect();
    // No clear is under way or failed: watchers started now read the current user's rows only.
    // Otherwise watchers wait, unstarted, until a clear succeeds.
    bool isStoreReady() const;
    // Stops the focus session watcher and the segments watcher.
    void stopActiveSessionWatchers();
    // Stops the watch of the current session's segments (the session ended here).
    void stopSessionSegmentsWatcher();

    void watchUser(const QString &userId);
    void watchWorkspace(const QString &workspaceId);
    void watchActiveFocusSession(const QString &workspaceId);
    void watchSessionSegments(const QString &sessionId, bool loadsFirst);

    Watcher *userTask() const { return m_userTask.get(); }
    Watcher *workspaceTask() const { return m_workspaceTask.get(); }
    Watcher *activeSessionTask() const { return m_activeSessionTask.get(); }
    Watcher *activeSessionSegmentsTask() const { return m_activeSessionSegmentsTask.get(); }

    // Builds a loader: `reader` turns one row into a record (std::expected<R, RowError>);
    // `handler(records, unreadIds)` gets the records in query order and the ids of the rows
    // that could not be read, so that merges keep those records instead of dropping them.
    template<typename Reader, typename Handler>
    static Loader makeLoader(QString sql, QVariantList params, Reader reader, Handler handler);

    // Starts a watcher task (the body of every watch operation).
    std::unique_ptr<Watcher> watchLoaders(bool loadsFirst, QList<Loader> loaders,
                                          std::function<void()> onFirstLoad = {});

    // --- handlers (main thread, inside the write-count bracket of their loader)

    void applyProfile(std::vector<std::unique_ptr<UserProfile>> records, const QSet<QString> &unreadIds);
    void applyWorkspaces(std::vector<std::unique_ptr<Workspace>> records, const QSet<QString> &unreadIds);
    void applyDevices(QList<Device> records, const QSet<QString> &unreadIds);
    void markUserCacheLoaded();

    void applyLists(std::vector<std::unique_ptr<List>> records, const QSet<QString> &unreadIds);
    void applyStatuses(std::vector<std::unique_ptr<Status>> records, const QSet<QString> &unreadIds);
    void applyTasks(std::vector<std::unique_ptr<Task>> records, const QSet<QString> &unreadIds);
    void applyTaskActivities(QList<TaskActivity> records, const QSet<QString> &unreadIds);
    void applyTaskComments(QList<TaskComment> records, const QSet<QString> &unreadIds);
    void applyFocusSegments(std::vector<std::unique_ptr<FocusSegment>> records, const QSet<QString> &unreadIds);
    void applyNotes(std::vector<std::unique_ptr<Note>> records, const QSet<QString> &unreadIds);
    void markWorkspaceCacheLoaded();
    // Tells the user that the workspace loaded only in part (or not at all).
    void reportWorkspaceLoadFailure();

    void applyActiveSession(std::vector<std::unique_ptr<FocusSession>> records, const QSet<QString> &unreadIds);
    void applySessionSegments(std::vector<std::unique_ptr<FocusSegment>> records, const QSet<QString> &unreadIds);

    // The statements of the watched queries.
    static const QString profileStatement;
    static const QString workspacesStatement;
    static const QString listsStatement;
    static const QString statusesStatement;
    static const QString tasksStatement;
    static const QString taskActivitiesStatement;
    static const QString taskCommentsStatement;
    static const QString focusSegmentsStatement;
    static const QString notesStatement;
    static const QString agentsStatement;
    static const QString groupConversationsStatement;
    static const QString routineRunsStatement;
    static const QString focusSessionsStatement;
    static const QString sessionSegmentsStatement;

    // --- agents (only while the agents feature was on when the workspace watcher started)

    // The workspace's agents with the user's own conversation (its newest messages), session,
    // memories and routines of each; deleted agents arrive too, with deletedAt set.
    Loader agentsLoader(const QString &workspaceId, const QString &userId);
    // The user's group chats in the workspace with their participants and newest messages.
    Loader groupConversationsLoader(const QString &workspaceId, const QString &userId);
    // The workspace's queued routine runs, oldest first.
    Loader routineRunsLoader(const QString &workspaceId);

    void applyAgents(std::vector<std::unique_ptr<Agent>> records, const QSet<QString> &unreadIds);
    void applyGroupConversations(std::vector<std::unique_ptr<AgentConversation>> records,
                                 const QSet<QString> &unreadIds);
    void applyRoutineRuns(QList<AgentRoutineRun> records, const QSet<QString> &unreadIds);
    // The ids of the turns the cached agents run now; empty without a data manager.
    QSet<QUuid> runningTurnIds() const;

    // The update steps of the agent and group conversation merges. The cached object's own
    // values follow the fresh ones unless they wait to be written; messages always merge,
    // keeping those of running turns; approval answers follow with remote control on.
    static void refreshAgent(Agent &cached, const Agent &fresh, const QSet<QUuid> &runningTurnIds,
                             bool remoteControl, const BatchSaveManager &saves);
    static void refreshGroupConversation(AgentConversation &cached, const AgentConversation &fresh,
                                         const QSet<QUuid> &runningTurnIds, bool remoteControl,
                                         const BatchSaveManager &saves);

Q_SIGNALS:
    // An outside agent finished its work on a task: the local notification to post
    // (category "taskFinish", user information "taskId").
    void taskFinished(const QString &title, const QString &body, const QString &taskId);
    // The local database could not be cleared, not even by making it anew: the signed-in
    // user's data stays hidden and nothing syncs until a later clear succeeds. The message is
    // for the user.
    void storeUnavailable(const QString &message);

private:
    // Lets the agents manager settle running turns and take waiting messages, agent by agent.
    static void settleTurns(AgentsManager *agents, const QList<QPointer<Agent>> &cached);
    void replaceTask(std::unique_ptr<Watcher> &slot, std::unique_ptr<Watcher> watcher);
    // Disconnects and clears the database; watchers started meanwhile wait for the outcome.
    void clearStore();

    QPointer<DataManager> m_dataManager;
    QPointer<Platform::SyncDatabase> m_database;
    QPointer<Platform::BackendClient> m_backendClient;
    std::unique_ptr<Platform::SyncDatabase> m_ownedDatabase;
    bool m_openFailed = false;
    std::unique_ptr<Watcher> m_userTask;
    std::unique_ptr<Watcher> m_workspaceTask;
    std::unique_ptr<Watcher> m_activeSessionTask;
    std::unique_ptr<Watcher> m_activeSessionSegmentsTask;
    quint64 m_clears = 0;  // numbers the clears: only the last one's outcome counts
    bool m_clearing = false;
    QList<QPointer<Watcher>> m_waitingWatchers;
};

} // namespace Vostrel

#include "Vostrel/store/syncmanager_loader.h"
