#include "Vostrel/ui/presentation/modalpresenters.h"

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/presentedsheetrouter.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

namespace {

constexpr const char *presentersProperty = "vostrelModalPresenters";

QString taskModeIdentifier(const TaskModalMode &mode)
{
    if (const auto *edit = std::get_if<TaskModalMode::Edit>(&mode.value))
        return QStringLiteral("edit-") + (edit->task ? edit->task->id() : QString());
    return QStringLiteral("create");
}

QString workspaceModeIdentifier(WorkspaceModalMode mode)
{
    return mode == WorkspaceModalMode::create ? QStringLiteral("create") : QStringLiteral("edit");
}

QString focusSegmentModeIdentifier(const FocusSegmentModalMode &mode)
{
    if (const auto *edit = std::get_if<FocusSegmentModalMode::Edit>(&mode.value))
        return QStringLiteral("edit-") + (edit->segment ? edit->segment->id() : QString());
    return QStringLiteral("create");
}

// A binding to an optional value of `manager`: `read` gives the identifier of the value (none
// when unset), `clear` sets it back to none.
template <typename M>
PresentationBinding managerBinding(M *manager, std::function<std::optional<QString>(M &)> read,
                                   std::function<void(M &)> clear)
{
    QPointer<M> guard(manager);
    return PresentationBinding(
        [guard, read]() -> std::optional<QString> { return guard ? read(*guard) : std::nullopt; },
        [guard, clear] {
            if (guard)
                clear(*guard);
        });
}

template <typename T>
std::optional<QString> identifierOf(const std::optional<T> &value, const std::function<QString(const T &)> &id)
{
    return value ? std::optional<QString>(id(*value)) : std::nullopt;
}

} // namespace

const QList<ModalPresenters::Modal> &ModalPresenters::allModals()
{
    static const QList<Modal> modals{Modal::list,          Modal::section,      Modal::workspace,     Modal::changelog,
                                     Modal::agent,         Modal::group,        Modal::agentChanges,  Modal::agentExchange,
                                     Modal::agentCall,     Modal::task,         Modal::focusSegment,  Modal::agentTable,
                                     Modal::propertyPicker};
    return modals;
}

ModalPresenters::ModalPresenters(QWidget *presentingView, const Managers &managers) : QObject(presentingView)
{
    if (presentingView)
        presentingView->setProperty(presentersProperty, QVariant::fromValue<QObject *>(this));
    // A presenter that follows `changed` of `sender`.
    const auto add = [this, presentingView](Modal modal, PresentationBinding binding, auto *sender, auto changed) {
        auto *sheet = new CustomSheet(presentingView, std::move(binding), [this, modal](const QString &) -> QWidget * {
            const Content content = m_contents.value(int(modal));
            return content ? content() : nullptr;
        });
        m_presenters.insert(int(modal), sheet);
        connect(sender, changed, sheet, &CustomSheet::sync);
    };

    if (TaskManager *tasks = managers.tasks) {
        add(Modal::list,
            managerBinding<TaskManager>(
                tasks, [](TaskManager &t) { return identifierOf<ListModalMode>(t.listModalMode(), &ListModalMode::id); },
                [](TaskManager &t) { t.setListModalMode(std::nullopt); }),
            tasks, &TaskManager::listModalModeChanged);
        add(Modal::section,
            managerBinding<TaskManager>(
                tasks,
                [](TaskManager &t) { return identifierOf<SectionModalMode>(t.sectionModalMode(), &SectionModalMode::id); },
                [](TaskManager &t) { t.setSectionModalMode(std::nullopt); }),
            tasks, &TaskManager::sectionModalModeChanged);
    }
    if (WorkspaceManager *workspaces = managers.workspaces) {
        add(Modal::workspace,
            managerBinding<WorkspaceManager>(
                workspaces,
                [](WorkspaceManager &w) {
                    return identifierOf<WorkspaceModalMode>(w.workspaceModalMode(), workspaceModeIdentifier);
                },
                [](WorkspaceManager &w) { w.setWorkspaceModalMode(std::nullopt); }),
            workspaces, &WorkspaceManager::workspaceModalModeChanged);
    }
    if (ChangelogManager *changelog = managers.changelog) {
        QPointer<ChangelogManager> guard(changelog);
        add(Modal::changelog,
            PresentationBinding::flag([guard] { return guard && guard->showsModal(); },
                                      [guard](bool shows) {
                                          if (guard)
                                              guard->setShowsModal(shows);
                                      },
                                      CustomSheet::flagIdentifier()),
            changelog, &ChangelogManager::showsModalChanged);
    }
    if (managers.navigation)
        m_router = new PresentedSheetRouter(managers.navigation, presentingView);
    if (AgentsManager *agents = managers.agents) {
        add(Modal::agent,
            managerBinding<AgentsManager>(
                agents, [](AgentsManager &a) { return identifierOf<AgentModalMode>(a.agentModalMode(), &AgentModalMode::id); },
                [](AgentsManager &a) { a.setAgentModalMode(std::nullopt); }),
            agents, &AgentsManager::agentModalModeChanged);
        add(Modal::group,
            managerBinding<AgentsManager>(
                agents, [](AgentsManager &a) { return identifierOf<GroupModalMode>(a.groupModalMode(), &GroupModalMode::id); },
                [](AgentsManager &a) { a.setGroupModalMode(std::nullopt); }),
            agents, &AgentsManager::groupModalModeChanged);
        add(Modal::agentChanges,
            managerBinding<AgentsManager>(
                agents,
                [](AgentsManager &a) {
                    return identifierOf<AgentChangeSource>(a.changesModalSource(),
                                                           [](const AgentChangeSource &s) { return s.id.toString(); });
                },
                [](AgentsManager &a) { a.setChangesModalSource(std::nullopt); }),
            agents, &AgentsManager::changesModalSourceChanged);
        add(Modal::agentExchange,
            managerBinding<AgentsManager>(
                agents, [](AgentsManager &a) { return identifierOf<AgentExchange>(a.exchange(), &AgentExchange::id); },
                [](AgentsManager &a) { a.setExchange(std::nullopt); }),
            agents, &AgentsManager::exchangeChanged);
        add(Modal::agentCall,
            managerBinding<AgentsManager>(
                agents,
                [](AgentsManager &a) {
                    return identifierOf<AgentCall>(a.agentCall(), [](const AgentCall &c) { return c.id.toString(); });
                },
                [](AgentsManager &a) { a.setAgentCall(std::nullopt); }),
            agents, &AgentsManager::agentCallChanged);
    }
    if (TaskManager *tasks = managers.tasks) {
        add(Modal::task,
            managerBinding<TaskManager>(
                tasks, [](TaskManager &t) { return identifierOf<TaskModalMode>(t.taskModalMode(), taskModeIdentifier); },
                [](TaskManager &t) { t.setTaskModalMode(std::nullopt); }),
            tasks, &TaskManager::taskModalModeChanged);
    }
    if (AnalyticsManager *analytics = managers.analytics) {
        add(Modal::focusSegment,
            managerBinding<AnalyticsManager>(
                analytics,
                [](AnalyticsManager &a) {
                    return identifierOf<FocusSegmentModalMode>(a.focusSegmentModalMode(), focusSegmentModeIdentifier);
                },
                [](AnalyticsManager &a) { a.setFocusSegmentModalMode(std::nullopt); }),
            analytics, &AnalyticsManager::focusSegmentModalModeChanged);
    }
    if (AgentsManager *agents = managers.agents) {
        add(Modal::agentTable,
            managerBinding<AgentsManager>(
                agents,
                [](AgentsManager &a) {
                    return identifierOf<AgentConversationViewTable>(
                        a.expandedTable(), [](const AgentConversationViewTable &t) { return t.id.toString(); });
                },
                [](AgentsManager &a) { a.setExpandedTable(std::nullopt); }),
            agents, &AgentsManager::expandedTableChanged);
    }
    if (PropertyPickerState *picker = managers.propertyPicker) {
        add(Modal::propertyPicker,
            managerBinding<PropertyPickerState>(
                picker,
                [](PropertyPickerState &p) {
                    return identifierOf<PropertyPickerPresentation>(
                        p.presentation(), [](const PropertyPickerPresentation &r) { return r.id.toString(); });
                },
                [](PropertyPickerState &p) { p.setPresentation(std::nullopt); }),
            picker, &PropertyPickerState::presentationChanged);
        Environment::setValue(presentingView, Environment::propertyPickerPresentation,
                              QVariant::fromValue<QObject *>(picker));
        QPointer<PropertyPickerState> guard(picker);
        Environment::setValue(presentingView, Environment::openPropertyPickerModal,
                              QVariant::fromValue(PropertyPickerState::Opener(
                                  [guard](std::optional<PropertyPicker> which, const PropertyPickerTarget &target) {
                                      if (guard)
                                          guard->open(which, target);
                                  })));
    }
}

void ModalPresenters::setContent(Modal modal, Content content)
{
    m_contents.insert(int(modal), std::move(content));
}

bool ModalPresenters::isAnySheetOpen() const
{
    QList<CustomSheet *> sheets = m_presenters.values();
    if (m_router)
        sheets.append(m_router->sheet());
    for (const CustomSheet *sheet : sheets) {
        // A sheet on its way out no longer counts.
        if (const ModalPanel *panel = sheet ? sheet->sheet() : nullptr; panel && !panel->isDismissing())
            return true;
    }
    return false;
}

ModalPresenters *ModalPresenters::of(const QWidget *view)
{
    for (const QObject *object = view; object; object = object->parent()) {
        if (auto *found = qobject_cast<ModalPresenters *>(object->property(presentersProperty).value<QObject *>()))
            return found;
    }
    return nullptr;
}

} // namespace Vostrel
