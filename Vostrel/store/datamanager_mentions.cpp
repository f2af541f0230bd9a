// What can be mentioned with "@", and how a mention's chip looks now.

#include "Vostrel/store/datamanager.h"

#include "NoteEditor/store/notestore.h"
#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/app/globalconstants.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/workspacemanager.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace Vostrel {

namespace {

constexpr qsizetype groupLimit = 5;

// The same containment test for every group, so a query never matches one kind and not
// another written alike.
bool matches(const QString &text, const QString &query)
{
    return query.isEmpty() || text.contains(query, Qt::CaseInsensitive);
}

QString noteMentionId(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

Icon notebookIcon()
{
    return Icon::symbol(QStringLiteral("ryx.notebook.fill"));
}

bool isOpen(const Task &task)
{
    const Status *effective = task.pendingStatus() ? task.pendingStatus() : task.status();
    if (effective) {
        const StatusCategory category = effective->category();
        return category != StatusCategory::done && category != StatusCategory::cancelled;
    }
    return !task.closedAt();
}

// The first character as a reader sees it (a whole grapheme cluster), upper-cased.
QString firstCharacterUpper(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : text.size()).toUpper();
}

} // namespace

void DataManager::setMCPConnections(const QList<MCPConnection> &connections)
{
    if (m_mcpConnections == connections)
        return;
    m_mcpConnections = connections;
    Q_EMIT mcpConnectionsChanged();
}

QList<MCPAgent> DataManager::allMCPAgents() const
{
    QList<MCPAgent> agents;
    for (const MCPConnection &connection : m_mcpConnections)
        agents.append(connection.agents);
    return agents;
}

QList<MCPAgent> DataManager::mcpAgents() const
{
    QStringList switchedOff;
    if (FeatureManager *features = featureManager(); features && features->profile())
        switchedOff = features->profile()->preferences().disabledMCPAgents;
    QList<MCPAgent> agents = allMCPAgents();
    agents.removeIf([&](const MCPAgent &agent) { return switchedOff.contains(agent.name); });
    return agents;
}

QList<Mention> DataManager::mentionCandidates(const QString &query) const
{
    QList<Mention> result;

    qsizetype taken = 0;
    for (Agent *agent : agents()) {
        if (taken == groupLimit)
            break;
        const QString name = agent->displayName();
        if (!matches(name, query) && !matches(agent->title(), query))
            continue;
        result.append(Mention{MentionKind::agent, agent->id(), name});
        ++taken;
    }

    taken = 0;
    for (List *list : lists()) {
        if (taken == groupLimit)
            break;
        const QString title = list->displayTitle();
        if (!matches(title, query))
            continue;
        result.append(Mention{MentionKind::list, list->id(), title});
        ++taken;
    }

    QList<Task *> tasks;
    for (Task *task : std::as_const(m_tasks)) {
        if (!isOpen(*task))
            continue;
        if (const List *list = task->list(); list && isListArchived(*list))
            continue;
        if (matches(task->displayTitle(), query))
            tasks.append(task);
    }
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task *a, const Task *b) { return a->createdAt() > b->createdAt(); });
    for (qsizetype i = 0; i < std::min(tasks.size(), groupLimit); ++i)
        result.append(Mention{MentionKind::task, tasks[i]->id(), tasks[i]->displayTitle()});

    if (const NoteEditor::NoteStore *notes = noteStore()) {
        taken = 0;
        for (const NoteEditor::NoteSummary &summary : notes->allSummaries()) {
            if (taken == groupLimit)
                break;
            const QString title = summary.titleWithEmptyValue();
            if (!matches(title, query))
                continue;
            result.append(Mention{MentionKind::note, noteMentionId(summary.id()), title});
            ++taken;
        }
    }
    return result;
}

QList<Mention> DataManager::memberMentionCandidates(const QString &query) const
{
    WorkspaceManager *manager = workspaceManager();
    const Workspace *workspace = manager ? manager->activeWorkspace() : nullptr;
    if (!workspace)
        return {};
    const QList<WorkspaceMember> members = workspace->members();
    if (members.size() < 2)
        return {};
    // Signed out, the own id is absent, which leaves out the members without a user id.
    const std::optional<QString> ownId = signedInUserId();
    QList<Mention> result;
    qsizetype taken = 0;
    for (const WorkspaceMember &member : members) {
        if (taken == groupLimit)
            break;
        if (member.userId == ownId)
            continue;
        const QString title = member.fullName().value_or(member.email);
        if (!matches(title, query))
            continue;
        ++taken;
        // Pending invitations use up a place but cannot be mentioned.
        if (member.userId)
            result.append(Mention{MentionKind::member, *member.userId, title});
    }
    return result;
}

QList<Mention> DataManager::mcpAgentMentionCandidates(const QString &query) const
{
    QList<Mention> result;
    for (const MCPAgent &agent : mcpAgents()) {
        if (result.size() == groupLimit)
            break;
        if (matches(agent.name, query))
            result.append(Mention{MentionKind::mcpAgent, agent.name, agent.name});
    }
    return result;
}

Mention::Display DataManager::mentionDisplay(const Mention &mention) const
{
    switch (mention.kind) {
    case MentionKind::agent:
        if (const Agent *agent = m_agents.value(mention.id))
            return {agent->displayName(), MentionIcon::agent(agent->avatar())};
        return {mention.title, MentionIcon::agent(AgentAvatar{})};
    case MentionKind::mcpAgent: {
        QString clientName = mention.id;
        const QList<MCPAgent> agents = allMCPAgents();
        const auto found = std::find_if(agents.cbegin(), agents.cend(),
                                        [&](const MCPAgent &agent) { return agent.name == mention.id; });
        if (found != agents.cend() && found->appName)
            clientName = *found->appName;
        if (const std::optional<MCPApp> app = MCPApp::matchingClientName(clientName))
            return {mention.title, MentionIcon::logo(app->icon().text())};
        return {mention.title, MentionIcon::list(Icon::symbol(QStringLiteral("ryx.plug.fill")), ColorAsset::primary)};
    }
    case MentionKind::list:
        if (const List *list = m_lists.value(mention.id))
            return {list->displayTitle(), MentionIcon::list(list->icon().value_or(defaultListIcon()), list->color())};
        return {mention.title, MentionIcon::list(defaultListIcon(), ColorAsset::primary)};
    case MentionKind::task:
        if (const Task *task = m_tasks.value(mention.id)) {
            const StatusCategory category =
                task->pendingStatus() ? task->pendingStatus()->category() : task->statusCategory();
            return {task->displayTitle(), MentionIcon::task(category)};
        }
        return {mention.title, MentionIcon::task(StatusCategory::notStarted)};
    case MentionKind::note: {
        const MentionIcon icon = MentionIcon::list(notebookIcon(), ColorAsset::primary);
        if (const NoteEditor::NoteStore *notes = noteStore()) {
            // Exact text: a lower-case id names no note item.
            for (const NoteEditor::NoteSummary &summary : notes->allSummaries()) {
                if (noteMentionId(summary.id()) == mention.id)
                    return {summary.titleWithEmptyValue(), icon};
            }
        }
        return {mention.title, icon};
    }
    case MentionKind::member: {
        WorkspaceManager *manager = workspaceManager();
        if (const Workspace *workspace = manager ? manager->activeWorkspace() : nullptr) {
            for (const WorkspaceMember &member : workspace->members()) {
                if (member.userId == mention.id)
                    return {member.fullName().value_or(mention.title), MentionIcon::member(member.photoURL, member.initial())};
            }
        }
        return {mention.title, MentionIcon::member(std::nullopt, firstCharacterUpper(mention.title))};
    }
    }
    return {mention.title, MentionIcon::list(defaultListIcon(), ColorAsset::primary)};
}

QList<Mention> DataManager::pastedTaskMentions() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    QList<Mention> result;
    // Read for their ids only: the decoded copies never enter the caches.
    for (const std::unique_ptr<Task> &task : tasksFromMimeData(*data, TaskTransferUse::reference))
        result.append(Mention{MentionKind::task, task->id(), task->displayTitle()});
    return result;
}

} // namespace Vostrel
