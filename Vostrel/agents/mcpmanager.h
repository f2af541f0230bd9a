#pragma once

#include "Vostrel/agents/mcpagent.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/agents/mcpauthorization.h"
#include "Vostrel/agents/mcpconnection.h"
#include "Vostrel/agents/mcpwake.h"
#include "Vostrel/agents/mcpwork.h"
#include "platform/clock.h"
#include "platform/date.h"
#include "Vostrel/records/statuscategory.h"

#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

namespace Vostrel {

class DataManager;
class Task;
class TaskAssignment;
class MCPAuthRequests;
class ToastManager;
class UserManager;

// The outside agents that reach the user's tasks through the hosted MCP server: one
// connection per OAuth grant of the user with the agents its client registered ("mcp_agents"),
// which of them the user switched off (synced preferences), removing agents, disconnecting
// clients, and the consent to a new client. One per application; main thread only.
//
// Reloads that fail keep the connections as they were, silently. A revocation or removal that
// fails tells the user (a failure toast) and keeps the connection and its agents listed.
class MCPManager : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void()>;
    using URLOpener = std::function<void(const QUrl &url)>;

    explicit MCPManager(QObject *parent = nullptr);
    ~MCPManager() override;

    // Weak links, set by the application after creating the managers.
    UserManager *userManager() const;
    void setUserManager(UserManager *manager);
    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    // Where failures the user must hear about are shown.
    void setToastManager(ToastManager *manager);
    // Opens addresses for the browser; the desktop's handler unless set.
    void setURLOpener(URLOpener opener);

    // One per grant, oldest grant first. Setters notify only on a change.
    QList<MCPConnection> connections() const { return m_connections; }
    void setConnections(const QList<MCPConnection> &connections);
    // The consent request on screen.
    std::optional<MCPAuthorization> pendingAuthorization() const { return m_pendingAuthorization; }
    void setPendingAuthorization(const std::optional<MCPAuthorization> &authorization);

    // --- agents
    // The agents the user has not switched off (all of them without a profile).
    QList<MCPAgent> agents() const;
    // Every agent, connection by connection.
    QList<MCPAgent> allAgents() const;
    QList<MCPConnection> connectionsForApp(MCPApp app) const;
    // The agents whose client (app name, else name) stands for `app`, switched off ones too.
    QList<MCPAgent> agentsForApp(MCPApp app) const;
    // Connections of clients that are none of the known applications.
    QList<MCPConnection> otherAppConnections() const;
    // False only when the app has agents and the user switched every one of them off.
    bool isAppEnabled(MCPApp app) const;
    void setAgentEnabled(bool enabled, const QString &name);
    bool isAgentDisabled(const QString &name) const;

    // --- backend operations; `done` runs when each has finished, whatever the outcome
    void refreshConnections(Done done = {});
    void removeAgent(const QString &name, const MCPConnection &connection, Done done = {});
    void disconnectClient(const MCPConnection &connection, Done done = {});

    // --- consent
    // Takes "vostrel://auth-callback/oauth/consent?authorization_id=..." links (true) and
    // loads the request; other links are left to others (false).
    bool handleOpenURL(const QUrl &url);
    void loadAuthorization(const QString &authorizationId, Done done = {});
    void answerAuthorization(const MCPAuthorization &authorization, bool approve, Done done = {});

    // Whether an address from the OAuth server may be handed to the browser: https, or the
    // scheme of the client's registered redirect address; never local files, scripts or this
    // application's own links.
    static bool isOpenableRedirect(const QUrl &url, const std::optional<QUrl> &registeredRedirect);
    // The connections the grants and rows make (see refreshConnections); a reply that does not
    // read is refused whole.
    static std::expected<QList<MCPConnection>, QString> connectionsFrom(const QJsonArray &grants, const QJsonArray &rows);

    // --- delegated tasks and wakes
    // How long an outside agent has to start on a task it was woken for.
    static constexpr std::chrono::seconds answerWindow{60};

    // Wakes in flight; the name of the last agent that did not answer one (shown until the
    // alert closes). Setters notify only on a change.
    QList<MCPWake> wakes() const { return m_wakes; }
    void setWakes(const QList<MCPWake> &wakes);
    std::optional<QString> unresponsiveAgent() const { return m_unresponsiveAgent; }
    void setUnresponsiveAgent(const std::optional<QString> &name);

    // An outside agent is assigned, the delegation was not taken up yet, and the task is
    // neither closed nor active.
    static bool isPendingOutsideDelegation(const TaskAssignment &assignment, StatusCategory category);
    // The enabled agent of that name that has a delivery.
    std::optional<MCPAgent> wakeableAgent(const std::optional<QString> &name) const;
    // Waiting for an outside agent that cannot be woken: the user copies a prompt instead.
    bool needsCopiedPrompt(const TaskAssignment &assignment, StatusCategory category) const;
    // Moves the task to active and hands it to the agent through the backend; when the agent
    // does not answer, the task goes back to its earlier status while it is still active.
    // Returns at once.
    void delegateTask(Task &task, const MCPAgent &agent);
    // Waits up to answerWindow for the agent to start on the task (a comment mentioning it
    // was saved before): true when it did, or when it checks on its own schedule.
    QCoro::Task<bool> wake(MCPAgent agent, QPointer<Task> task);
    QCoro::Task<bool> delegateAndWake(MCPAgent agent, QPointer<Task> task, QPointer<UserManager> users);
    // The backend function "delegate-task"; its failure unchanged (none without a user manager).
    QCoro::Task<std::expected<void, QString>> sendDelegateTask(QPointer<UserManager> users, QString agentName, QString taskId);
    // The task's wakes whose agent has not started yet, in order.
    QList<MCPWake> pendingWakes(const Task &task) const;
    // A new activity of the woken outside agent on the task.
    static bool wakeWasAnswered(const MCPWake &wake, const Task &task);
    void removeWake(const MCPWake &wake);

    // --- outside agents' work
    // An unfinished activity counts while its last sign of life is later than
    // activityCheckedAt minus this.
    static constexpr std::chrono::seconds freshness{120};

    // The reference time of the freshness test; moved only by the stale timer.
    Platform::Date activityCheckedAt() const { return m_activityCheckedAt; }
    void setActivityCheckedAt(const Platform::Date &date);
    // Whether a stale check is scheduled.
    bool hasStaleTimer() const { return m_staleTimer.isActive(); }

    // The work of every cached task that has some: activities first, oldest first, then
    // unanswered wakes; ties by task id.
    QList<MCPWork> mcpWork() const;
    // The task's pending wake, else its latest fresh unfinished outside activity.
    std::optional<MCPWork> workForTask(Task &task, const Platform::Date &cutoff) const;
    // Who works on the task: the agents of its pending wakes, then those of its fresh
    // unfinished outside activities, each name once.
    QList<TaskAgentIdentity> workingAgents(const Task &task) const;
    // The earliest last sign of life among the activities of mcpWork.
    std::optional<Platform::Date> oldestActivityDate() const;
    // Arms the one-shot timer that retires the oldest activity when it goes quiet, and
    // re-arms it whenever what it depends on changes.
    void scheduleStaleCheck();
    // An activity's last sign of life: its last step, else its creation.
    static Platform::Date lastSeen(const TaskActivity &activity);

Q_SIGNALS:
    void userManagerChanged();
    void dataManagerChanged();
    void connectionsChanged();
    void pendingAuthorizationChanged();
    void wakesChanged();
    void unresponsiveAgentChanged();
    void activityCheckedAtChanged();

private:
    void tellUser(const QString &title, const QString &message);
    void openRedirect(const QUrl &url, const std::optional<QUrl> &registeredRedirect);
    MCPWake recordWake(const MCPAgent &agent, const Task &task);
    // After the answer window: whether the wake counts as answered; flags the agent if not.
    static QCoro::Task<bool> judgeAfterWindow(QPointer<MCPManager> self, MCPWake wake, MCPAgent agent, QPointer<Task> task);

    QPointer<QObject> m_userManager;
    QPointer<QObject> m_dataManager;
    QPointer<ToastManager> m_toastManager;
    URLOpener m_openURL;
    MCPAuthRequests *m_requests = nullptr; // owned as a child
    QList<MCPConnection> m_connections;
    std::optional<MCPAuthorization> m_pendingAuthorization;
    QList<MCPWake> m_wakes;
    std::optional<QString> m_unresponsiveAgent;
    Platform::Date m_activityCheckedAt;
    Platform::TimerHandle m_staleTimer;
    QList<QMetaObject::Connection> m_staleWatch; // each fires once, then all are dropped
};

} // namespace Vostrel
