#pragma once

#include "Vostrel/agents/agentproactivity.h"
#include "Vostrel/agents/agentroutine.h"
#include "Vostrel/agents/agentuserlist.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// An agent's routines and proactive mode for one user. Its row in "agent_routines" is keyed
// by the agent id, "_" and the user id; without a user it is never written. Columns that did
// not decode at the last read are never written over.
class AgentRoutines : public QObject, public AgentUserList<AgentRoutines, AgentRoutine>
{
    Q_OBJECT
public:
    static constexpr QStringView tableName = u"agent_routines";
    static constexpr QStringView noun = u"routines";
    static constexpr QStringView userlessReason = u"Routines without a user cannot be stored.";

    AgentRoutines(const QString &agentId, const std::optional<QString> &userId,
                  const std::optional<QString> &workspaceId = std::nullopt, const QList<AgentRoutine> &items = {},
                  const AgentProactivity &proactivity = {}, QObject *parent = nullptr);
    ~AgentRoutines() override;

    AgentProactivity proactivity() const { return m_proactivity; }
    void setProactivity(const AgentProactivity &proactivity);

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();
    void proactivityChanged();
    void saveRefused(const QString &reason);

private:
    friend class AgentUserList<AgentRoutines, AgentRoutine>;
    void takeOwnValues(const AgentRoutines &fresh);
    void putOwnColumns(QMap<QString, QVariantMap> &columns) const;

    AgentProactivity m_proactivity;
};

} // namespace Vostrel
