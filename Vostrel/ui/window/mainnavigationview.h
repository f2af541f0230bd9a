#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace Vostrel {

class Application;
class DataManager;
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
    // The loading gate: the content is drawn only once the first load is complete and takes
    // clicks only while the workspace's records are loaded.
    bool isContentShown() const;
    bool takesClicks() const;

Q_SIGNALS:
    void minimumWidthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSelectedTab();
    void updateLoadingGate();

    QPointer<NavigationManager> m_navigation;
    QPointer<DataManager> m_data;
    Toolbar *m_toolbar;
    Sidebar *m_sidebar;
    NavigationSplitContainer *m_split;
    QWidget *m_content;
    PageView *m_pageView = nullptr;
    PageSplitContainer *m_pageSplit = nullptr;
    QWidget *m_cover = nullptr;
};

} // namespace Vostrel
