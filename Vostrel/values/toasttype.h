#pragma once

#include "Vostrel/calendar/datachangeoperation.h"
#include "Vostrel/import/importsource.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/values/toasticontype.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace Vostrel {

class Agent;

// The short notice that confirms an action. Texts, icon and tint are read from the named
// records each time they are asked for, so a toast shows their current values.
class ToastType
{
public:
    enum class Kind {
        taskCompleted,
        agentApplied,
        taskCreatedInList,
        taskMoved,
        noteMoved,
        dataImported,
        promptCopied,
        rambleFinished,
        triageReceived,
        sortingRemoved,
        eventCreated,
        copied,
        feedbackSent,
        failure,
    };

    static ToastType taskCompleted(int count, const QString &playerName);
    // The agent stays owned by its cache; its id is kept for comparing.
    static ToastType agentApplied(Agent *agent, DataChangeOperation operation);
    static ToastType taskCreatedInList(const ItemCollection &destination);
    static ToastType taskMoved(int count, const ItemCollection &destination);
    static ToastType noteMoved(int count, const ItemCollection &destination);
    static ToastType dataImported(int tasks, int lists, ImportSource source);
    static ToastType promptCopied(std::optional<TaskAssignee> agent);
    static ToastType rambleFinished(const QString &summary);
    static ToastType triageReceived(int count);
    static ToastType sortingRemoved() { return ToastType(Kind::sortingRemoved); }
    static ToastType eventCreated() { return ToastType(Kind::eventCreated); }
    static ToastType copied() { return ToastType(Kind::copied); }
    static ToastType feedbackSent() { return ToastType(Kind::feedbackSent); }
    // Something the user started did not happen (or was not stored): what, and why.
    static ToastType failure(const QString &title, const QString &message);

    Kind kind() const { return m_kind; }
    // The collection a task was created in, moved to or a note moved to.
    const std::optional<ItemCollection> &destination() const { return m_destination; }

    QString title() const;
    QString message() const;
    ToastIconType icon() const;
    // Colour of an `icon` picture; none leaves the view's own tint.
    std::optional<QColor> tint() const;

    // Same case and equal payloads; agents by id, destinations by the collection's equality.
    bool operator==(const ToastType &other) const;

private:
    explicit ToastType(Kind kind) : m_kind(kind) {}
    // The agent's current id while the object lives, else the id it had when given.
    std::optional<QString> agentId() const;

    Kind m_kind;
    int m_count = 0;
    int m_lists = 0;
    QString m_text; // player name, ramble summary or failure message
    QString m_title; // failure title
    QPointer<Agent> m_agent;
    std::optional<QString> m_agentId;
    DataChangeOperation m_operation = DataChangeOperation::create;
    std::optional<ItemCollection> m_destination;
    ImportSource m_source = ImportSource::todoist;
    std::optional<TaskAssignee> m_assignee;
};

// "<count> <noun>", with "s" after the noun unless the count is exactly 1.
QString countedNoun(int count, const QString &noun);

// The name a copied prompt is meant for: a member's full name (else e-mail), an agent's
// display name, or an outside agent's own name.
QString assigneeName(const TaskAssignee &assignee);

// The assignee's picture: a member's avatar, an agent's avatar, an outside agent's client
// icon or the plug symbol.
Icon assigneeIcon(const TaskAssignee &assignee);

} // namespace Vostrel
