#include "Vostrel/navigation/navigationpage.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/tasktransfer.h"

namespace Vostrel {

const QString NavigationPage::transferTypeIdentifier = QStringLiteral("com.brenvik.Vostrel.NavigationPage");

NavigationPage NavigationPage::items(const ItemCollection &collection)
{
    NavigationPage page(Kind::items);
    page.m_collection = collection;
    return page;
}

NavigationPage NavigationPage::note(Note *note, const std::optional<ItemCollection> &in)
{
    NavigationPage page(Kind::note);
    page.m_record = note;
    page.m_recordId = note ? note->id() : QString();
    page.m_collection = in;
    return page;
}

NavigationPage NavigationPage::agent(Agent *agent)
{
    NavigationPage page(Kind::agent);
    page.m_record = agent;
    page.m_recordId = agent ? agent->id() : QString();
    return page;
}

NavigationPage NavigationPage::group(AgentConversation *group)
{
    NavigationPage page(Kind::group);
    page.m_record = group;
    page.m_recordId = group ? group->id() : QString();
    return page;
}

const QList<NavigationPage> &NavigationPage::builtInPages()
{
    static const QList<NavigationPage> pages{
        items(ItemCollection::scheduled(DateScope::today)),
        items(ItemCollection::scheduled(DateScope::upcoming)),
        items(ItemCollection::scheduled(DateScope::thisWeek)),
        items(ItemCollection::scheduled(DateScope::overdue)),
        items(ItemCollection::inbox()),
        items(ItemCollection::tasks()),
        items(ItemCollection::notes()),
        calendar(),
        analytics(),
        items(ItemCollection::agenda()),
        items(ItemCollection::completed()),
    };
    return pages;
}

std::optional<NavigationPage> NavigationPage::builtInPage(QStringView id)
{
    if (id == u"all")
        return items(ItemCollection::tasks());
    if (id == u"inbox")
        return items(ItemCollection::inbox());
    if (id == u"agenda")
        return items(ItemCollection::agenda());
    if (id == u"completed")
        return items(ItemCollection::completed());
    if (id == u"notes")
        return items(ItemCollection::notes());
    if (id == u"calendar")
        return calendar();
    if (id == u"analytics")
        return analytics();
    if (const auto scope = dateScopeFromString(id))
        return items(ItemCollection::scheduled(*scope));
    return std::nullopt;
}

Note *NavigationPage::noteObject() const
{
    return m_kind == Kind::note ? qobject_cast<Note *>(m_record.data()) : nullptr;
}

Agent *NavigationPage::agentObject() const
{
    return m_kind == Kind::agent ? qobject_cast<Agent *>(m_record.data()) : nullptr;
}

AgentConversation *NavigationPage::groupObject() const
{
    return m_kind == Kind::group ? qobject_cast<AgentConversation *>(m_record.data()) : nullptr;
}

QString NavigationPage::id() const
{
    switch (m_kind) {
    case Kind::items: return m_collection->id();
    case Kind::note:
        return m_collection ? QStringLiteral("notes.%1@%2").arg(m_recordId, m_collection->id())
                            : QStringLiteral("notes.") + m_recordId;
    case Kind::calendar: return QStringLiteral("calendar");
    case Kind::analytics: return QStringLiteral("analytics");
    case Kind::agent: return QStringLiteral("agent.") + m_recordId;
    case Kind::group: return QStringLiteral("group.") + m_recordId;
    }
    return {};
}

QString NavigationPage::title() const
{
    switch (m_kind) {
    case Kind::items: return m_collection->title();
    case Kind::note:
        if (const Note *note = noteObject())
            return note->displayTitle();
        return QStringLiteral("Untitled");
    case Kind::calendar: return QStringLiteral("Calendar");
    case Kind::analytics: return QStringLiteral("Analytics");
    case Kind::agent:
        if (const Agent *agent = agentObject())
            return agent->displayName();
        return {};
    case Kind::group:
        if (const AgentConversation *group = groupObject())
            return group->title();
        return {};
    }
    return {};
}

Icon NavigationPage::icon() const
{
    switch (m_kind) {
    case Kind::items: return m_collection->icon();
    case Kind::note: return Icon::notePreview(m_recordId);
    case Kind::calendar: return Icon::symbol(QStringLiteral("ryx.calendar.fill"));
    case Kind::analytics: return Icon::symbol(QStringLiteral("ryx.chart.bar.fill"));
    case Kind::agent:
        if (const Agent *agent = agentObject())
            return Icon::agentAvatar(agent->avatar());
        return Icon::agentAvatar(AgentAvatar());
    case Kind::group: {
        const AgentConversation *group = groupObject();
        return Icon::groupAvatar(group ? group->participantAgentIds() : QStringList());
    }
    }
    return {};
}

std::optional<Icon> NavigationPage::pickerIcon() const
{
    if (m_kind == Kind::items && m_collection->kind() == ItemCollection::Kind::list) {
        const List *list = m_collection->listObject();
        return list ? list->icon() : std::nullopt;
    }
    return icon();
}

QList<Feature> NavigationPage::requiredFeatures() const
{
    switch (m_kind) {
    case Kind::items:
        switch (m_collection->kind()) {
        case ItemCollection::Kind::list: return {Feature::tasks, Feature::notes};
        case ItemCollection::Kind::notes: return {Feature::notes};
        default: return {Feature::tasks};
        }
    case Kind::note: return {Feature::notes};
    case Kind::agent:
    case Kind::group: return {Feature::agents};
    case Kind::calendar: return {Feature::calendar};
    case Kind::analytics: return {Feature::timeTracking};
    }
    return {};
}

QStringList NavigationPage::acceptedDropTypes() const
{
    const QString task = taskTransferTypeIdentifier();
    switch (m_kind) {
    case Kind::items:
        switch (m_collection->kind()) {
        case ItemCollection::Kind::list: return {task, List::transferTypeIdentifier, noteTransferTypeIdentifier()};
        case ItemCollection::Kind::inbox: return {task, noteTransferTypeIdentifier()};
        case ItemCollection::Kind::notes: return {};
        default: return {task};
        }
    case Kind::calendar:
    case Kind::agent: return {task};
    case Kind::note:
    case Kind::analytics:
    case Kind::group: return {};
    }
    return {};
}

bool NavigationPage::operator==(const NavigationPage &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::items: return *m_collection == *other.m_collection;
    case Kind::note: return m_recordId == other.m_recordId && m_collection == other.m_collection;
    case Kind::agent:
    case Kind::group: return m_recordId == other.m_recordId;
    case Kind::calendar:
    case Kind::analytics: return true;
    }
    return false;
}

size_t qHash(const NavigationPage &page, size_t seed) noexcept
{
    seed = qHashMulti(seed, static_cast<int>(page.kind()));
    switch (page.kind()) {
    case NavigationPage::Kind::items: return qHash(*page.collection(), seed);
    case NavigationPage::Kind::note:
        seed = qHash(page.recordId(), seed);
        return page.collection() ? qHash(*page.collection(), qHashMulti(seed, 1)) : qHashMulti(seed, 0);
    case NavigationPage::Kind::agent:
    case NavigationPage::Kind::group: return qHash(page.recordId(), seed);
    default: return seed;
    }
}

} // namespace Vostrel
