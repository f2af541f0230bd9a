#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

class AgentsManager;
class AnalyticsManager;
class ChangelogManager;
class CustomSheet;
class NavigationManager;
class PresentedSheetRouter;
class PropertyPickerState;
class TaskManager;
class WorkspaceManager;

// Every manager-driven sheet of the main window in one place: a sheet opens while its manager
// value is set and closing it, by any means, sets the value back to none (the changelog's flag
// back to false). The app-wide sheets named by the navigation manager go through the router.
// Each modal's view is registered by the view that owns it and built from the manager's current
// value; a value whose view is not registered opens nothing and is cleared.
class ModalPresenters : public QObject
{
    Q_OBJECT
public:
    // In the order the presenters are applied; the router comes after the changelog.
    enum class Modal {
        list,
        section,
        workspace,
        changelog,
        agent,
        group,
        agentChanges,
        agentExchange,
        agentCall,
        task,
        focusSegment,
        agentTable,
        propertyPicker,
    };
    static const QList<Modal> &allModals();
    using Content = std::function<QWidget *()>;

    // A modal whose manager is missing has no presenter.
    struct Managers
    {
        TaskManager *tasks = nullptr;
        WorkspaceManager *workspaces = nullptr;
        NavigationManager *navigation = nullptr;
        ChangelogManager *changelog = nullptr;
        AgentsManager *agents = nullptr;
        AnalyticsManager *analytics = nullptr;
        // Also given to the presenting view's content as `propertyPickerPresentation`, with
        // `openPropertyPickerModal` opening a request on it.
        PropertyPickerState *propertyPicker = nullptr;
    };

    ModalPresenters(QWidget *presentingView, const Managers &managers);

    void setContent(Modal modal, Content content);
    bool hasContent(Modal modal) const { return bool(m_contents.value(int(modal))); }
    CustomSheet *presenter(Modal modal) const { return m_presenters.value(int(modal)); }
    PresentedSheetRouter *router() const { return m_router; }
    // Whether any of these sheets, the router's among them, is on screen and not closing.
    bool isAnySheetOpen() const;
    // The presenters of the presenting view or its nearest ancestor that has them; null when none.
    static ModalPresenters *of(const QWidget *view);

private:
    QHash<int, CustomSheet *> m_presenters;
    QHash<int, Content> m_contents;
    PresentedSheetRouter *m_router = nullptr;
};

} // namespace Vostrel
