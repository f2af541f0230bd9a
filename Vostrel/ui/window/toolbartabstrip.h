#pragma once

#include "Vostrel/ui/window/tabdragstate.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

class QMenu;

namespace Vostrel {

class NavigationManager;
class NavigationPage;
class NavigationTab;

// The window's tabs in the toolbar: one segment per pane (two for a split tab), the selected
// tab highlighted, a close mark on the hovered tab, drag to reorder.
class ToolbarTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarTabStrip(NavigationManager *navigation, QWidget *parent = nullptr);

    // Tab geometry in strip coordinates, in tab order (for tests and the drag).
    QList<QRectF> tabRects() const;
    const TabDragState &dragState() const { return m_drag; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The page picker of a focused segment: shows `page` in the pane `paneId` of `tab` when
    // both are still there (true), else changes nothing.
    static bool pickPage(NavigationManager &navigation, NavigationTab *tab, const QUuid &paneId,
                         const NavigationPage &page);
    // The picker of the focused segment, as the strip would open it (the caller owns it).
    QMenu *buildPagePicker(NavigationTab *tab, const QUuid &paneId, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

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

    QPointer<NavigationManager> m_navigation;
    TabDragState m_drag;
    int m_hovered = -1;
    int m_pressed = -1;
    QPointF m_pressPoint;
    bool m_dragging = false;
};

} // namespace Vostrel
