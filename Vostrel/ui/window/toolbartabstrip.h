#pragma once

#include "Vostrel/ui/window/tabdragstate.h"
#include "Vostrel/ui/window/toolbartabmenu.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

class QMenu;

namespace Vostrel {

class CustomPopover;
class NavigationManager;
class NavigationPage;
class NavigationTab;
class ToolbarNewTabPopover;

// The window's tabs in the toolbar: one segment per pane (two for a split tab), the selected
// tab highlighted, a close mark on the hovered tab, drag to reorder. A click on the focused
// segment opens the page picker below it; a right click opens the tab menu. Given less room than
// its tabs need, the strip scrolls sideways (both ends fade) and keeps the selected tab in view;
// it never gets narrower than the selected tab, or 96 points of it for a longer one.
class ToolbarTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarTabStrip(NavigationManager *navigation, QWidget *parent = nullptr);

    static constexpr double minimumShownTabWidth = 96;
    static constexpr double fadeWidth = 20;

    // Tab geometry in strip coordinates, in tab order (for tests and the drag); scrolled tabs
    // lie partly or wholly outside the strip.
    QList<QRectF> tabRects() const;
    // How far the tabs are scrolled, and how far they can be.
    double scrollOffset() const { return m_scrollOffset; }
    double maximumScrollOffset() const;
    void setScrollOffset(double offset);
    const TabDragState &dragState() const { return m_drag; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The page picker of a focused segment: shows `page` in the pane `paneId` of `tab` when
    // both are still there (true), else changes nothing.
    static bool pickPage(NavigationManager &navigation, NavigationTab *tab, const QUuid &paneId,
                         const NavigationPage &page);
    // The page picker open below a segment now, if any.
    ToolbarNewTabPopover *pagePicker() const;
    // The context menus of agents and lists that the tab menu ends with.
    void setPageMenus(const ToolbarTabMenu::PageMenus &menus) { m_pageMenus = menus; }
    // The tab menu of the segment under `point`, as a right click there opens it; none off the
    // tabs. The caller owns it.
    QMenu *buildTabMenu(const QPointF &point, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Segment
    {
        int pane = 0;
        double width = 0;
    };
    void refresh();
    QList<Segment> segments(const NavigationTab *tab) const;
    double tabWidth(const NavigationTab *tab) const;
    int tabAt(const QPointF &point) const;
    int paneAt(int tab, const QPointF &point) const;
    QRectF closeRect(const QRectF &tabRect) const;
    QRectF segmentRect(int tab, int pane) const;
    void openPagePicker(NavigationTab *tab, int pane);
    double contentWidth() const;
    void ensureSelectedVisible();

    QPointer<NavigationManager> m_navigation;
    TabDragState m_drag;
    int m_hovered = -1;
    int m_pressed = -1;
    QPointF m_pressPoint;
    bool m_dragging = false;
    double m_scrollOffset = 0;
    ToolbarTabMenu::PageMenus m_pageMenus;
    // The page picker: shown while `m_showsPicker`, below `m_pickerAnchor`, which stands over
    // the segment it was opened from.
    QWidget *m_pickerAnchor = nullptr;
    CustomPopover *m_picker = nullptr;
    bool m_showsPicker = false;
    QPointer<NavigationTab> m_pickerTab;
    QUuid m_pickerPane;
};

} // namespace Vostrel
