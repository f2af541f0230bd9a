#pragma once

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vostrel {

class Agent;
class AgentConversation;
class Note;

// Anything a window pane can show. Record pages hold the cache's shared record and keep its
// id, so a page compares as before while the record is edited or once it is gone.
class NavigationPage
{
public:
    enum class Kind { items, note, calendar, analytics, agent, group };

    // The drag type of pages; its bytes are the page id in UTF-8.
    static const QString transferTypeIdentifier; // "com.brenvik.Vostrel.NavigationPage"

    static NavigationPage items(const ItemCollection &collection);
    static NavigationPage note(Note *note, const std::optional<ItemCollection> &in = std::nullopt);
    static NavigationPage calendar() { return NavigationPage(Kind::calendar); }
    static NavigationPage analytics() { return NavigationPage(Kind::analytics); }
    static NavigationPage agent(Agent *agent);
    static NavigationPage group(AgentConversation *group);

    // Today, Upcoming, This Week, Overdue, Inbox, Tasks, Notes, Calendar, Analytics, Agenda,
    // Completed.
    static const QList<NavigationPage> &builtInPages();
    // The built-in page with that stored id; none for anything else (list, note, agent and
    // group pages need their records and are looked up by the navigation manager).
    static std::optional<NavigationPage> builtInPage(QStringView id);

    Kind kind() const { return m_kind; }
    // The collection of an items page, or the collection a note was opened from.
    std::optional<ItemCollection> collection() const { return m_collection; }
    Note *noteObject() const;
    Agent *agentObject() const;
    AgentConversation *groupObject() const;
    // The id of the page's record (note, agent or conversation); empty for other pages.
    QString recordId() const { return m_recordId; }

    QString id() const;
    QString title() const;
    Icon icon() const;
    // A list page offers the list's own icon (possibly none); other pages their icon.
    std::optional<Icon> pickerIcon() const;
    // The page is available while at least one of these features is on.
    QList<Feature> requiredFeatures() const;
    // The drag types a sidebar entry of the page accepts, in order.
    QStringList acceptedDropTypes() const;
    QByteArray transferData() const { return id().toUtf8(); }

    bool isItems() const { return m_kind == Kind::items; }
    bool isAgent() const { return m_kind == Kind::agent; }

    bool operator==(const NavigationPage &other) const;

private:
    explicit NavigationPage(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<ItemCollection> m_collection;
    QPointer<QObject> m_record;
    QString m_recordId;
};

size_t qHash(const NavigationPage &page, size_t seed = 0) noexcept;

} // namespace Vostrel
