#include "Vostrel/navigation/itemcollection.h"

#include "Vostrel/records/list.h"

namespace Vostrel {

namespace {
const QString kNewListTitle = QStringLiteral("New List");
const QString kDefaultListSymbol = QStringLiteral("ryx.checklist.fill");
} // namespace

ItemCollection ItemCollection::scheduled(DateScope scope)
{
    ItemCollection collection(Kind::scheduled);
    collection.m_scope = scope;
    return collection;
}

ItemCollection ItemCollection::list(List *list)
{
    ItemCollection collection(Kind::list);
    collection.m_list = list;
    if (list)
        collection.m_listId = list->id();
    return collection;
}

List *ItemCollection::listObject() const
{
    return m_list.data();
}

std::optional<QString> ItemCollection::listId() const
{
    if (m_kind != Kind::list)
        return std::nullopt;
    return m_list ? m_list->id() : m_listId;
}

QString ItemCollection::title() const
{
    switch (m_kind) {
    case Kind::scheduled:
        switch (m_scope.value_or(DateScope::today)) {
        case DateScope::today: return QStringLiteral("Today");
        case DateScope::upcoming: return QStringLiteral("Upcoming");
        case DateScope::thisWeek: return QStringLiteral("This Week");
        case DateScope::overdue: return QStringLiteral("Overdue");
        }
        break;
    case Kind::list:
        // A list already gone reads like an untitled one rather than failing.
        return m_list ? m_list->displayTitle() : kNewListTitle;
    case Kind::tasks: return QStringLiteral("Tasks");
    case Kind::inbox: return QStringLiteral("Inbox");
    case Kind::agenda: return QStringLiteral("Agenda");
    case Kind::completed: return QStringLiteral("Completed");
    case Kind::notes: return QStringLiteral("Notes");
    }
    return {};
}

Icon ItemCollection::icon() const
{
    switch (m_kind) {
    case Kind::scheduled:
        switch (m_scope.value_or(DateScope::today)) {
        case DateScope::today: return Icon::symbol(QStringLiteral("ryx.sun.fill"));
        case DateScope::upcoming: return Icon::symbol(QStringLiteral("ryx.calendar.fill"));
        case DateScope::thisWeek: return Icon::symbol(QStringLiteral("ryx.calendar.grid.fill"));
        case DateScope::overdue: return Icon::symbol(QStringLiteral("ryx.exclamationmark.triangle.fill"));
        }
        break;
    case Kind::list:
        if (m_list) {
            if (const auto icon = m_list->icon())
                return *icon;
        }
        return Icon::symbol(kDefaultListSymbol);
    case Kind::tasks: return Icon::symbol(QStringLiteral("ryx.list.bullet.fill"));
    case Kind::inbox: return Icon::symbol(QStringLiteral("ryx.inbox.fill"));
    case Kind::agenda: return Icon::symbol(QStringLiteral("ryx.calendar.clock.fill"));
    case Kind::completed: return Icon::symbol(QStringLiteral("ryx.checkmark.circle.fill"));
    case Kind::notes: return Icon::symbol(QStringLiteral("ryx.notebook.fill"));
    }
    return Icon::symbol(kDefaultListSymbol);
}

bool ItemCollection::operator==(const ItemCollection &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::scheduled: return m_scope == other.m_scope;
    case Kind::list: return listId() == other.listId();
    default: return true;
    }
}

} // namespace Vostrel
