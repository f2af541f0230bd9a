#pragma once

#include "Vostrel/store/batchsaveable.h"
#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// An agent taking part in a group conversation. Its row in "conversation_participants" is
// keyed by the conversation id, "_" and the agent id.
class AgentConversationParticipant : public QObject, public BatchSaveable
{
    Q_OBJECT
public:
    AgentConversationParticipant(const QString &conversationId, const QString &agentId, QObject *parent = nullptr);
    ~AgentConversationParticipant() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override { return m_conversationId + QLatin1Char('_') + m_agentId; }
    QString conversationId() const { return m_conversationId; }
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    void setUserId(const std::optional<QString> &userId);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);

    // A detached copy with the same values and saving off.
    std::unique_ptr<AgentConversationParticipant> copy() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void userIdChanged();
    void workspaceIdChanged();

private:
    void queueSave(const QString &field);

    QString m_conversationId;
    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    Platform::Date m_createdAt;
    bool m_autoSaveEnabled = true;
};

} // namespace Vostrel
