#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/store/batchsaveable.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class AgentConversation;
class AgentMemories;
class AgentRoutines;
class AgentSession;

// One of the user's own AI agents. One object per id, owned by the agent cache; task
// assignees and pickers hold that same object. Setters store silently when the value is
// equal and notify otherwise; while autoSaveEnabled() is on a change of a saved value queues
// the agent's row at once.
//
// An agent also carries what belongs to the viewing user: the user's own conversation with
// it, the session that runs it, its memories and routines for that user (owned, never null).
class Agent : public QObject, public BatchSaveable
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString rank READ rank WRITE setRank NOTIFY rankChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    // An empty id gives a new random one in lower case. `viewerId` is the user whose
    // conversation, session, memories and routines the agent carries.
    explicit Agent(const QString &id = {}, QObject *parent = nullptr);
    Agent(const QString &id, const std::optional<QString> &viewerId, QObject *parent = nullptr);
    ~Agent() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override { return m_id; }
    void setId(const QString &id);
    // String order key among the user's agents; newer keys sort first.
    QString rank() const { return m_rank; }
    void setRank(const QString &rank);
    // The display name.
    QString name() const { return m_name; }
    void setName(const QString &name);
    // name(), or "New Agent" for an agent without a name.
    QString displayName() const;
    // What the agent does, in a few words.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString instructions() const { return m_instructions; }
    void setInstructions(const QString &instructions);
    AgentAvatar avatar() const { return m_avatar; }
    void setAvatar(const AgentAvatar &avatar);
    // Archived agents are kept but offered nowhere.
    std::optional<Platform::Date> archivedAt() const { return m_archivedAt; }
    void setArchivedAt(const std::optional<Platform::Date> &archivedAt);
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    std::optional<Platform::Date> createdAt() const { return m_createdAt; }
    void setCreatedAt(const std::optional<Platform::Date> &createdAt);
    std::optional<QString> createdBy() const { return m_createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    // Shared agents are offered to every member of a team workspace.
    bool isShared() const { return m_isShared; }
    void setIsShared(bool isShared);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);

    std::optional<QString> viewerId() const { return m_viewerId; }
    AgentConversation *conversation() const { return m_conversation; }
    AgentSession *session() const { return m_session; }
    AgentMemories *memories() const { return m_memories; }
    AgentRoutines *routines() const { return m_routines; }
    // The turn this agent runs on this device now; never stored.
    std::optional<AgentTurn> turn() const { return m_turn; }
    void setTurn(const std::optional<AgentTurn> &turn);

    // Takes the fresh agent's own values (not its conversation, session, memories, routines
    // or turn); queues nothing.
    void updateValues(const Agent &fresh);
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // One row of the agents query: agents.* with "viewer_id", the viewer's conversation
    // ("conversation_prompt", "conversation_last_seen_reply_id", "conversation_calls",
    // "conversation_messages", "conversation_has_earlier_messages"), session
    // ("session_harness_session_id", "session_device_id"), memories ("memory_items") and
    // routines ("routine_items", "routine_proactivity"). A JSON column that does not read
    // refuses the whole row.
    static std::expected<std::unique_ptr<Agent>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void idChanged();
    void rankChanged();
    void nameChanged();
    void titleChanged();
    void instructionsChanged();
    void avatarChanged();
    void archivedAtChanged();
    void deletedAtChanged();
    void createdAtChanged();
    void createdByChanged();
    void isSharedChanged();
    void workspaceIdChanged();
    void turnChanged();

private:
    void queueSave(const QString &field);
    template<typename T>
    void assign(T &member, const T &value, void (Agent::*changed)(), const QString &field);

    QString m_id;
    QString m_rank;
    QString m_name;
    QString m_title;
    QString m_instructions;
    AgentAvatar m_avatar;
    std::optional<Platform::Date> m_archivedAt;
    std::optional<Platform::Date> m_deletedAt;
    std::optional<Platform::Date> m_createdAt;
    std::optional<QString> m_createdBy;
    bool m_isShared = false;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_viewerId;
    AgentConversation *m_conversation = nullptr;
    AgentSession *m_session = nullptr;
    AgentMemories *m_memories = nullptr;
    AgentRoutines *m_routines = nullptr;
    std::optional<AgentTurn> m_turn;
    bool m_autoSaveEnabled = true;
};

} // namespace Vostrel
