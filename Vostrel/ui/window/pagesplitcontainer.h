#pragma once

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QSplitter>

namespace Vostrel {

class NavigationManager;
class NavigationTab;
class PageView;

// The panes of a split tab side by side, each at least 400 wide with a 10-point divider. The
// first pane keeps the tab's split fraction of the width while the window resizes; a divider
// drag stores the new fraction in the tab and saves the tabs once, when the drag ends.
class PageSplitContainer : public QSplitter
{
    Q_OBJECT
public:
    PageSplitContainer(NavigationManager *navigation, NavigationTab *tab, QWidget *parent = nullptr);

    NavigationTab *tab() const { return m_tab; }
    PageView *paneView(const QUuid &paneId) const { return m_views.value(paneId); }
    // The divider's drag has ended.
    void commitDividerDrag();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QSplitterHandle *createHandle() override;

private:
    void rebuild();
    void applyFraction();
    void updateFocus();

    QPointer<NavigationManager> m_navigation;
    QPointer<NavigationTab> m_tab;
    QHash<QUuid, PageView *> m_views;
    QList<QUuid> m_arranged;
};

} // namespace Vostrel
