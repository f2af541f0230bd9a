#pragma once

#include "Vostrel/ui/window/navigationsplitstate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QSplitter>

class QVariantAnimation;

namespace Vostrel {

class NavigationManager;

// The sidebar beside the content. The sidebar stays 230 to 400 wide, folds away (without
// animation) when the content would keep less than 560 beside it and comes back when there is
// room again; the user folds it by dragging the divider to the edge. Width and visibility that
// the user brings about go to the navigation manager once the drag ends.
class NavigationSplitContainer : public QSplitter
{
    Q_OBJECT
public:
    NavigationSplitContainer(NavigationManager *navigation, QWidget *sidebar, QWidget *content,
                             QWidget *parent = nullptr);

    const NavigationSplitState &state() const { return m_state; }
    bool isSidebarCollapsed() const;
    // The divider's drag has ended (the handle was released).
    void commitDividerDrag();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QSplitterHandle *createHandle() override;

private:
    void setSidebarVisible(bool visible);
    void applyCollapsed(bool collapsed, bool animated);
    void onSplitterMoved();

    QPointer<NavigationManager> m_navigation;
    NavigationSplitState m_state;
    QWidget *m_sidebar;
    QWidget *m_content;
    QVariantAnimation *m_animation = nullptr;
    bool m_applying = false;
    bool m_positioned = false;
};

} // namespace Vostrel
