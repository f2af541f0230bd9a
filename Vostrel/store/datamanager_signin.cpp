// Sign-in state changes and loading the workspace.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/settings.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QMetaObject>

namespace Vostrel {

void DataManager::handleAuthChange(const std::optional<QString> &userId)
{
    if (userId) {
        loadUserAndWorkspace();
        if (!m_syncManager)
            return;
        m_syncManager->connect();
        m_syncManager->watchUser(*userId);
        WorkspaceManager *workspaces = workspaceManager();
        if (workspaces && workspaces->activeWorkspace() && !m_syncManager->activeSessionTask())
            m_syncManager->watchActiveFocusSession(workspaces->activeWorkspace()->id());
        return;
    }

    // The previous user's edits still waiting in memory are written before the database is
    // cleared, so nothing of theirs is left to be written after the clear, under the next user.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    BatchSaveManager::shared().flushAndWait();
    // What could not be written now never will be for this user: it must not reach the next.
    BatchSaveManager::shared().discardQueued();
    if (m_syncManager) {
        m_syncManager->disconnect();
        m_syncManager->stopActiveSessionWatchers();
    }
    if (FocusManager *focus = focusManager())
        focus->clearSession();
    if (WorkspaceManager *workspaces = workspaceManager()) {
        workspaces->setWorkspaces({});
        workspaces->setActiveWorkspace(nullptr);
        Platform::Settings::standard().remove(WorkspaceManager::activeWorkspaceIdKey);
    }
    // Nothing of the signed-out user may stay on show or be saved again for the next one.
    clearCaches();
    setIsUserCacheLoaded(true);
    markNothingToLoad();
}

void DataManager::clearCaches()
{
    m_closingQueue.cancel();
    m_closingQueue.pendingIds.clear();
    Q_EMIT closingQueueChanged();
    if (Platform::UndoManager *undo = undoManager())
        undo->removeAllActions();
    CacheChangeScope scope(*this);
    const auto clear = [this](auto &cache, unsigned bit) {
        if (cache.isEmpty())
            return;
        const auto records = cache.values();
        cache.clear();
        for (QObject *record : records) {
            disconnect(record, nullptr, this, nullptr);
            delete record;
        }
        cacheChanged(bit);
    };
    // Segments and tasks point at lists and statuses: they go first.
    clear(m_segments, segmentsBit);
    clear(m_tasks, tasksBit);
    clear(m_notes, notesBit);
    clear(m_agents, agentsBit);
    clear(m_lists, listsBit);
    clear(m_statuses, statusesBit);
    // Group conversations hold the previous user's messages.
    if (!m_groups.isEmpty()) {
        const auto groups = m_groups.values();
        m_groups.clear();
        qDeleteAll(groups);
        Q_EMIT allGroupsChanged();
    }
}

void DataManager::loadUserAndWorkspace()
{
    UserManager *users = userManager();
    if (!users || !users->authUser())
        return;
    WorkspaceManager *workspaces = workspaceManager();
    if (!workspaces || !workspaces->activeWorkspace())
        return;
    setIsWorkspaceCacheLoaded(false);
    if (m_syncManager)
        m_syncManager->watchWorkspace(workspaces->activeWorkspace()->id());
}

void DataManager::watchActiveFocusSession(const QString &workspaceId)
{
    if (m_syncManager)
        m_syncManager->watchActiveFocusSession(workspaceId);
}

bool DataManager::notesFeatureEnabled() const
{
    FeatureManager *features = featureManager();
    return features && features->isEnabled(Feature::notes);
}

void DataManager::trackNotesFeature()
{
    // Re-arm first: the next change of the feature manager schedules the next step, which
    // reads the value again.
    disconnect(m_notesTracking);
    if (FeatureManager *features = featureManager()) {
        m_notesTracking = connect(features, &FeatureManager::featuresChanged, this, [this] {
            disconnect(m_notesTracking);
            scheduleNotesFeatureTracking();
        });
    }
    const bool enabled = notesFeatureEnabled();
    if (enabled == m_loadsNotes)
        return;
    m_loadsNotes = enabled;
    if (m_syncManager && m_syncManager->workspaceTask())
        loadUserAndWorkspace();
}

void DataManager::scheduleNotesFeatureTracking()
{
    // Queued on this object: a data manager that is gone by then runs nothing.
    QMetaObject::invokeMethod(this, &DataManager::trackNotesFeature, Qt::QueuedConnection);
}

} // namespace Vostrel
