#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/agents/agentavatarstate.h"
#include "Vostrel/agents/agentbrain.h"
#include "Vostrel/agents/agentknowledge.h"
#include "Vostrel/agents/agentmessage.h"
#include "Vostrel/agents/agentrules.h"
#include "Vostrel/agents/agentvoice.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class AgentConversation;
class AgentMemories;
class AgentRoutines;
class AgentRuntimeState;
class AgentSession;
class AgentTurn;
class DataChange;

// One of the workspace's AI agents: its identity and persona, model choice, rules and
// knowledge, sort rank and sharing, and the companions that belong to it for the signed-in
// user (direct conversation, memories, routines, harness session), its running turn and the
// data changes it made. One object per id, owned by the data manager's agent cache; views,
// pickers and the agent hub hold that same object.
//
// Twelve properties save themselves: a change queues "_name" (and so on) while auto-save is
// on. createdBy, workspaceId and createdAt are stored with full rows only.
class Agent : public QObject, public AutoSaveRecord
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString rank READ rank WRITE setRank NOTIFY rankChanged)
public:
    // The sixteen stored values.
    struct Values
    {
        QString id;
        std::optional<QString> createdBy;
        std::optional<QString> workspaceId;
        Platform::Date createdAt = Platform::Date::now();
        std::optional<Platform::Date> deletedAt;
        std::optional<Platform::Date> archivedAt;
        bool isShared = false;
        QString name;
        QString title;
        QString instructions;
        AgentAvatar avatar;
        AgentKnowledge knowledge;
        AgentBrain brain;
        AgentRules rules;
        AgentVoice voice = AgentVoice::erato;
        QString rank;
    };

    // Builds default companions keyed by createdBy; queues nothing.
    explicit Agent(const Values &values, QObject *parent = nullptr);
    // A new agent: an empty id gives a new random one in lower case; created now, ranked now.
    explicit Agent(const QString &id = {}, const std::optional<QString> &createdBy = std::nullopt,
                   QObject *parent = nullptr);
    ~Agent() override;

    QString id() const override { return m_values.id; }
    const Values &values() const { return m_values; }
    std::optional<QString> createdBy() const { return m_values.createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    std::optional<QString> workspaceId() const { return m_values.workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    Platform::Date createdAt() const { return m_values.createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);
    std::optional<Platform::Date> deletedAt() const { return m_values.deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    std::optional<Platform::Date> archivedAt() const { return m_values.archivedAt; }
    void setArchivedAt(const std::optional<Platform::Date> &archivedAt);
    bool isShared() const { return m_values.isShared; }
    void setIsShared(bool isShared);
    QString name() const { return m_values.name; }
    void setName(const QString &name);
    QString title() const { return m_values.title; }
    void setTitle(const QString &title);
    QString instructions() const { return m_values.instructions; }
    void setInstructions(const QString &instructions);
    AgentAvatar avatar() const { return m_values.avatar; }
    void setAvatar(const AgentAvatar &avatar);
    AgentKnowledge knowledge() const { return m_values.knowledge; }
    void setKnowledge(const AgentKnowledge &knowledge);
    AgentBrain brain() const { return m_values.brain; }
    void setBrain(const AgentBrain &brain);
    AgentRules rules() const { return m_values.rules; }
    void setRules(const AgentRules &rules);
    AgentVoice voice() const { return m_values.voice; }
    void setVoice(AgentVoice voice);
    QString rank() const { return m_values.rank; }
    void setRank(const QString &rank);

    // Companions, owned and never null. A conversation with the same id replaces the held one
    // without notifying.
    AgentConversation *conversation() const { return m_conversation; }
    void setConversation(AgentConversation *conversation);
    AgentMemories *memories() const { return m_memories; }
    void setMemories(AgentMemories *memories);
    AgentRoutines *routines() const { return m_routines; }
    void setRoutines(AgentRoutines *routines);
    AgentSession *session() const { return m_session; }
    void setSession(AgentSession *session);
    // The turn running now (owned); null when idle. Every assignment notifies.
    AgentTurn *turn() const { return m_turn; }
    void setTurn(AgentTurn *turn);
    // The data changes the agent applied, kept for review and undo (owned); never stored.
    QList<DataChange *> changes() const { return m_changes; }
    void setChanges(const QList<DataChange *> &changes);
    // The engine's bookkeeping on this device: made with the agent, never replaced, never
    // stored, and not observed.
    AgentRuntimeState &runtimeState() const { return *m_runtimeState; }

    // name, or "New Agent" when it is empty.
    QString displayName() const;
    bool isSessionOnThisDevice(const QString &deviceIdentifier) const;
    AgentAvatarState avatarState() const;
    std::optional<QString> replyingToAgentId() const;
    // The parts of the current reply that wait for an answer to their approval request.
    QList<AgentMessage::Part> pendingApprovals() const;
    QString activityText() const;
    bool isInterrupted() const;
    // The newest completed reply to the user.
    std::optional<AgentMessage> latestReply() const;
    bool isUnseenReply(const AgentMessage &message) const;
    // Saves a skill into the knowledge, replacing one of the same slug; a skill whose files
    // would leave its folder is refused.
    std::expected<void, QString> upsertSkill(const AgentSkill &skill);

    // Takes the fresh agent's stored values (not its companions or turn); queues nothing. A rank
    // the fresh copy had to make up does not replace the one held.
    void updateValues(const Agent &fresh);

    // Whether the rank was made up at reading because the row had none.
    bool hasGeneratedRank() const { return m_rankGenerated; }
    // Writes a made-up rank back once, so the agent keeps its place between reads.
    void saveGeneratedRank();

    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<std::unique_ptr<Agent>, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                              const Platform::JsonCoder &coder = {});
    // One row of the agents query with the viewer's companions. Messages and memories that do
    // not read are skipped and logged; routines that do not read are kept as stored. Avatar
    // pictures are taken only from https addresses.
    static std::expected<std::unique_ptr<Agent>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void createdByChanged();
    void workspaceIdChanged();
    void createdAtChanged();
    void deletedAtChanged();
    void archivedAtChanged();
    void isSharedChanged();
    void nameChanged();
    void titleChanged();
    void instructionsChanged();
    void avatarChanged();
    void knowledgeChanged();
    void brainChanged();
    void rulesChanged();
    void voiceChanged();
    void rankChanged();
    void conversationChanged();
    void memoriesChanged();
    void routinesChanged();
    void sessionChanged();
    void turnChanged();
    void changesChanged();

private:
    std::optional<AgentMessage> currentReply() const;
    template<typename T>
    void adopt(T *&member, T *value, void (Agent::*changed)());

    Values m_values;
    bool m_rankGenerated = false;
    AgentConversation *m_conversation = nullptr;
    AgentMemories *m_memories = nullptr;
    AgentRoutines *m_routines = nullptr;
    AgentSession *m_session = nullptr;
    AgentTurn *m_turn = nullptr;
    QList<DataChange *> m_changes;
    const std::unique_ptr<AgentRuntimeState> m_runtimeState;
};

} // namespace Vostrel
