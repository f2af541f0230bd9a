// The default content of a new workspace: its first agent and the Getting Started list.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/uuid.h"

namespace Vostrel {

namespace {

const QString gettingStartedTitle = QStringLiteral("Getting Started");

QList<TaskSeed> seeds(std::initializer_list<const char16_t *> titles)
{
    QList<TaskSeed> result;
    for (const char16_t *title : titles)
        result.append(TaskSeed(QString::fromUtf16(title)));
    return result;
}

} // namespace

List *DataManager::gettingStartedList() const
{
    const std::optional<QString> workspaceId = activeWorkspaceId();
    for (List *list : rootLists()) {
        if (!list->deletedAt() && list->workspaceId() == workspaceId && list->title() == gettingStartedTitle)
            return list;
    }
    return nullptr;
}

List *DataManager::createDefaultContent()
{
    if (List *existing = gettingStartedList())
        return existing;
    NewList values;
    values.id = Platform::newUuidString().toLower();
    values.title = gettingStartedTitle;
    values.notes = QStringLiteral("A few steps to get to know Vostrel. Check them off as you go.");
    values.cover = Cover{std::nullopt, std::nullopt, CoverSource::resourceName(QStringLiteral("DesertDuneCover"))};
    values.icon = Icon::symbol(QStringLiteral("ryx.checklist.fill"));
    values.color = ColorAsset::primary;
    values.seeds = seeds({u"Welcome to Vostrel, dear aesthete! 🌿"});
    values.sections = {
        {QStringLiteral("Basics ⚡"),
         seeds({u"Add your first task (⌘N)", u"Create a list to organize your life (⇧⌘N)",
                u"Add a section to a list (⌥⌘N)", u"Complete a task (⌘K)", u"See all shortcuts (⌘.)"})},
        {QStringLiteral("Advanced 👀"),
         seeds({u"Start a focus session (⌘F)", u"Find anything with Quick Search (⌘O)",
                u"Switch a list to Kanban (⇧⌘K)", u"Turn a task into habits (click a task to make it recurring)",
                u"Check your focus time in Analytics", u"Love the app? Rate us on the App Store! ⭐"})},
    };
    return createList(values);
}

void DataManager::createDefaultAgent()
{
    WorkspaceManager *workspaces = workspaceManager();
    const Workspace *active = workspaces ? workspaces->activeWorkspace() : nullptr;
    const bool shared = active && !active->isPersonal();
    const AgentAvatar avatar{AgentAvatarShape::blob, ColorAsset::deepPeriwinkle, std::nullopt};
    const QString name = QStringLiteral("Tumbly");
    FeatureManager *features = featureManager();
    if (features && features->isEnabled(Feature::agents)) {
        // The agents manager's own store makes it, so that its greeting runs against the
        // record it watches.
        AgentsManager *agents = agentsManager();
        DataManager *store = agents ? agents->dataManager() : nullptr;
        if (!store)
            return;
        if (Agent *agent = store->createAgent(name, QString(), shared, avatar))
            agents->greetingPrompt(*agent);
        return;
    }
    createAgent(name, QString(), shared, avatar);
}

} // namespace Vostrel
