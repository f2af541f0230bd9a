#include "Vostrel/ui/presentation/modalpresenters.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/presentedsheetrouter.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

namespace {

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

} // namespace

ModalPresenters::ModalPresenters(QWidget *presentingView, TaskManager *tasks, WorkspaceManager *workspaces,
                                 NavigationManager *navigation)
    : QObject(presentingView)
{
    const auto add = [this, presentingView](Modal modal, PresentationBinding binding) {
        auto *sheet = new CustomSheet(presentingView, std::move(binding), [this, modal](const QString &) -> QWidget * {
            const Content content = m_contents.value(int(modal));
            return content ? content() : nullptr;
        });
        m_presenters.insert(int(modal), sheet);
        return sheet;
    };
    QPointer<TaskManager> t(tasks);
    QPointer<WorkspaceManager> w(workspaces);
    if (tasks) {
        auto *list = add(Modal::list, PresentationBinding(
                                          [t]() -> std::optional<QString> {
                                              if (t && t->listModalMode())
                                                  return t->listModalMode()->id();
                                              return std::nullopt;
                                          },
                                          [t] {
                                              if (t)
                                                  t->setListModalMode(std::nullopt);
                                          }));
        connect(tasks, &TaskManager::listModalModeChanged, list, &CustomSheet::sync);
        auto *section = add(Modal::section, PresentationBinding(
                                                [t]() -> std::optional<QString> {
                                                    if (t && t->sectionModalMode())
                                                        return t->sectionModalMode()->id();
                                                    return std::nullopt;
                                                },
                                                [t] {
                                                    if (t)
                                                        t->setSectionModalMode(std::nullopt);
                                                }));
        connect(tasks, &TaskManager::sectionModalModeChanged, section, &CustomSheet::sync);
    }
    if (workspaces) {
        auto *workspace = add(Modal::workspace, PresentationBinding(
                                                    [w]() -> std::optional<QString> {
                                                        if (w && w->workspaceModalMode())
                                                            return workspaceModeIdentifier(*w->workspaceModalMode());
                                                        return std::nullopt;
                                                    },
                                                    [w] {
                                                        if (w)
                                                            w->setWorkspaceModalMode(std::nullopt);
                                                    }));
        connect(workspaces, &WorkspaceManager::workspaceModalModeChanged, workspace, &CustomSheet::sync);
    }
    if (navigation)
        m_router = new PresentedSheetRouter(navigation, presentingView);
    if (tasks) {
        auto *task = add(Modal::task, PresentationBinding(
                                          [t]() -> std::optional<QString> {
                                              if (t && t->taskModalMode())
                                                  return taskModeIdentifier(*t->taskModalMode());
                                              return std::nullopt;
                                          },
                                          [t] {
                                              if (t)
                                                  t->setTaskModalMode(std::nullopt);
                                          }));
        connect(tasks, &TaskManager::taskModalModeChanged, task, &CustomSheet::sync);
    }
}

void ModalPresenters::setContent(Modal modal, Content content)
{
    m_contents.insert(int(modal), std::move(content));
}

} // namespace Vostrel
