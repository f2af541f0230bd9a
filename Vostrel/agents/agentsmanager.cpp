#include "Vostrel/agents/agentsmanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"
#include "platform/uuid.h"

#include <algorithm>
#include <functional>

namespace Vostrel {

namespace {

// The newest reply of `turnId` among `messages`.
const AgentMessage *replyOfTurn(const QList<AgentMessage> &messages, const QUuid &turnId)
{
    const AgentMessage *reply = nullptr;
    for (const AgentMessage &message : messages) {
        if (message.role == AgentMessage::Role::assistant && message.turnId == turnId)
            reply = &message;
    }
    return reply;
}

} // namespace

const QString AgentsManager::introductionPrompt = QStringLiteral(
    "Introduce yourself to the user in one short message, based on your instructions, files and memories, "
    "and ask what to start with.");
const QString AgentsManager::setUpPrompt = QStringLiteral(
    "Greet the user and set yourself up: ask a few short questions about who they are and how you can help.");

void RoutinePass::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
}

AgentsManager::AgentsManager(QObject *parent) : QObject(parent)
{
}

AgentsManager::~AgentsManager() = default;

DataManager *AgentsManager::dataManager() const
{
    return static_cast<DataManager *>(m_dataManager.data());
}

void AgentsManager::setDataManager(DataManager *dataManager)
{
    if (m_dataManager == dataManager)
        return;
    m_dataManager = dataManager;
    Q_EMIT dataManagerChanged();
}

void AgentsManager::setChangesModalSource(const std::optional<AgentChangeSource> &source)
{
    if (m_changesModalSource == source)
        return;
    m_changesModalSource = source;
    Q_EMIT changesModalSourceChanged();
}

UserManager *AgentsManager::userManager() const
{
    return static_cast<UserManager *>(m_userManager.data());
}

void AgentsManager::setUserManager(UserManager *userManager)
{
    m_userManager = userManager;
}

QString AgentsManager::deviceIdentifier() const
{
    return Vostrel::deviceIdentifier();
}

void AgentsManager::setIsRemoteControlEnabled(bool enabled)
{
    if (m_isRemoteControlEnabled == enabled)
        return;
    m_isRemoteControlEnabled = enabled;
    Q_EMIT isRemoteControlEnabledChanged();
}

AgentChatColor AgentsManager::chatColor() const
{
    const QString stored = Platform::Settings::standard().value(QStringLiteral("agentChatColor")).toString();
    return agentChatColorFromString(stored).value_or(AgentChatColor::agent);
}

void AgentsManager::setChatColor(AgentChatColor color)
{
    if (color == chatColor())
        return;
    Platform::Settings::standard().setValue(QStringLiteral("agentChatColor"), toString(color));
    Q_EMIT chatColorChanged();
}

bool AgentsManager::isSessionOnThisDevice(const Agent &agent) const
{
    return agent.isSessionOnThisDevice(deviceIdentifier());
}

void AgentsManager::answerApproval(Agent &agent, const QString &approvalId, bool allowed)
{
    AgentTurn *turn = agent.turn();
    AgentConversation *conversation = turn && turn->conversation() ? turn->conversation() : agent.conversation();
    conversation->answerApproval(approvalId, allowed);
}

void AgentsManager::setNotificationsAuthorized(bool authorized)
{
    m_notificationsAuthorized = authorized;
}

void AgentsManager::setRoutineRuns(const QList<AgentRoutineRun> &runs)
{
    m_routineRuns = runs;
    Q_EMIT routineRunsChanged();
}

void AgentsManager::setRoutinePass(RoutinePass *pass)
{
    if (m_routinePass == pass)
        return;
    RoutinePass *old = m_routinePass;
    m_routinePass = pass;
    if (pass)
        pass->setParent(this);
    // A replaced pass lives until it has finished: the next pass waits for it.
    if (old) {
        if (old->isFinished())
            old->deleteLater();
        else
            connect(old, &RoutinePass::finished, old, &QObject::deleteLater);
    }
    Q_EMIT routinePassChanged();
}

void AgentsManager::runRoutinePass(RoutinePass *previous, RoutinePass *current)
{
    if (!current)
        return;
    if (previous && !previous->isFinished()) {
        QPointer<RoutinePass> next(current);
        connect(previous, &RoutinePass::finished, this, [this, next] {
            if (next)
                runRoutinePass(nullptr, next);
        }, Qt::SingleShotConnection);
        return;
    }
    const QList<AgentRoutineRun> runs = m_routineRuns;
    for (const AgentRoutineRun &run : runs) {
        if (m_handedRunIds.contains(run.id))
            continue;
        m_handedRunIds.insert(run.id);
        Q_EMIT routineRunDue(run);
    }
    current->finish();
}

void AgentsManager::stopTurn(Agent &agent)
{
    if (!agent.turn())
        return;
    agent.setTurn(nullptr);
    Q_EMIT turnStopped(agent.id());
}

void AgentsManager::reconcileTurn(Agent &agent)
{
    AgentTurn *turn = agent.turn();
    if (!turn)
        return;
    const QUuid turnId = turn->id();
    // Copies: the reply is read from them below.
    const QList<AgentMessage> own = agent.conversation()->messages();
    QList<AgentMessage> groupMessages;
    const AgentMessage *reply = replyOfTurn(own, turnId);
    if (!reply) {
        if (DataManager *dm = dataManager()) {
            for (AgentConversation *group : dm->allGroups()) {
                groupMessages = group->messages();
                if ((reply = replyOfTurn(groupMessages, turnId)))
                    break;
            }
        }
    }
    if (!reply)
        return;
    turn->setReplyId(reply->id);
}

void AgentsManager::pickUpPendingMessages(Agent &agent)
{
    if (agent.turn())
        return;
    const std::optional<QString> device = agent.session()->deviceId();
    if (!device || *device != deviceIdentifier())
        return;
    const auto pickUp = [&](const AgentConversation &conversation, bool group) {
        QStringList ids;
        for (const AgentMessage &message : conversation.messages()) {
            if (!message.isPending() || m_pickedUpMessageIds.contains(message.idText()))
                continue;
            // In a group only the messages meant for this agent (or for anyone) are its own.
            if (group && message.replyToAgentId && *message.replyToAgentId != agent.id())
                continue;
            ids.append(message.idText());
        }
        if (ids.isEmpty())
            return;
        for (const QString &id : std::as_const(ids))
            m_pickedUpMessageIds.insert(id);
        Q_EMIT pendingMessagesPickedUp(agent.id(), conversation.id(), ids);
    };
    pickUp(*agent.conversation(), false);
    if (DataManager *dm = dataManager()) {
        for (AgentConversation *group : dm->allGroups()) {
            if (group->participantAgentIds().contains(agent.id()))
                pickUp(*group, true);
        }
    }
}

void AgentsManager::postTaskNotification(const QString &title, const QString &body, const QString &sound,
                                         const QString &taskId)
{
    if (!m_notificationsAuthorized)
        return;
    LocalNotification notification;
    notification.identifier = Platform::newUuidString();
    notification.title = title;
    notification.body = body;
    notification.sound = sound;
    notification.category = QStringLiteral("taskFinish");
    notification.userInfo.insert(QStringLiteral("taskId"), taskId);
    Q_EMIT notificationPosted(notification);
}

void AgentsManager::greetingPrompt(Agent &agent)
{
    const bool knowsSomething = !agent.instructions().trimmed().isEmpty() || !agent.memories()->items().isEmpty();
    Q_EMIT hiddenTurnRequested(agent.id(), knowsSomething ? introductionPrompt : setUpPrompt);
}

// Modal sheets

namespace {

// Stores `value` and reports whether it changed; optionals compare through `same`.
template <typename T, typename Same>
bool assignOptional(std::optional<T> &stored, const std::optional<T> &value, Same same)
{
    const bool equal = stored.has_value() == value.has_value() && (!stored || same(*stored, *value));
    stored = value;
    return !equal;
}

} // namespace

void AgentsManager::setAgentModalMode(const std::optional<AgentModalMode> &mode)
{
    if (assignOptional(m_agentModalMode, mode, std::equal_to<>()))
        Q_EMIT agentModalModeChanged();
}

void AgentsManager::setGroupModalMode(const std::optional<GroupModalMode> &mode)
{
    if (assignOptional(m_groupModalMode, mode, std::equal_to<>()))
        Q_EMIT groupModalModeChanged();
}

void AgentsManager::setExchange(const std::optional<AgentExchange> &exchange)
{
    if (assignOptional(m_exchange, exchange, [](const AgentExchange &a, const AgentExchange &b) {
            return a.agent == b.agent && a.peer == b.peer && a.id() == b.id();
        }))
        Q_EMIT exchangeChanged();
}

void AgentsManager::setAgentCall(const std::optional<AgentCall> &call)
{
    if (assignOptional(m_agentCall, call, std::equal_to<>()))
        Q_EMIT agentCallChanged();
}

void AgentsManager::setExpandedTable(const std::optional<AgentConversationViewTable> &table)
{
    if (assignOptional(m_expandedTable, table, std::equal_to<>()))
        Q_EMIT expandedTableChanged();
}

// --- main agent and voice calls

Agent *AgentsManager::mainAgent() const
{
    const DataManager *data = dataManager();
    if (!data)
        return nullptr;
    const QList<Agent *> agents = data->agents();
    const UserManager *users = userManager();
    const UserProfile *profile = users && users->authUser() ? users->profile() : nullptr;
    if (profile && profile->preferences().mainAgentId) {
        const QString &chosen = *profile->preferences().mainAgentId;
        for (Agent *agent : agents) {
            if (agent->id() == chosen)
                return agent;
        }
    }
    const auto earliest = std::min_element(agents.begin(), agents.end(), [](const Agent *a, const Agent *b) {
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id() < b->id();
    });
    return earliest == agents.end() ? nullptr : *earliest;
}

void AgentsManager::setVoiceSession(QObject *session)
{
    if (m_voiceSession == session)
        return;
    m_voiceSession = session;
    Q_EMIT voiceSessionChanged();
}

void AgentsManager::startVoiceCall(Agent &agent)
{
    if (m_voiceSession)
        return;
    Q_EMIT voiceCallRequested(agent.id());
}

} // namespace Vostrel
