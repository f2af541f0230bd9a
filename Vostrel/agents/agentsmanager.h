#pragma once

#include "Vostrel/agents/agentchangesource.h"
#include "Vostrel/agents/agentchatcolor.h"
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
class DataManager;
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
