#pragma once

#include "Vostrel/navigation/collectiondisplay.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/services/feature.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

#include <functional>
#include <optional>

class QMenu;

namespace Vostrel {

class FeatureManager;
class NavigationManager;
class TaskManager;

// The accent "New" capsule at the end of the toolbar: a menu of what can be created from the
// focused page. Each row hands the request to the manager that owns that kind of item.
class ToolbarNewItemButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Row { event, session, task, note, section, column, ramble };
    struct RowItem
    {
        Row row;
        QString title;
        QString image;
    };
    struct Context
    {
        std::optional<NavigationPage> focusedPage;
        std::function<bool(Feature)> isEnabled;
        // The list whose items page the focused pane shows, with its display; none elsewhere.
        bool showsListPage = false;
        std::optional<ItemCollectionDisplay> listDisplay;
    };
    // The rows in menu order for a context.
    static QList<RowItem> rows(const Context &context);

    ToolbarNewItemButton(NavigationManager *navigation, TaskManager *tasks, FeatureManager *features,
                         QWidget *parent = nullptr);

    // Rows whose manager is not part of this build are left out of the menu.
    void setRowAction(Row row, std::function<void()> action);
    Context currentContext() const;
    QMenu *buildMenu(QWidget *parent) const;
    bool isMenuOpen() const { return m_menuOpen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void openMenu();
    void run(Row row) const;

    QPointer<NavigationManager> m_navigation;
    QPointer<TaskManager> m_tasks;
    QPointer<FeatureManager> m_features;
    QHash<int, std::function<void()>> m_actions;
    bool m_menuOpen = false;
    bool m_hovered = false;
};

} // namespace Vostrel
