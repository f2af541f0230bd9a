#include "Vostrel/values/pickerdescriptions.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentmodel.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/datetexts.h"
#include "Vostrel/values/theme.h"

namespace Vostrel {

namespace {

// Kind icons are made once and handed out as copies.
Icon sharedSymbol(const QString &name)
{
    return Icon::symbol(name);
}

#define VOSTREL_KIND(Type, title, icon)                                                                               \
    QString PickerDescription<Type>::pickerTitle() { return QStringLiteral(title); }                                 \
    Icon PickerDescription<Type>::pickerIcon()                                                                        \
    {                                                                                                                 \
        static const Icon shared = icon;                                                                              \
        return shared;                                                                                                \
    }

ColorScheme currentScheme()
{
    return Appearance::shared().colorScheme();
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

Icon defaultListIcon()
{
    return Icon::symbol(QStringLiteral("ryx.checklist.fill"));
}

QString memberTitle(const WorkspaceMember &member)
{
    const std::optional<QString> name = member.fullName();
    return name && !name->isEmpty() ? *name : member.email;
}

Icon memberIcon(const WorkspaceMember &member)
{
    return Icon::avatar(member.photoURL, member.initial());
}

} // namespace

VOSTREL_KIND(Agent, "Agent", sharedSymbol(QStringLiteral("ryx.agent.fill")))
VOSTREL_KIND(AgentEffort, "Effort", sharedSymbol(QStringLiteral("ryx.bolt.fill")))
VOSTREL_KIND(AgentModel, "Model", sharedSymbol(QStringLiteral("ryx.chip.fill")))
VOSTREL_KIND(AgentPermission, "Permissions", sharedSymbol(QStringLiteral("ryx.shield.fill")))
VOSTREL_KIND(AgentVoice, "Voice", sharedSymbol(QStringLiteral("ryx.waveform")))
VOSTREL_KIND(Platform::Date, "Date", sharedSymbol(QStringLiteral("ryx.calendar.fill")))
VOSTREL_KIND(std::chrono::duration<double>, "Duration", sharedSymbol(QStringLiteral("ryx.clock")))
VOSTREL_KIND(EventCalendar, "Calendar", Icon::circle())
VOSTREL_KIND(FocusItem, "Focus Item", sharedSymbol(QStringLiteral("ryx.viewfinder")))
VOSTREL_KIND(MapItem, "Location", sharedSymbol(QStringLiteral("ryx.mappin")))
VOSTREL_KIND(NavigationPage, "Page", sharedSymbol(QStringLiteral("ryx.doc.text")))
VOSTREL_KIND(Priority, "Priority", sharedSymbol(QStringLiteral("ryx.flag.fill")))
VOSTREL_KIND(Recurrence, "Recurrence", sharedSymbol(QStringLiteral("ryx.arrow.rotate")))
VOSTREL_KIND(Status, "Status", sharedSymbol(QStringLiteral("ryx.circle.half.inset")))
VOSTREL_KIND(TaskAssignee, "Assignee", sharedSymbol(QStringLiteral("ryx.user.fill")))
VOSTREL_KIND(WorkspaceMember, "Assignee", sharedSymbol(QStringLiteral("ryx.user.fill")))

#undef VOSTREL_KIND

QString PickerDescription<Agent>::pickerEntryTitle(const Agent &agent)
{
    return agent.title();
}

QString PickerDescription<Agent>::selectedTitle(const Agent &agent)
{
    return agent.name().isEmpty() ? QStringLiteral("New Agent") : agent.name();
}

std::optional<Icon> PickerDescription<Agent>::selectedIcon(const Agent &agent)
{
    return Icon::agentAvatar(agent.avatar());
}

QString PickerDescription<AgentEffort>::pickerEntryTitle(AgentEffort effort)
{
    return title(effort);
}

QString PickerDescription<AgentModel>::pickerEntryTitle(const AgentModel &model)
{
    return model.title;
}

std::optional<Icon> PickerDescription<AgentModel>::pickerEntryIcon(const AgentModel &model)
{
    return Icon::logo(AgentModel::logoName(model.maker));
}

QString PickerDescription<AgentPermission>::pickerEntryTitle(AgentPermission permission)
{
    return permission == AgentPermission::askBeforeActing ? QStringLiteral("Ask Before Acting")
                                                          : QStringLiteral("Full Access");
}

std::optional<Icon> PickerDescription<AgentPermission>::pickerEntryIcon(AgentPermission permission)
{
    return Icon::symbol(permission == AgentPermission::askBeforeActing ? QStringLiteral("ryx.hand.raised.fill")
                                                                       : QStringLiteral("ryx.key.fill"));
}

QString PickerDescription<AgentVoice>::pickerEntryTitle(AgentVoice voice)
{
    QString name = toString(voice);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

std::optional<QString> PickerDescription<AgentVoice>::pickerSubtitle(AgentVoice voice)
{
    switch (voice) {
    case AgentVoice::erato: return QStringLiteral("Airy");
    case AgentVoice::helios: return QStringLiteral("Lively");
    case AgentVoice::castor: return QStringLiteral("Clear");
    case AgentVoice::rhea: return QStringLiteral("Steady");
    case AgentVoice::ares: return QStringLiteral("Energetic");
    case AgentVoice::mira: return QStringLiteral("Fresh");
    case AgentVoice::orion: return QStringLiteral("Grounded");
    case AgentVoice::eos: return QStringLiteral("Radiant");
    }
    return std::nullopt;
}

QString PickerDescription<std::chrono::duration<double>>::pickerEntryTitle(std::chrono::duration<double> duration)
{
    return formatDurationLong(duration);
}

QString PickerDescription<EventCalendar>::pickerEntryTitle(const EventCalendar &calendar)
{
    return calendar.title();
}

std::optional<QColor> PickerDescription<EventCalendar>::tint(const EventCalendar &calendar)
{
    const QColor colour = QColor::fromString(calendar.storeCalendar().colorName);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

QString PickerDescription<FocusItem>::pickerEntryTitle(const FocusItem &item)
{
    if (const Task *task = item.taskPayload())
        return task->displayTitle();
    if (const List *list = item.listPayload())
        return list->displayTitle();
    return item.title();
}

std::optional<QString> PickerDescription<FocusItem>::pickerSubtitle(const FocusItem &item)
{
    if (item.kind() != FocusItem::Kind::task)
        return std::nullopt;
    const Task *task = item.taskPayload();
    const List *list = task ? task->list() : nullptr;
    return list ? list->displayTitle() : QStringLiteral("Inbox");
}

std::optional<Icon> PickerDescription<FocusItem>::pickerEntryIcon(const FocusItem &item)
{
    if (item.kind() != FocusItem::Kind::list)
        return std::nullopt;
    const List *list = item.listPayload();
    return list && list->icon() ? *list->icon() : defaultListIcon();
}

std::optional<QColor> PickerDescription<FocusItem>::tint(const FocusItem &item)
{
    if (const List *list = item.kind() == FocusItem::Kind::list ? item.listPayload() : nullptr)
        return color(list->color());
    return std::nullopt;
}

QString PickerDescription<MapItem>::pickerEntryTitle(const MapItem &item)
{
    return item.name().value_or(QString());
}

std::optional<QString> PickerDescription<MapItem>::pickerSubtitle(const MapItem &)
{
    return std::nullopt;
}

namespace {

const List *pageList(const NavigationPage &page)
{
    const std::optional<ItemCollection> collection = page.collection();
    if (page.kind() != NavigationPage::Kind::items || !collection || collection->kind() != ItemCollection::Kind::list)
        return nullptr;
    return collection->listObject();
}

} // namespace

std::optional<Icon> PickerDescription<NavigationPage>::pickerEntryIcon(const NavigationPage &page)
{
    return page.pickerIcon();
}

QString PickerDescription<NavigationPage>::selectedTitle(const NavigationPage &page)
{
    return page.title();
}

std::optional<Icon> PickerDescription<NavigationPage>::selectedIcon(const NavigationPage &page)
{
    return page.icon();
}

std::optional<QColor> PickerDescription<NavigationPage>::tint(const NavigationPage &page)
{
    if (const List *list = pageList(page))
        return color(list->color());
    return withOpacity(Theme::secondary(currentScheme()), 0.6);
}

QString PickerDescription<Priority>::pickerEntryTitle(Priority priority)
{
    switch (priority) {
    case Priority::critical: return QStringLiteral("Critical");
    case Priority::important: return QStringLiteral("Important");
    case Priority::low: return QStringLiteral("Low");
    }
    return {};
}

std::optional<QColor> PickerDescription<Priority>::tint(Priority priority)
{
    const ColorScheme scheme = currentScheme();
    switch (priority) {
    case Priority::critical: return Theme::systemRed(scheme);
    case Priority::important:
        // The platform's orange of either appearance.
        return scheme == ColorScheme::dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    case Priority::low: return withOpacity(Theme::primary(scheme), 0.3);
    }
    return std::nullopt;
}

QString PickerDescription<Recurrence>::pickerEntryTitle(const Recurrence &recurrence)
{
    return recurrence.displayText();
}

QString PickerDescription<Status>::pickerEntryTitle(const Status &status)
{
    return status.name();
}

std::optional<Icon> PickerDescription<Status>::pickerEntryIcon(const Status &status)
{
    switch (status.category()) {
    case StatusCategory::notStarted: return Icon::symbol(QStringLiteral("ryx.circle"));
    case StatusCategory::active: return Icon::symbol(QStringLiteral("ryx.circle.half.inset"));
    case StatusCategory::review: return Icon::symbol(QStringLiteral("ryx.circle.dot"));
    case StatusCategory::done: return Icon::symbol(QStringLiteral("ryx.checkmark.circle.fill"));
    case StatusCategory::cancelled: return Icon::symbol(QStringLiteral("ryx.xmark.circle.fill"));
    }
    return pickerIcon();
}

Icon taskAssigneeIcon(const TaskAssignee &assignee)
{
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member:
        return memberIcon(assignee.workspaceMember().value_or(WorkspaceMember()));
    case TaskAssignee::Kind::agent:
        if (const Agent *agent = assignee.agentObject())
            return Icon::agentAvatar(agent->avatar());
        return Icon::agentAvatar(AgentAvatar());
    case TaskAssignee::Kind::mcpAgent: {
        const std::optional<TaskAssignee::McpAgent> outside = assignee.mcpAgentValue();
        if (outside && outside->app)
            return outside->app->icon();
        return Icon::symbol(QStringLiteral("ryx.plug.fill"));
    }
    }
    return PickerDescription<TaskAssignee>::pickerIcon();
}

QString PickerDescription<TaskAssignee>::pickerEntryTitle(const TaskAssignee &assignee)
{
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member:
        return memberTitle(assignee.workspaceMember().value_or(WorkspaceMember()));
    case TaskAssignee::Kind::agent: {
        const Agent *agent = assignee.agentObject();
        return agent && !agent->name().isEmpty() ? agent->name() : QStringLiteral("New Agent");
    }
    case TaskAssignee::Kind::mcpAgent:
        return assignee.mcpAgentValue() ? assignee.mcpAgentValue()->name : QString();
    }
    return {};
}

QString PickerDescription<WorkspaceMember>::pickerEntryTitle(const WorkspaceMember &member)
{
    return memberTitle(member);
}

std::optional<Icon> PickerDescription<WorkspaceMember>::pickerEntryIcon(const WorkspaceMember &member)
{
    return memberIcon(member);
}

} // namespace Vostrel
