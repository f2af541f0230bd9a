#include "Vostrel/values/toasttype.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/records/list.h"

namespace Vostrel {

namespace {

const QString kProductName = QStringLiteral("Vostrel");

// The agent record keeps no display name or avatar of its own yet: the name falls back
// here, and the avatar is the default body shape and colour.
QString agentDisplayName(const Agent &agent)
{
    return agent.name().isEmpty() ? QStringLiteral("New Agent") : agent.name();
}

Icon agentIcon(const Agent &)
{
    return Icon::agentAvatar(AgentAvatar{});
}

QString countedLowercase(int count, const QString &singular, const QString &pluralSuffix)
{
    if (count == 1)
        return QStringLiteral("1 ") + singular;
    return QString::number(count) + pluralSuffix;
}

} // namespace

QString countedNoun(int count, const QString &noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString assigneeName(const TaskAssignee &assignee)
{
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member: {
        const WorkspaceMember member = assignee.workspaceMember().value_or(WorkspaceMember{});
        return member.fullName().value_or(member.email);
    }
    case TaskAssignee::Kind::agent:
        if (const Agent *agent = assignee.agentObject())
            return agentDisplayName(*agent);
        return QStringLiteral("New Agent");
    case TaskAssignee::Kind::mcpAgent:
        return assignee.mcpAgentValue().value_or(TaskAssignee::McpAgent{}).name;
    }
    return {};
}

Icon assigneeIcon(const TaskAssignee &assignee)
{
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member: {
        const WorkspaceMember member = assignee.workspaceMember().value_or(WorkspaceMember{});
        return Icon::avatar(member.photoURL, member.initial());
    }
    case TaskAssignee::Kind::agent:
        if (const Agent *agent = assignee.agentObject())
            return agentIcon(*agent);
        return Icon::agentAvatar(AgentAvatar{});
    case TaskAssignee::Kind::mcpAgent:
        if (const auto value = assignee.mcpAgentValue(); value && value->app)
            return value->app->icon();
        return Icon::symbol(QStringLiteral("ryx.plug.fill"));
    }
    return Icon::symbol(QStringLiteral("ryx.plug.fill"));
}

ToastType ToastType::taskCompleted(int count, const QString &playerName)
{
    ToastType toast(Kind::taskCompleted);
    toast.m_count = count;
    toast.m_text = playerName;
    return toast;
}

ToastType ToastType::agentApplied(Agent *agent, DataChangeOperation operation)
{
    ToastType toast(Kind::agentApplied);
    toast.m_agent = agent;
    if (agent)
        toast.m_agentId = agent->id();
    toast.m_operation = operation;
    return toast;
}

ToastType ToastType::taskCreatedInList(const ItemCollection &destination)
{
    ToastType toast(Kind::taskCreatedInList);
    toast.m_destination = destination;
    return toast;
}

ToastType ToastType::taskMoved(int count, const ItemCollection &destination)
{
    ToastType toast(Kind::taskMoved);
    toast.m_count = count;
    toast.m_destination = destination;
    return toast;
}

ToastType ToastType::noteMoved(int count, const ItemCollection &destination)
{
    ToastType toast(Kind::noteMoved);
    toast.m_count = count;
    toast.m_destination = destination;
    return toast;
}

ToastType ToastType::dataImported(int tasks, int lists, ImportSource source)
{
    ToastType toast(Kind::dataImported);
    toast.m_count = tasks;
    toast.m_lists = lists;
    toast.m_source = source;
    return toast;
}

ToastType ToastType::promptCopied(std::optional<TaskAssignee> agent)
{
    ToastType toast(Kind::promptCopied);
    toast.m_assignee = std::move(agent);
    return toast;
}

ToastType ToastType::rambleFinished(const QString &summary)
{
    ToastType toast(Kind::rambleFinished);
    toast.m_text = summary;
    return toast;
}

ToastType ToastType::triageReceived(int count)
{
    ToastType toast(Kind::triageReceived);
    toast.m_count = count;
    return toast;
}

std::optional<QString> ToastType::agentId() const
{
    if (m_agent)
        return m_agent->id();
    return m_agentId;
}

ToastType ToastType::failure(const QString &title, const QString &message)
{
    ToastType toast(Kind::failure);
    toast.m_title = title;
    toast.m_text = message;
    return toast;
}

QString ToastType::title() const
{
    switch (m_kind) {
    case Kind::taskCompleted: return countedNoun(m_count, QStringLiteral("Task")) + QStringLiteral(" completed");
    case Kind::agentApplied:
        switch (m_operation) {
        case DataChangeOperation::create: return QStringLiteral("1 created");
        case DataChangeOperation::edit: return QStringLiteral("1 edited");
        case DataChangeOperation::delete_: return QStringLiteral("1 deleted");
        }
        return {};
    case Kind::taskCreatedInList: return QStringLiteral("Task created");
    case Kind::taskMoved: return countedNoun(m_count, QStringLiteral("Task")) + QStringLiteral(" moved");
    case Kind::noteMoved: return countedNoun(m_count, QStringLiteral("Note")) + QStringLiteral(" moved");
    case Kind::dataImported:
        if (m_count >= 1)
            return countedLowercase(m_count, QStringLiteral("task imported"), QStringLiteral(" tasks imported"));
        if (m_lists >= 1)
            return countedLowercase(m_lists, QStringLiteral("list imported"), QStringLiteral(" lists imported"));
        return QStringLiteral("Nothing new to import");
    case Kind::promptCopied: return QStringLiteral("Prompt copied");
    case Kind::rambleFinished: return m_text;
    case Kind::triageReceived: return countedLowercase(m_count, QStringLiteral("new task"), QStringLiteral(" new tasks"));
    case Kind::sortingRemoved: return QStringLiteral("Active sorting removed");
    case Kind::eventCreated: return QStringLiteral("Event added");
    case Kind::copied: return QStringLiteral("Copied");
    case Kind::feedbackSent: return QStringLiteral("Feedback sent");
    case Kind::failure: return m_title;
    }
    return {};
}

QString ToastType::message() const
{
    const QString destinationTitle = m_destination ? m_destination->title() : QString();
    switch (m_kind) {
    case Kind::taskCompleted: return QStringLiteral("Keep rocking ") + m_text + u'!';
    case Kind::agentApplied:
        return QStringLiteral("By ") + (m_agent ? agentDisplayName(*m_agent) : kProductName);
    case Kind::taskCreatedInList: return QStringLiteral("Added to ") + destinationTitle;
    case Kind::taskMoved:
    case Kind::noteMoved: return QStringLiteral("Moved to ") + destinationTitle;
    case Kind::dataImported: return QStringLiteral("From ") + displayName(m_source);
    case Kind::promptCopied:
        return QStringLiteral("Paste it in ") + (m_assignee ? assigneeName(*m_assignee) : QStringLiteral("your agent"));
    case Kind::rambleFinished: return QStringLiteral("From your ramble");
    case Kind::triageReceived: return QStringLiteral("Added to Triage");
    case Kind::sortingRemoved: return QStringLiteral("Using manual order");
    case Kind::eventCreated: return QStringLiteral("Added to your calendar");
    case Kind::copied: return QStringLiteral("To your clipboard");
    case Kind::feedbackSent: return QStringLiteral("Thanks for helping us improve");
    case Kind::failure: return m_text;
    }
    return {};
}

ToastIconType ToastType::icon() const
{
    const auto symbol = [](const char *name) { return ToastIconType::icon(Icon::symbol(QString::fromLatin1(name))); };
    switch (m_kind) {
    case Kind::taskCompleted: return ToastIconType::fire();
    case Kind::agentApplied:
        return m_agent ? ToastIconType::icon(agentIcon(*m_agent)) : symbol("ryx.logo.fill");
    case Kind::taskCreatedInList:
    case Kind::taskMoved:
    case Kind::noteMoved:
        return ToastIconType::icon(m_destination ? m_destination->icon() : Icon::symbol(QStringLiteral("ryx.checklist.fill")));
    case Kind::dataImported: return symbol("ryx.tray.full.fill");
    case Kind::promptCopied:
        return m_assignee ? ToastIconType::icon(assigneeIcon(*m_assignee)) : symbol("ryx.copy.fill");
    case Kind::rambleFinished: return symbol("ryx.microphone.fill");
    case Kind::triageReceived: return symbol("ryx.square.overlap.fill");
    case Kind::sortingRemoved: return symbol("ryx.chevron.up.down");
    case Kind::eventCreated: return symbol("ryx.calendar.clock.fill");
    case Kind::copied: return symbol("ryx.copy.fill");
    case Kind::feedbackSent: return symbol("ryx.paperplane.fill");
    case Kind::failure: return symbol("ryx.exclamationmark.triangle.fill");
    }
    return symbol("ryx.logo.fill");
}

std::optional<QColor> ToastType::tint() const
{
    switch (m_kind) {
    case Kind::taskCompleted: return QColor(255, 149, 0); // the platform's standard orange
    case Kind::agentApplied: return QColor(175, 82, 222); // the platform's standard purple
    case Kind::taskCreatedInList:
    case Kind::taskMoved:
    case Kind::noteMoved:
        if (m_destination && m_destination->kind() == ItemCollection::Kind::list) {
            if (const List *list = m_destination->listObject())
                return color(list->color());
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool ToastType::operator==(const ToastType &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::taskCompleted: return m_count == other.m_count && m_text == other.m_text;
    case Kind::agentApplied: return agentId() == other.agentId() && m_operation == other.m_operation;
    case Kind::taskCreatedInList: return m_destination == other.m_destination;
    case Kind::taskMoved:
    case Kind::noteMoved: return m_count == other.m_count && m_destination == other.m_destination;
    case Kind::dataImported:
        return m_count == other.m_count && m_lists == other.m_lists && m_source == other.m_source;
    case Kind::promptCopied: return m_assignee == other.m_assignee;
    case Kind::rambleFinished: return m_text == other.m_text;
    case Kind::triageReceived: return m_count == other.m_count;
    case Kind::failure: return m_title == other.m_title && m_text == other.m_text;
    default: return true;
    }
}

} // namespace Vostrel
