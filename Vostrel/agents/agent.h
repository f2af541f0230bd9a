#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// One of the user's own AI agents. One object per id, owned by the agent cache; task
// assignees and pickers hold that same object. Setters store silently when the value is
// equal and notify otherwise.
class Agent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString rank READ rank WRITE setRank NOTIFY rankChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    // An empty id gives a new random one in lower case.
    explicit Agent(const QString &id = {}, QObject *parent = nullptr);
    ~Agent() override;

    QString id() const { return m_id; }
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
    AgentAvatar avatar() const { return m_avatar; }
    void setAvatar(const AgentAvatar &avatar);
    // Archived agents are kept but offered nowhere.
    std::optional<Platform::Date> archivedAt() const { return m_archivedAt; }
    void setArchivedAt(const std::optional<Platform::Date> &archivedAt);
    // Shared agents are offered to every member of a team workspace.
    bool isShared() const { return m_isShared; }
    void setIsShared(bool isShared);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);

Q_SIGNALS:
    void idChanged();
    void rankChanged();
    void nameChanged();
    void titleChanged();
    void avatarChanged();
    void archivedAtChanged();
    void isSharedChanged();
    void workspaceIdChanged();

private:
    QString m_id;
    QString m_rank;
    QString m_name;
    QString m_title;
    AgentAvatar m_avatar;
    std::optional<Platform::Date> m_archivedAt;
    bool m_isShared = false;
    std::optional<QString> m_workspaceId;
};

} // namespace Vostrel
