#pragma once

#include "Vostrel/agents/agentcall.h"
#include "Vostrel/agents/agentchangesource.h"
#include "Vostrel/agents/agentconversationviewtable.h"
#include "Vostrel/agents/agentexchange.h"
#include "Vostrel/agents/agentmodalmode.h"
#include "Vostrel/agents/agentchatcolor.h"
#include "Vostrel/agents/agentharness.h"
#include "Vostrel/agents/agentroutinerun.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

namespace Vostrel {

class Agent;
class AgentConversation;
class DataManager;
class Task;
class TaskAssignee;
class UserManager;

// One pass over the queued routine runs. A pass starts once the pass before it has finished,
// so runs are handed on in order and never twice at once.
class RoutinePass : public QObject
{
    Q_OBJECT
public:
    explicit RoutinePass(QObject *parent = nullptr) : QObject(parent) {}
    bool isFinished() const { return m_finished; }
    void finish();

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
};

// A local notification for the desktop's notification service.
struct LocalNotification
{
    QString identifier; // a new UUID text per notification
    QString title;
    QString body;
    QString sound;
    QString category;
    QVariantMap userInfo;
};

// The hub of the user's own agents on this device: it knows which turns run here, hands
// waiting messages and routine runs to the agent runtime and posts their notifications. The
// runtime itself (harnesses, model calls) listens to its signals.
class AgentsManager : public QObject
{
    Q_OBJECT
public:
    explicit AgentsManager(QObject *parent = nullptr);
    ~AgentsManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);
    // The reply whose changes the agent changes view shows; none while it is closed.
    std::optional<AgentChangeSource> changesModalSource() const { return m_changesModalSource; }
    void setChangesModalSource(const std::optional<AgentChangeSource> &source);
    // The account service (weak), read for the signed-in session.
    UserManager *userManager() const;
    void setUserManager(UserManager *userManager);

    // This installation's device id (Vostrel::deviceIdentifier).
    QString deviceIdentifier() const;

    // Whether this device answers approvals and messages sent from the user's other devices.
    bool isRemoteControlEnabled() const { return m_isRemoteControlEnabled; }
    void setIsRemoteControlEnabled(bool enabled);
    // The tint of agent chats, kept in the setting "agentChatColor"; `agent` when the stored
    // text names no tint.
    AgentChatColor chatColor() const;
    void setChatColor(AgentChatColor color);
    // Whether the agent's harness session lives on this device.
    bool isSessionOnThisDevice(const Agent &agent) const;
    // The user's answer to an approval request of the agent: recorded in the conversation of
    // its running turn, else in its own conversation.
    void answerApproval(Agent &agent, const QString &approvalId, bool allowed);

    // Whether the user allowed notifications.
    bool notificationsAuthorized() const { return m_notificationsAuthorized; }
    void setNotificationsAuthorized(bool authorized);

    // The routine runs waiting in the workspace, oldest first. Every assignment announces a
    // change, also an equal one (each read of the queue may need a new pass).
    QList<AgentRoutineRun> routineRuns() const { return m_routineRuns; }
    void setRoutineRuns(const QList<AgentRoutineRun> &runs);
    // The latest routine pass (owned); null before the first.
    RoutinePass *routinePass() const { return m_routinePass; }
    void setRoutinePass(RoutinePass *pass);
    // Runs `current` once `previous` (may be null) has finished: every queued run not handed
    // on before goes out through routineRunDue, then `current` finishes.
    void runRoutinePass(RoutinePass *previous, RoutinePass *current);

    // Ends the agent's turn running on this device, if any.
    void stopTurn(Agent &agent);
    // With a running turn: the turn's reply message and approval answers follow what its
    // conversation now holds.
    void reconcileTurn(Agent &agent);
    // When the agent's session is on this device and no turn runs: hands on the pending
    // messages for it in its conversation and in the group conversations it takes part in,
    // each message once.
    void pickUpPendingMessages(Agent &agent);
    // Posts a local notification (category "taskFinish", user information "taskId") when
    // notifications are authorized.
    void postTaskNotification(const QString &title, const QString &body, const QString &sound, const QString &taskId);
    // The agent's first, hidden turn in its new conversation: it introduces itself when it
    // already has instructions or memories, else greets the user and sets itself up.
    void greetingPrompt(Agent &agent);

    static const QString introductionPrompt;
    static const QString setUpPrompt;

    // Waiting for confirmation: what the app-wide alerts ask about, set by the code that wants
    // it confirmed and cleared by the alert. A record that goes away clears its entry.
    Agent *agentToDelete() const;
    void setAgentToDelete(Agent *agent);
    AgentConversation *groupToDelete() const;
    void setGroupToDelete(AgentConversation *group);
    Agent *agentToReset() const;
    void setAgentToReset(Agent *agent);
    Agent *agentToArchive() const;
    void setAgentToArchive(Agent *agent);
    struct Delegation
    {
        QPointer<Task> task;
        QPointer<Agent> agent;
    };
    // Empty once either record is gone.
    std::optional<Delegation> delegationToConfirm() const;
    void setDelegationToConfirm(Task *task, Agent *agent);
    void clearDelegationToConfirm();
    // The harness that would have run a prompt but is not set up.
    std::optional<AgentHarness> harnessAlert() const { return m_harnessAlert; }
    void setHarnessAlert(const std::optional<AgentHarness> &harness);
    // Gives each task to the assignee (the signed-in member stays responsible when the
    // workspace has one), which queues its save, then hands the tasks newly delegated to an
    // own agent on through delegatedTasksDue.
    void assignTasks(const QList<Task *> &tasks, const TaskAssignee &assignee);

Q_SIGNALS:
    void dataManagerChanged();
    void changesModalSourceChanged();
    void isRemoteControlEnabledChanged();
    void chatColorChanged();
    void routineRunsChanged();
    void routinePassChanged();
    void routineRunDue(const Vostrel::AgentRoutineRun &run);
    void turnStopped(const QString &agentId);
    void pendingMessagesPickedUp(const QString &agentId, const QString &conversationId, const QStringList &messageIds);
    void notificationPosted(const Vostrel::LocalNotification &notification);
    void hiddenTurnRequested(const QString &agentId, const QString &prompt);
    // Waiting for confirmation
    void agentToDeleteChanged();
    void groupToDeleteChanged();
    void agentToResetChanged();
    void agentToArchiveChanged();
    void delegationToConfirmChanged();
    void harnessAlertChanged();
    void delegatedTasksDue(const QString &agentId, const QStringList &taskIds);

private:
    QPointer<QObject> m_dataManager;
    QPointer<QObject> m_userManager;
    std::optional<AgentChangeSource> m_changesModalSource;
    bool m_isRemoteControlEnabled = false;
    bool m_notificationsAuthorized = false;
    QList<AgentRoutineRun> m_routineRuns;
    QPointer<RoutinePass> m_routinePass;
    QSet<QString> m_handedRunIds;
    QSet<QString> m_pickedUpMessageIds;
    // Waiting for confirmation
    QPointer<Agent> m_agentToDelete;
    QPointer<AgentConversation> m_groupToDelete;
    QPointer<Agent> m_agentToReset;
    QPointer<Agent> m_agentToArchive;
    std::optional<Delegation> m_delegationToConfirm;
    std::optional<AgentHarness> m_harnessAlert;

    // Modal sheets
    // Each value asks for its sheet over the main window while it is set; the sheet's closing
    // sets it back to none. Setting the value already held announces nothing.
public:
    std::optional<AgentModalMode> agentModalMode() const { return m_agentModalMode; }
    void setAgentModalMode(const std::optional<AgentModalMode> &mode);
    std::optional<GroupModalMode> groupModalMode() const { return m_groupModalMode; }
    void setGroupModalMode(const std::optional<GroupModalMode> &mode);
    std::optional<AgentExchange> exchange() const { return m_exchange; }
    void setExchange(const std::optional<AgentExchange> &exchange);
    std::optional<AgentCall> agentCall() const { return m_agentCall; }
    void setAgentCall(const std::optional<AgentCall> &call);
    std::optional<AgentConversationViewTable> expandedTable() const { return m_expandedTable; }
    void setExpandedTable(const std::optional<AgentConversationViewTable> &table);

Q_SIGNALS:
    void agentModalModeChanged();
    void groupModalModeChanged();
    void exchangeChanged();
    void agentCallChanged();
    void expandedTableChanged();

private:
    std::optional<AgentModalMode> m_agentModalMode;
    std::optional<GroupModalMode> m_groupModalMode;
    std::optional<AgentExchange> m_exchange;
    std::optional<AgentCall> m_agentCall;
    std::optional<AgentConversationViewTable> m_expandedTable;

    // Main agent and voice calls
public:
    // The main agent: among the data manager's agents the one the signed-in user's preferences
    // name, else the earliest created (then the smallest id); none without agents.
    Agent *mainAgent() const;
    // The running voice call, whichever agent it is with; null while none runs. Set by the
    // voice call itself.
    QObject *voiceSession() const { return m_voiceSession; }
    void setVoiceSession(QObject *session);
    // Asks for a voice call with `agent` (voiceCallRequested) unless one is running.
    void startVoiceCall(Agent &agent);
Q_SIGNALS:
    void voiceSessionChanged();
    // A voice call with the agent should start (the voice call listens).
    void voiceCallRequested(const QString &agentId);

private:
    QPointer<QObject> m_voiceSession;

    // Agent page
public:
    // Whether the agent page shows its details pane: read from the setting "showsAgentDetails"
    // when the manager is made (false when absent); each new value is written there at once.
    bool showsAgentDetails() const { return m_showsAgentDetails; }
    void setShowsAgentDetails(bool shows);
Q_SIGNALS:
    void showsAgentDetailsChanged();

private:
    static bool storedShowsAgentDetails();
    bool m_showsAgentDetails = storedShowsAgentDetails();
};

} // namespace Vostrel
