#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

class CustomSheet;
class NavigationManager;
class PresentedSheetRouter;
class TaskManager;
class WorkspaceManager;

// Every manager-driven sheet of the main window in one place: a sheet opens while its manager
// property is set (the list, section, workspace and task modes, and the app-wide sheet of the
// navigation manager) and closing it, by any means, sets the property back to none. Each modal's
// view is registered by the view that owns it and built from the manager's current mode; a mode
// whose view is not registered opens nothing and is cleared.
class ModalPresenters : public QObject
{
    Q_OBJECT
public:
    enum class Modal { list, section, workspace, task };
    using Content = std::function<QWidget *()>;

    ModalPresenters(QWidget *presentingView, TaskManager *tasks, WorkspaceManager *workspaces,
                    NavigationManager *navigation);

    void setContent(Modal modal, Content content);
    CustomSheet *presenter(Modal modal) const { return m_presenters.value(int(modal)); }
    PresentedSheetRouter *router() const { return m_router; }

private:
    QHash<int, CustomSheet *> m_presenters;
    QHash<int, Content> m_contents;
    PresentedSheetRouter *m_router = nullptr;
};

} // namespace Vostrel
