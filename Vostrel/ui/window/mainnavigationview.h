#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace Vostrel {

class Application;
class NavigationManager;
class NavigationSplitContainer;
class PageSplitContainer;
class PageView;
class Sidebar;
class Toolbar;

// The window's content: the toolbar over the sidebar and the content area, which shows the
// selected tab's page or its two panes side by side.
class MainNavigationView : public QWidget
{
    Q_OBJECT
public:
    explicit MainNavigationView(Application &application, QWidget *parent = nullptr);

    Toolbar *toolbar() const { return m_toolbar; }
    Sidebar *sidebar() const { return m_sidebar; }
    NavigationSplitContainer *split() const { return m_split; }
    // The single page view, or none while the selected tab is split.
    PageView *pageView() const { return m_pageView; }
    PageSplitContainer *pageSplit() const { return m_pageSplit; }
    // The content width below which the window may not go.
    double minimumContentWidth() const;

Q_SIGNALS:
    void minimumWidthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showSelectedTab();

    QPointer<NavigationManager> m_navigation;
    Toolbar *m_toolbar;
    Sidebar *m_sidebar;
    NavigationSplitContainer *m_split;
    QWidget *m_content;
    PageView *m_pageView = nullptr;
    PageSplitContainer *m_pageSplit = nullptr;
};

} // namespace Vostrel
