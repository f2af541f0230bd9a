// The user-level watcher of SyncManager: the profile with its settings, the workspaces with
// their members and invitations, and the user's devices.

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/records/device.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/cachemerge.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"

#include <algorithm>

namespace Vostrel {

const QString SyncManager::profileStatement = QStringLiteral(
    "SELECT profiles.*, user_settings.parse_task_enabled, user_settings.clarify_task_enabled, "
    "user_settings.notifications_enabled, user_settings.main_agent_id, user_settings.reviews_agent_work, "
    "user_settings.preferred_harness, user_settings.disabled_mcp_agents, user_settings.disabled_features, "
    "user_settings.triage_enabled, user_settings.triage_workspace_id\n"
    "FROM profiles JOIN user_settings ON user_settings.id = profiles.id\n"
    "WHERE profiles.id = ? AND profiles.first_name IS NOT NULL");

const QString SyncManager::workspacesStatement = QStringLiteral(
    "SELECT workspaces.*, (\n"
    "    SELECT json_group_array(json_object(\n"
    "        'membershipId', workspace_members.id,\n"
    "        'userId', workspace_members.user_id,\n"
    "        'role', workspace_members.role,\n"
    "        'firstName', profiles.first_name,\n"
    "        'lastName', profiles.last_name,\n"
    "        'email', profiles.email,\n"
    "        'photoURL', profiles.photo_url\n"
    "    ))\n"
    "    FROM workspace_members LEFT JOIN profiles ON profiles.id = workspace_members.user_id\n"
    "    WHERE workspace_members.workspace_id = workspaces.id\n"
    ") AS members, (\n"
    "    SELECT json_group_array(json_object(\n"
    "        'inviteId', workspace_invites.id,\n"
    "        'role', workspace_invites.role,\n"
    "        'email', workspace_invites.email\n"
    "    ))\n"
    "    FROM workspace_invites\n"
    "    WHERE workspace_invites.workspace_id = workspaces.id\n"
    ") AS invites\n"
    "FROM workspaces");

void SyncManager::watchUser(const QString &userId)
{
    replaceTask(m_userTask, nullptr);
    QPointer<SyncManager> self(this);
    QList<Loader> loaders;
    loaders << makeLoader(profileStatement, {userId}, &UserProfile::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyProfile(std::move(records), unread);
                          })
            << makeLoader(workspacesStatement, {}, &Workspace::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyWorkspaces(std::move(records), unread);
                          })
            << makeLoader(QStringLiteral("SELECT * FROM devices"), {}, &Device::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyDevices(std::move(records), unread);
                          });
    replaceTask(m_userTask, watchLoaders(true, std::move(loaders), [self] {
                    if (self)
                        self->markUserCacheLoaded();
                }));
}

void SyncManager::applyProfile(std::vector<std::unique_ptr<UserProfile>> records, const QSet<QString> &)
{
    if (records.empty())
        return;
    DataManager *dm = m_dataManager;
    UserManager *users = dm ? dm->userManager() : nullptr;
    if (!users)
        return;
    std::unique_ptr<UserProfile> &record = records.front();
    UserProfile *profile = users->profile();
    if (!profile || profile->id() != record->id()) {
        users->setProfile(std::move(record));
        return;
    }
    if (BatchSaveManager::shared().hasUnsyncedChanges(profile->id()))
        return;
    profile->updateValues(*record);
}

void SyncManager::applyWorkspaces(std::vector<std::unique_ptr<Workspace>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    WorkspaceManager *manager = dm ? dm->workspaceManager() : nullptr;
    if (!manager)
        return;
    const QList<Workspace *> current = manager->workspaces();
    QHash<QString, Workspace *> working;
    for (Workspace *workspace : current)
        working.insert(workspace->id(), workspace);
    CacheAccess<Workspace> access{
        [&working] { return working.keys(); },
        [&working](const QString &id) { return working.value(id, nullptr); },
        [&working](const QString &id) { working.remove(id); },
        // The manager adopts new workspaces when the sorted list is handed to it.
        [&working](std::unique_ptr<Workspace> workspace) {
            const QString id = workspace->id();
            working.insert(id, workspace.release());
        }};
    mergeIntoCache(std::move(records), access, true,
                   [](Workspace &cached, const Workspace &fresh) { cached.updateValues(fresh); }, unreadIds);

    QList<Workspace *> sorted = working.values();
    std::sort(sorted.begin(), sorted.end(), [](const Workspace *a, const Workspace *b) { return a->id() < b->id(); });
    bool sameIds = sorted.size() == current.size();
    for (qsizetype i = 0; sameIds && i < sorted.size(); ++i)
        sameIds = sorted.at(i)->id() == current.at(i)->id();
    if (!sameIds)
        manager->setWorkspaces(sorted);

    Platform::SyncDatabase *db = database();
    if (db && db->currentStatus().hasSynced.value_or(false) && !manager->personalWorkspace())
        (void)manager->createPersonalWorkspace(); // a failure waits for the next pass

    const QList<Workspace *> workspaces = manager->workspaces();
    if (Workspace *active = manager->activeWorkspace(); active && workspaces.contains(active))
        return;
    Workspace *choice = nullptr;
    const QJsonValue stored = Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey);
    if (stored.isString()) {
        for (Workspace *workspace : workspaces) {
            if (workspace->id() == stored.toString()) {
                choice = workspace;
                break;
            }
        }
    }
    if (!choice)
        choice = manager->personalWorkspace();
    if (!choice && !workspaces.isEmpty())
        choice = workspaces.first();
    manager->setActiveWorkspace(choice);
}

void SyncManager::applyDevices(QList<Device> records, const QSet<QString> &)
{
    DataManager *dm = m_dataManager;
    UserManager *users = dm ? dm->userManager() : nullptr;
    if (!users)
        return;
    QHash<QString, Device> devices;
    for (const Device &device : std::as_const(records))
        devices.insert(device.id(), device);
    users->setDevices(devices);

    const AgentsManager *agents = dm->agentsManager();
    const DeviceFacts current{users->computerName(), currentDeviceModel(),
                              agents && agents->isRemoteControlEnabled()};
    const auto stored = devices.constFind(deviceIdentifier());
    const std::optional<Device> record = stored == devices.cend() ? std::nullopt : std::optional<Device>(*stored);
    if (!deviceRowIsStale(record, current))
        return;
    users->upsertDevice({{QStringLiteral("name"), current.name ? QVariant(*current.name) : QVariant()},
                         {QStringLiteral("model"), toString(current.model)},
                         {QStringLiteral("remote_control"), current.allowsRemoteControl}});
}

void SyncManager::markUserCacheLoaded()
{
    if (DataManager *dm = m_dataManager)
        dm->setIsUserCacheLoaded(true);
}

} // namespace Vostrel
