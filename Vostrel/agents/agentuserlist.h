#pragma once

#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/autosaverecord.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <chrono>
#include <optional>

namespace Vostrel {

// The shape an agent's per-user list record shares (its memories, its routines): a row keyed
// by the agent id, "_" and the user id, holding the workspace and the JSON "items" column.
// Without a user the row cannot be written, and a change is refused and reported.
//
// `Owner` is the QObject record deriving from it. It declares the signals workspaceIdChanged,
// itemsChanged and saveRefused(QString), and the QStringView constants `tableName` (the row's
// table), `noun` (what the list is called in the log) and `userlessReason` (why a row without
// its user is not written). It may hide two hooks for columns of its own:
// takeOwnValues(const Owner &fresh) and putOwnColumns(QMap<QString, QVariantMap> &). Its
// destructor hands the record to BatchSaveManager::forget first, while its own members live.
template<typename Owner, typename Item>
class AgentUserList : public AutoSaveRecord
{
public:
    QString id() const override { return agentUserKey(m_agentId, m_userId); }
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId)
    {
        assignField(owner(), m_workspaceId, workspaceId, &Owner::workspaceIdChanged);
    }
    QList<Item> items() const { return m_items; }
    void setItems(const QList<Item> &items)
    {
        assignField(owner(), m_items, items, &Owner::itemsChanged, QStringLiteral("_items"));
    }

    // Takes the stored values of a fresh copy (and which of its columns did not read); queues nothing.
    void updateValues(const Owner &fresh)
    {
        AutoSaveOff off(*this);
        setWorkspaceId(fresh.workspaceId());
        setItems(fresh.items());
        owner()->takeOwnValues(fresh);
        setUndecodedFields(fresh.undecodedFields());
    }

    std::optional<QString> unwritableReason() const override
    {
        if (!m_userId)
            return Owner::userlessReason.toString();
        return std::nullopt;
    }

    QList<RowWrite> rowWrites(const ChangeSet &changed) const override
    {
        if (const std::optional<QString> reason = unwritableReason()) {
            qCWarning(lcAgents).noquote() << Owner::noun << id() << "not written:" << *reason;
            return {};
        }
        QMap<QString, QVariantMap> columns;
        columns.insert(QStringLiteral("agentId"),
                       {{QStringLiteral("agent_id"), m_agentId}, {QStringLiteral("user_id"), *m_userId}});
        columns.insert(QStringLiteral("workspaceId"),
                       {{QStringLiteral("workspace_id"), m_workspaceId ? QVariant(*m_workspaceId) : QVariant()}});
        QVariantMap items;
        putEncoded(items, QStringLiteral("items"), jsonColumnText(m_items));
        columns.insert(QStringLiteral("items"), items);
        constOwner()->putOwnColumns(columns);
        if (takeSaveHeldBack()) {
            holdBackSave();
            return {};
        }
        dropUndecodedColumns(columns);
        return {upsertRowWrite(Owner::tableName.toString(), id(), columns, changed)};
    }

protected:
    AgentUserList(const QString &agentId, const std::optional<QString> &userId,
                  const std::optional<QString> &workspaceId, const QList<Item> &items,
                  std::optional<std::chrono::milliseconds> saveDelay = std::nullopt)
        : AutoSaveRecord(saveDelay), m_agentId(agentId), m_userId(userId), m_workspaceId(workspaceId), m_items(items)
    {
    }

    void reportRefusedSave(const QString &reason) override { Q_EMIT owner()->saveRefused(reason); }

    // The hooks' defaults: no columns of the owner's own.
    void takeOwnValues(const Owner &) {}
    void putOwnColumns(QMap<QString, QVariantMap> &) const {}

private:
    Owner *owner() { return static_cast<Owner *>(this); }
    const Owner *constOwner() const { return static_cast<const Owner *>(this); }

    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QList<Item> m_items;
};

} // namespace Vostrel
