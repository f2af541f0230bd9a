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

QString ItemCollection::id() const
{
    switch (m_kind) {
    case Kind::scheduled: return toString(m_scope.value_or(DateScope::today));
    case Kind::list: return listId().value_or(QString());
    case Kind::tasks: return QStringLiteral("all");
    case Kind::inbox: return QStringLiteral("inbox");
    case Kind::agenda: return QStringLiteral("agenda");
    case Kind::completed: return QStringLiteral("completed");
    case Kind::notes: return QStringLiteral("notes");
    }
    return {};
}

QString ItemCollection::symbolName() const
{
    switch (m_kind) {
    case Kind::scheduled:
        switch (m_scope.value_or(DateScope::today)) {
        case DateScope::today: return QStringLiteral("ryx.sun.fill");
        case DateScope::upcoming: return QStringLiteral("ryx.arrow.right.circle.fill");
        case DateScope::thisWeek: return QStringLiteral("ryx.calendar.grid.fill");
        case DateScope::overdue: return QStringLiteral("ryx.alarm.fill");
        }
        break;
    case Kind::list: return QStringLiteral("ryx.doc.text.fill");
    case Kind::tasks: return QStringLiteral("ryx.checkmark.square.fill");
    case Kind::inbox: return QStringLiteral("ryx.tray.full.fill");
    case Kind::agenda: return QStringLiteral("ryx.calendar.clock.fill");
    case Kind::completed: return QStringLiteral("ryx.checkmark.circle.fill");
    case Kind::notes: return QStringLiteral("ryx.notebook.fill");
    }
    return {};
}

Icon ItemCollection::icon() const
{
    if (m_kind != Kind::list)
        return Icon::symbol(symbolName());
    if (m_list) {
        if (const auto icon = m_list->icon())
            return *icon;
    }
    return Icon::symbol(kDefaultListSymbol);
}

QString ItemCollection::summary() const
{
    switch (m_kind) {
    case Kind::scheduled:
        switch (m_scope.value_or(DateScope::today)) {
        case DateScope::today: return QStringLiteral("What's due today, plus anything overdue");
        case DateScope::upcoming: return QStringLiteral("What's planned after today");
        case DateScope::thisWeek: return QStringLiteral("What's due by the end of the week");
        case DateScope::overdue: return QStringLiteral("Tasks that slipped past their date");
        }
        break;
    case Kind::list: return m_list ? m_list->notes().value_or(QString()) : QString();
    case Kind::tasks: return QStringLiteral("Every task across all your lists");
    case Kind::inbox: return QStringLiteral("Everything waiting to be sorted");
    case Kind::agenda: return QStringLiteral("What's planned, day by day");
    case Kind::completed: return QStringLiteral("Everything you've checked off");
    case Kind::notes: return QStringLiteral("Everything you've written down");
    }
    return {};
}

bool ItemCollection::supportsKanban() const
{
    return m_kind != Kind::inbox && m_kind != Kind::notes;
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

size_t qHash(const ItemCollection &collection, size_t seed) noexcept
{
    // Declaration order of the cases: tasks, inbox, agenda, completed, scheduled, list, notes.
    int position = 0;
    switch (collection.kind()) {
    case ItemCollection::Kind::tasks: position = 0; break;
    case ItemCollection::Kind::inbox: position = 1; break;
    case ItemCollection::Kind::agenda: position = 2; break;
    case ItemCollection::Kind::completed: position = 3; break;
    case ItemCollection::Kind::scheduled: position = 4; break;
    case ItemCollection::Kind::list: position = 5; break;
    case ItemCollection::Kind::notes: position = 6; break;
    }
    seed = qHashMulti(seed, position);
    if (collection.kind() == ItemCollection::Kind::scheduled || collection.kind() == ItemCollection::Kind::list)
        seed = qHash(collection.id(), seed);
    return seed;
}

} // namespace Vostrel
