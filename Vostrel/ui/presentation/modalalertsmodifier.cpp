#include "Vostrel/ui/presentation/modalalertsmodifier.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/services/filesmanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/recordoperationerror.h"
#include "Vostrel/ui/presentation/modalalert.h"
#include "Vostrel/ui/presentation/modalalertcatalogue.h"
#include "platform/clock.h"

#include <QtCore/QLoggingCategory>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <iterator>

namespace Vostrel {

namespace {

Q_LOGGING_CATEGORY(lcAlerts, "vostrel.alerts")

using Catalogue = ModalAlertCatalogue;

const QString shownId = QStringLiteral("shown");

// Each alert box is named after its alert ("deleteListAlert"), in catalogue order.
constexpr const char *alertNames[] = {
    "clientConsent", "unresponsiveAgent", "deleteList",   "archiveList",          "deleteAgent",
    "deleteGroup",   "resetAgent",        "archiveAgent", "delegateTask",         "harnessNotSetUp",
    "fileRefused",   "deleteRepeatingEvent", "changeRepeatingEvent", "deleteEventWithAttendees",
    "deleteCalendarTasks",
};
static_assert(std::size(alertNames) == ModalAlertsModifier::alertCount);

// Reads as shown while `holds` answers true; writing "nothing" runs `clear`.
PresentationBinding valueBinding(std::function<bool()> holds, std::function<void()> clear)
{
    return PresentationBinding([holds = std::move(holds)]() -> std::optional<QString> {
        return holds() ? std::optional<QString>(shownId) : std::nullopt;
    }, std::move(clear));
}

Catalogue::Harness catalogueHarness(AgentHarness harness)
{
    switch (harness) {
    case AgentHarness::vostrel:
        return Catalogue::Harness::vostrel;
    case AgentHarness::claudeCode:
        return Catalogue::Harness::claudeCode;
    case AgentHarness::codex:
        return Catalogue::Harness::codex;
    case AgentHarness::cursor:
        return Catalogue::Harness::cursor;
    }
    return Catalogue::Harness::vostrel;
}

Catalogue::Span catalogueSpan(EventSpan span)
{
    return span == EventSpan::thisEvent ? Catalogue::Span::thisEvent : Catalogue::Span::futureEvents;
}

} // namespace

ModalAlertsModifier::ModalAlertsModifier(QWidget *content, TaskManager *tasks, CalendarManager *calendar,
                                         AgentsManager *agents, DataManager *data, MCPManager *mcp, FilesManager *files)
    : QObject(content), m_tasks(tasks), m_calendar(calendar), m_agents(agents), m_data(data), m_mcp(mcp),
      m_files(files ? files : &FilesManager::shared())
{
    setObjectName(QStringLiteral("modalAlerts"));
    addAlerts(content);
    for (ModalAlert *alert : std::as_const(m_alerts))
        connect(alert, &ModalAlert::finished, this, &ModalAlertsModifier::refresh);
    if (m_mcp) {
        connect(m_mcp, &MCPManager::pendingAuthorizationChanged, this, &ModalAlertsModifier::refresh);
        connect(m_mcp, &MCPManager::unresponsiveAgentChanged, this, &ModalAlertsModifier::refresh);
    }
    if (m_tasks) {
        connect(m_tasks, &TaskManager::listToDeleteChanged, this, &ModalAlertsModifier::refresh);
        connect(m_tasks, &TaskManager::listToArchiveChanged, this, &ModalAlertsModifier::refresh);
    }
    if (m_agents) {
        for (auto changed : {&AgentsManager::agentToDeleteChanged, &AgentsManager::groupToDeleteChanged,
                             &AgentsManager::agentToResetChanged, &AgentsManager::agentToArchiveChanged,
                             &AgentsManager::delegationToConfirmChanged, &AgentsManager::harnessAlertChanged})
            connect(m_agents, changed, this, &ModalAlertsModifier::refresh);
    }
    if (m_files)
        connect(m_files, &FilesManager::rejectedFileNameChanged, this, &ModalAlertsModifier::refresh);
    if (m_calendar) {
        for (auto changed : {&CalendarManager::showRecurringDeleteAlertChanged,
                             &CalendarManager::showAttendeeDeleteAlertChanged,
                             &CalendarManager::showTaskDeleteAlertChanged})
            connect(m_calendar, changed, this, &ModalAlertsModifier::refresh);
    }
    if (m_data)
        connect(m_data, &DataManager::eventSaveToConfirmChanged, this, &ModalAlertsModifier::refresh);
    refresh();
}

ModalAlertsModifier::~ModalAlertsModifier() = default;

std::optional<ModalAlertsModifier::Alert> ModalAlertsModifier::openAlert() const
{
    for (int i = 0; i < m_alerts.size(); ++i) {
        if (m_alerts.at(i)->isOpen())
            return Alert(i);
    }
    return std::nullopt;
}

QMessageBox *ModalAlertsModifier::openBox() const
{
    const std::optional<Alert> open = openAlert();
    return open ? alert(*open)->box() : nullptr;
}

void ModalAlertsModifier::refresh()
{
    // Operations and clears report back while an alert opens or closes; one pass at a time.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        for (ModalAlert *alert : std::as_const(m_alerts)) {
            if (alert->isOpen() && !alert->isWanted())
                alert->sync();
        }
        if (openAlert())
            continue;
        for (ModalAlert *alert : std::as_const(m_alerts)) {
            if (!alert->isWanted())
                continue;
            alert->sync();
            if (alert->isOpen())
                break;
        }
    } while (m_refreshAgain);
    m_refreshing = false;
}

void ModalAlertsModifier::startReset(AgentsManager *agents, Agent *agent)
{
    if (!agents || !agent)
        return;
    QMetaObject::invokeMethod(
        agents,
        [agents = QPointer<AgentsManager>(agents), agent = QPointer<Agent>(agent)] {
            if (!agents || !agent)
                return;
            agents->stopTurn(*agent);
            DataManager *data = agents->dataManager();
            if (!data) {
                agents->greetingPrompt(*agent);
                return;
            }
            data->resetAgentConversation(*agent, [agents, agent](std::expected<void, RecordOperationError> done) {
                if (!agents || !agent)
                    return;
                // A conversation that could not be cleared gets no second greeting.
                if (!done) {
                    qCWarning(lcAlerts) << "the agent's conversation could not be reset";
                    return;
                }
                agents->greetingPrompt(*agent);
            });
        },
        Qt::QueuedConnection);
}

void ModalAlertsModifier::addAlerts(QWidget *content)
{
    const auto add = [this, content](Alert which, PresentationBinding binding, ModalAlert::Builder build) {
        auto *alert = new ModalAlert(content, std::move(binding), std::move(build));
        alert->setParent(this);
        alert->setObjectName(QString::fromLatin1(alertNames[int(which)]) + QStringLiteral("Alert"));
        Q_ASSERT(m_alerts.size() == int(which));
        m_alerts.append(alert);
    };
    QPointer<MCPManager> mcp = m_mcp;
    QPointer<TaskManager> tasks = m_tasks;
    QPointer<AgentsManager> agents = m_agents;
    QPointer<DataManager> data = m_data;
    QPointer<FilesManager> files = m_files;
    QPointer<CalendarManager> calendar = m_calendar;

    // 1. An outside client asks for consent.
    add(Alert::clientConsent,
        valueBinding([mcp] { return mcp && mcp->pendingAuthorization(); },
                     [mcp] { if (mcp) mcp->setPendingAuthorization(std::nullopt); }),
        [mcp]() -> std::optional<AlertContent> {
            const auto request = mcp ? mcp->pendingAuthorization() : std::nullopt;
            if (!request)
                return std::nullopt;
            const auto answer = [mcp, request = *request](bool approve) {
                if (mcp)
                    mcp->answerAuthorization(request, approve);
            };
            return Catalogue::clientConsent(request->client.name, [answer] { answer(true); },
                                            [answer] { answer(false); });
        });

    // 2. An outside agent does not answer.
    add(Alert::unresponsiveAgent,
        valueBinding([mcp] { return mcp && mcp->unresponsiveAgent(); },
                     [mcp] { if (mcp) mcp->setUnresponsiveAgent(std::nullopt); }),
        [mcp]() -> std::optional<AlertContent> {
            const auto name = mcp ? mcp->unresponsiveAgent() : std::nullopt;
            if (!name)
                return std::nullopt;
            return Catalogue::unresponsiveAgent(*name);
        });

    // 3 and 4. Lists reach the data manager through the task manager; without it nothing runs.
    add(Alert::deleteList,
        valueBinding([tasks] { return tasks && tasks->listToDelete(); },
                     [tasks] { if (tasks) tasks->setListToDelete(nullptr); }),
        [tasks]() -> std::optional<AlertContent> {
            QPointer<List> list = tasks ? tasks->listToDelete() : nullptr;
            if (!list)
                return std::nullopt;
            return Catalogue::deleteList(list->title(), [tasks, list] {
                if (tasks && list && tasks->dataManager())
                    tasks->dataManager()->deleteList(*list);
            });
        });
    add(Alert::archiveList,
        valueBinding([tasks] { return tasks && tasks->listToArchive(); },
                     [tasks] { if (tasks) tasks->setListToArchive(nullptr); }),
        [tasks]() -> std::optional<AlertContent> {
            QPointer<List> list = tasks ? tasks->listToArchive() : nullptr;
            if (!list)
                return std::nullopt;
            return Catalogue::archiveList(list->title(), [tasks, list] {
                if (tasks && list && tasks->dataManager())
                    tasks->dataManager()->archiveList(*list);
            });
        });

    // 5 to 10. The agents hub.
    add(Alert::deleteAgent,
        valueBinding([agents] { return agents && agents->agentToDelete(); },
                     [agents] { if (agents) agents->setAgentToDelete(nullptr); }),
        [agents, data]() -> std::optional<AlertContent> {
            QPointer<Agent> agent = agents ? agents->agentToDelete() : nullptr;
            if (!agent)
                return std::nullopt;
            return Catalogue::deleteAgent(agent->displayName(), [data, agent] {
                if (data && agent)
                    data->deleteAgent(*agent);
            });
        });
    add(Alert::deleteGroup,
        valueBinding([agents] { return agents && agents->groupToDelete(); },
                     [agents] { if (agents) agents->setGroupToDelete(nullptr); }),
        [agents, data]() -> std::optional<AlertContent> {
            QPointer<AgentConversation> group = agents ? agents->groupToDelete() : nullptr;
            if (!group)
                return std::nullopt;
            return Catalogue::deleteGroup(group->title(), [data, group] {
                if (data && group)
                    data->deleteGroup(*group);
            });
        });
    add(Alert::resetAgent,
        valueBinding([agents] { return agents && agents->agentToReset(); },
                     [agents] { if (agents) agents->setAgentToReset(nullptr); }),
        [agents]() -> std::optional<AlertContent> {
            QPointer<Agent> agent = agents ? agents->agentToReset() : nullptr;
            if (!agent)
                return std::nullopt;
            return Catalogue::resetAgent(agent->displayName(), [agents, agent] { startReset(agents, agent); });
        });
    add(Alert::archiveAgent,
        valueBinding([agents] { return agents && agents->agentToArchive(); },
                     [agents] { if (agents) agents->setAgentToArchive(nullptr); }),
        [agents]() -> std::optional<AlertContent> {
            QPointer<Agent> agent = agents ? agents->agentToArchive() : nullptr;
            if (!agent)
                return std::nullopt;
            return Catalogue::archiveAgent(agent->displayName(), [agent] {
                if (agent)
                    agent->setArchivedAt(Platform::Clock::current().now());
            });
        });
    add(Alert::delegateTask,
        valueBinding([agents] { return agents && agents->delegationToConfirm(); },
                     [agents] { if (agents) agents->clearDelegationToConfirm(); }),
        [agents]() -> std::optional<AlertContent> {
            const auto delegation = agents ? agents->delegationToConfirm() : std::nullopt;
            if (!delegation)
                return std::nullopt;
            return Catalogue::delegateTask(delegation->task->displayTitle(), delegation->agent->displayName(),
                                           [agents, task = delegation->task, agent = delegation->agent] {
                                               if (agents && task && agent)
                                                   agents->assignTasks({task.data()}, TaskAssignee::agent(agent));
                                           });
        });
    add(Alert::harnessNotSetUp,
        valueBinding([agents] { return agents && agents->harnessAlert(); },
                     [agents] { if (agents) agents->setHarnessAlert(std::nullopt); }),
        [agents]() -> std::optional<AlertContent> {
            const auto harness = agents ? agents->harnessAlert() : std::nullopt;
            if (!harness)
                return std::nullopt;
            return Catalogue::harnessNotSetUp(catalogueHarness(*harness));
        });

    // 11. A file refused as an attachment.
    add(Alert::fileRefused,
        valueBinding([files] { return files && files->rejectedFileName(); },
                     [files] { if (files) files->setRejectedFileName(std::nullopt); }),
        [files]() -> std::optional<AlertContent> {
            const auto name = files ? files->rejectedFileName() : std::nullopt;
            if (!name)
                return std::nullopt;
            return Catalogue::fileRefused(*name, FilesManager::attachmentLimitMessage());
        });

    // 12. Which occurrences of a repeating event to delete.
    add(Alert::deleteRepeatingEvent,
        PresentationBinding::flag([calendar] { return calendar && calendar->showRecurringDeleteAlert(); },
                                  [calendar](bool show) { if (calendar) calendar->setShowRecurringDeleteAlert(show); },
                                  shownId),
        [calendar]() -> std::optional<AlertContent> {
            if (!calendar)
                return std::nullopt;
            return Catalogue::deleteRepeatingEvent(
                [calendar] { if (calendar) calendar->deleteRecurringEvent(EventSpan::thisEvent); },
                [calendar] { if (calendar) calendar->deleteRecurringEvent(EventSpan::futureEvents); },
                [calendar] {
                    if (!calendar)
                        return;
                    calendar->setEventPendingDeletion(nullptr);
                    calendar->setShowRecurringDeleteAlert(false);
                });
        });

    // 13. Which occurrences a change of a repeating event applies to.
    add(Alert::changeRepeatingEvent,
        valueBinding([data] { return data && data->eventSaveToConfirm(); },
                     [data] { if (data) data->clearEventSaveToConfirm(); }),
        [data]() -> std::optional<AlertContent> {
            const auto waiting = data ? data->eventSaveToConfirm() : std::nullopt;
            if (!waiting)
                return std::nullopt;
            QList<Catalogue::Span> spans;
            for (EventSpan span : waiting->spans)
                spans.append(catalogueSpan(span));
            const QPointer<Event> event = waiting->event;
            const auto save = [data, event](EventSpan span) {
                if (!data || !event)
                    return;
                if (auto saved = data->saveEventForSpan(*event, span); !saved)
                    qCWarning(lcAlerts) << "the event could not be saved:" << saved.error().message;
            };
            return Catalogue::changeRepeatingEvent(
                spans, [save] { save(EventSpan::thisEvent); }, [save] { save(EventSpan::futureEvents); },
                [data, event] {
                    if (data && event)
                        data->revertEventEdits(*event);
                });
        });

    // 14. Deleting or declining an event with other people.
    add(Alert::deleteEventWithAttendees,
        PresentationBinding::flag([calendar] { return calendar && calendar->showAttendeeDeleteAlert(); },
                                  [calendar](bool show) { if (calendar) calendar->setShowAttendeeDeleteAlert(show); },
                                  shownId),
        [calendar]() -> std::optional<AlertContent> {
            if (!calendar)
                return std::nullopt;
            return Catalogue::deleteEventWithAttendees(
                calendar->attendeeDeleteIsDecline(), [calendar] { if (calendar) calendar->confirmAttendeeDeletion(); },
                [calendar] {
                    if (!calendar)
                        return;
                    calendar->setEventPendingAttendeeDeletion(nullptr);
                    calendar->setShowAttendeeDeleteAlert(false);
                });
        });

    // 15. Unscheduling or deleting tasks from the calendar.
    add(Alert::deleteCalendarTasks,
        PresentationBinding::flag([calendar] { return calendar && calendar->showTaskDeleteAlert(); },
                                  [calendar](bool show) { if (calendar) calendar->setShowTaskDeleteAlert(show); },
                                  shownId),
        [calendar]() -> std::optional<AlertContent> {
            if (!calendar)
                return std::nullopt;
            return Catalogue::deleteCalendarTasks(
                calendar->tasksPendingDeletion().size(), [calendar] { if (calendar) calendar->unschedulePendingTasks(); },
                [calendar] { if (calendar) calendar->deletePendingTasks(); },
                [calendar] {
                    if (!calendar)
                        return;
                    calendar->setTasksPendingDeletion({});
                    calendar->setShowTaskDeleteAlert(false);
                });
        });
}

} // namespace Vostrel
